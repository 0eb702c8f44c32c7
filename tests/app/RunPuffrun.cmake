# Shared by the command-line tests: a fresh scratch folder, and run_puffrun(expected_code args...),
# which runs the executable, fails the test on another exit code and leaves stderr in `last_err`;
# expect_json_equal(json_var expected keys...) fails the test when that member of the report differs.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_puffrun expected_code)
  execute_process(COMMAND "${PUFFRUN}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "puffrun ${ARGN}: exit ${code}, expected ${expected_code}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_json_equal json expected)
  string(JSON value GET "${${json}}" ${ARGN})
  if(NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "report ${ARGN} is '${value}', expected '${expected}':\n${${json}}")
  endif()
endfunction()
