# A suite whose SetUpTestSuite throws fails each of its cases under the shared test main, in words
# CTest reads as a failure (not "[  SKIPPED ]", which CTest counts as skipped); a suite whose set-up
# works still passes. PROBE is the probe executable.
function(run_probe filter out_rc out_text)
  execute_process(COMMAND "${PROBE}" "--gtest_filter=${filter}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

run_probe("BrokenSetUp.*" rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "a suite whose set-up throws passed:\n${text}")
endif()
if(text MATCHES "\\[  SKIPPED \\]")
  message(FATAL_ERROR "a suite whose set-up throws reads as skipped to CTest:\n${text}")
endif()
if(NOT text MATCHES "\\[  FAILED  \\] BrokenSetUp\\.ACase")
  message(FATAL_ERROR "the case of a suite whose set-up throws is not reported failed:\n${text}")
endif()
if(NOT text MATCHES "the suite's data cannot be made")
  message(FATAL_ERROR "the set-up's exception is not shown:\n${text}")
endif()

run_probe("WorkingSetUp.*" rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a suite whose set-up works failed:\n${text}")
endif()
