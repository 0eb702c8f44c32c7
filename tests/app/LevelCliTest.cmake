# Playing a level from the command line: bad --level values, and the demo level played headless by
# the autoplay player through the touch path. Included by CliTest.cmake (PUFFRUN, WORK, run_puffrun).
set(content "${CMAKE_CURRENT_LIST_DIR}/../../content")
set(levels "${WORK}/levels")
file(MAKE_DIRECTORY "${levels}")

function(expect_json_true json)
  string(JSON value GET "${${json}}" ${ARGN})
  if(NOT value)
    message(FATAL_ERROR "report ${ARGN} is '${value}', expected true:\n${${json}}")
  endif()
endfunction()

# Each bad value ends with exit 2 and one line on stderr that says what is wrong.
file(WRITE "${levels}/truncated.json" "{\"template\": {\"name\": ")
file(WRITE "${levels}/unknown.json"
     "{\"template\": {\"name\": \"L\", \"components\": [{\"type\": \"No.Such.Type\"}]}}")
foreach(case
    "${levels}/missing.json|no such file"
    "levels/missing.json|no such file"
    "${levels}/truncated.json|truncated.json: not valid JSON"
    "${levels}/unknown.json|unknown component type 'No.Such.Type'"
    "levels/Level0.json|levels/Level0.json: a level must be a template")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 value)
  list(GET parts 1 expected)
  run_puffrun(2 --headless --frames 1 --data-dir "${WORK}/data" --level "${value}")
  string(STRIP "${last_err}" stripped)
  string(FIND "${stripped}" "\n" newline)
  if(NOT newline EQUAL -1 OR NOT stripped MATCHES "^puffrun: .*${expected}")
    message(FATAL_ERROR "--level ${value}: expected one line with '${expected}', got:\n${last_err}")
  endif()
endforeach()

# The demo level, given as a file under the content folder, played for 30 s by the autoplay.
run_puffrun(0 --headless --autoplay --level "${content}/levels/demo.json" --seconds 30
            --data-dir "${WORK}/data" --report "${WORK}/level.json" --log-level warning)
file(READ "${WORK}/level.json" report)
foreach(part Core LeftArm RightArm LeftLeg RightLeg All)
  string(JSON taken GET "${report}" player collected ${part})
  if(taken LESS 1)
    message(FATAL_ERROR "the autoplay took no ${part}:\n${report}")
  endif()
endforeach()
expect_json_true(report player alive)
expect_json_true(report player following)
string(JSON parts GET "${report}" player roadParts)
string(JSON distance GET "${report}" player distance)
# Three road parts of 20, 20 and 9.4 units, run to the end.
if(NOT parts EQUAL 3 OR distance LESS 45 OR distance GREATER 49.5)
  message(FATAL_ERROR "the run went ${distance} units over ${parts} road parts, expected the whole level:\n${report}")
endif()

# Without a player there is no player section.
run_puffrun(0 --headless --frames 2 --data-dir "${WORK}/data" --report "${WORK}/noplayer.json")
file(READ "${WORK}/noplayer.json" report)
string(JSON ignored ERROR_VARIABLE absent GET "${report}" player)
if(NOT absent)
  message(FATAL_ERROR "a run without a player reports one:\n${report}")
endif()
