# Playing a level from the command line: bad --level values, a catalogue id, and the demo level
# played headless by the autoplay player through the touch path, as a one-level catalogue. Included by CliTest.cmake (PUFFRUN, WORK, run_puffrun).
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
    "settings/AppSettings.json|settings/AppSettings.json: a level must be a template")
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

# An unknown id ends the run with the reason as its last line; a known one is where the run starts.
run_puffrun(2 --headless --frames 1 --data-dir "${WORK}/data" --level NoSuchLevel)
if(NOT last_err MATCHES "puffrun: --level NoSuchLevel: no such file.*and no level of levels/AllLevels.json has that id\n$")
  message(FATAL_ERROR "--level NoSuchLevel: ${last_err}")
endif()
run_puffrun(2 --headless --frames 1 --levels 0)
run_puffrun(0 --headless --frames 120 --data-dir "${WORK}/byid" --level Level3 --levels 1 --report "${WORK}/byid.json")
file(READ "${WORK}/byid.json" report)
string(JSON id GET "${report}" level id)
string(JSON state GET "${report}" state)
string(JSON results LENGTH "${report}" levels)
if(NOT id STREQUAL "Level3" OR NOT state STREQUAL "GameReadyState" OR NOT results EQUAL 0)
  message(FATAL_ERROR "--level Level3: level ${id}, state ${state}, ${results} results:\n${report}")
endif()

# The demo level, given as a file under the content folder, played by the autoplay: it takes every
# kind of item, crosses the bars and stairs, gets past the beam and the lava and wins at the finish.
run_puffrun(0 --headless --autoplay --level "${content}/levels/demo.json" --seconds 60 --levels 1
            --data-dir "${WORK}/data" --report "${WORK}/level.json" --log-level warning)
file(READ "${WORK}/level.json" report)
foreach(part Core LeftArm RightArm LeftLeg RightLeg All)
  string(JSON taken GET "${report}" player collected ${part})
  if(taken LESS 1)
    message(FATAL_ERROR "the autoplay took no ${part}:\n${report}")
  endif()
endforeach()
expect_json_equal(report won player outcome result)
expect_json_equal(report LevelEnd player outcome roadPart)
string(JSON cause TYPE "${report}" player outcome cause)
if(NOT cause STREQUAL "NULL")
  message(FATAL_ERROR "a won run names a cause:\n${report}")
endif()
expect_json_true(report player alive)
expect_json_equal(report 7 player roadParts)
string(JSON seconds GET "${report}" player outcome seconds)
if(seconds LESS 15 OR seconds GREATER 40)
  message(FATAL_ERROR "the win came at ${seconds} s of game time:\n${report}")
endif()

# Neglected, the body has no arms to hang from: it fails on the bars, the level's first obstacle.
run_puffrun(0 --headless --autoplay=neglect --level levels/demo.json --seconds 60 --levels 1
            --data-dir "${WORK}/data" --report "${WORK}/neglect.json" --log-level warning)
file(READ "${WORK}/neglect.json" report)
expect_json_equal(report failed player outcome result)
expect_json_equal(report bars player outcome cause)
expect_json_equal(report Bars player outcome roadPart)
foreach(part Core LeftArm RightArm LeftLeg RightLeg All)
  expect_json_equal(report 0 player collected ${part})
endforeach()

# The catalogue's levels, started by id: the autoplay runs each road to its end (a road part that
# does not join the next would stop it) and wins each at the end of its lava run.
foreach(case "Level1|11|195" "Level2|12|210" "Level3|13|190")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 level)
  list(GET parts 1 expectedParts)
  list(GET parts 2 leastDistance)
  run_puffrun(0 --headless --autoplay --level ${level} --levels 1 --seconds 60 --data-dir "${WORK}/${level}"
              --report "${WORK}/${level}.json" --log-level error)
  file(READ "${WORK}/${level}.json" report)
  string(JSON roadParts GET "${report}" player roadParts)
  string(JSON distance GET "${report}" player distance)
  if(NOT roadParts EQUAL expectedParts OR distance LESS leastDistance)
    message(FATAL_ERROR "${level}: ${distance} units over ${roadParts} road parts:\n${report}")
  endif()
  expect_json_equal(report won player outcome result)
  expect_json_equal(report LevelEnd player outcome roadPart)
endforeach()

# Without a player there is no player section: a scene without a level.
run_puffrun(0 --headless --frames 2 --data-dir "${WORK}/data" --scene scenes/Game.json --report "${WORK}/noplayer.json")
file(READ "${WORK}/noplayer.json" report)
string(JSON ignored ERROR_VARIABLE absent GET "${report}" player)
if(NOT absent)
  message(FATAL_ERROR "a run without a player reports one:\n${report}")
endif()

# The whole loop from a fresh data directory: the autoplay touches the tutorial, plays, presses the
# won or failed screen's button, and the next level loads under the cover; three results, in order.
run_puffrun(0 --headless --autoplay --levels 3 --seconds 300 --data-dir "${WORK}/loop"
            --report "${WORK}/loop.json" --log-level error)
file(READ "${WORK}/loop.json" report)
string(JSON results LENGTH "${report}" levels)
if(NOT results EQUAL 3)
  message(FATAL_ERROR "--levels 3 gave ${results} results:\n${report}")
endif()
foreach(index 0 1 2)
  math(EXPR number "${index} + 1")
  expect_json_equal(report ${number} levels ${index} number)
  expect_json_equal(report Level${number} levels ${index} id)
  expect_json_equal(report won levels ${index} result)
endforeach()
# Trying a level leaves the saved progress alone: without --data-dir, a --level run (by id or by
# file) plays on a copy of the default data directory (here under XDG_DATA_HOME), which stays at
# level 4; with --data-dir it plays on that directory as asked.
file(COPY "${WORK}/loop/" DESTINATION "${WORK}/xdg/PuffRun")
file(COPY "${WORK}/loop/" DESTINATION "${WORK}/asked")
set(ENV{XDG_DATA_HOME} "${WORK}/xdg")
function(saved_data out)
  file(GLOB names RELATIVE "${WORK}/xdg/PuffRun" "${WORK}/xdg/PuffRun/*")
  set(hashes "")
  foreach(name IN LISTS names)
    file(SHA256 "${WORK}/xdg/PuffRun/${name}" hash)
    list(APPEND hashes "${name}=${hash}")
  endforeach()
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()
saved_data(before)
run_puffrun(0 --headless --frames 30 --level Level1 --log-level warning)
run_puffrun(0 --headless --autoplay --level levels/demo.json --levels 1 --seconds 60 --log-level warning)
saved_data(after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a --level run changed the saved data:\nbefore: ${before}\nafter: ${after}")
endif()
run_puffrun(0 --headless --frames 2 --report "${WORK}/kept.json" --log-level warning)
file(READ "${WORK}/kept.json" report)
expect_json_equal(report 4 level current)
run_puffrun(0 --headless --frames 30 --level Level1 --data-dir "${WORK}/asked" --log-level warning)
run_puffrun(0 --headless --frames 2 --data-dir "${WORK}/asked" --report "${WORK}/asked.json" --log-level warning)
file(READ "${WORK}/asked.json" report)
expect_json_equal(report 1 level current)
unset(ENV{XDG_DATA_HOME})

# A second run on the same data goes on where the first one left the progression: the fourth level.
run_puffrun(0 --headless --autoplay --levels 1 --seconds 120 --data-dir "${WORK}/loop"
            --report "${WORK}/loop2.json" --log-level error)
file(READ "${WORK}/loop2.json" report)
expect_json_equal(report 4 levels 0 number)
expect_json_equal(report Level4 levels 0 id)
