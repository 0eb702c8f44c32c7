# Playing a level from the command line: bad --level values. Included by CliTest.cmake (PUFFRUN, WORK, run_puffrun).
set(content "${CMAKE_CURRENT_LIST_DIR}/../../content")
set(levels "${WORK}/levels")
file(MAKE_DIRECTORY "${levels}")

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
