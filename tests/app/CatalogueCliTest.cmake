# Every level of the catalogue, played headless: the autoplay wins each in 30 to 60 s of game time at
# the end of its lava run, and a player who neglects the body loses each at its first obstacle. Then
# the whole catalogue in one run, and the progression wrapping round to the first level after it.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# Level, and what a neglected body fails on first.
set(catalogue
    "Level1|bars" "Level2|bars" "Level3|stairs" "Level4|stairs" "Level5|head" "Level6|head"
    "Level7|lava" "Level8|lava" "Level9|bars" "Level10|stairs" "Level11|head" "Level12|lava")
foreach(case ${catalogue})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 level)
  list(GET parts 1 cause)

  run_puffrun(0 --headless --autoplay --level ${level} --levels 1 --seconds 90 --data-dir "${WORK}/${level}"
              --report "${WORK}/${level}.json" --log-level error)
  file(READ "${WORK}/${level}.json" report)
  expect_json_equal(report won player outcome result)
  expect_json_equal(report LevelEnd player outcome roadPart)
  string(JSON seconds GET "${report}" player outcome seconds)
  if(seconds LESS 30 OR seconds GREATER 60)
    message(FATAL_ERROR "${level}: the autoplay won after ${seconds} s, expected 30 to 60:\n${report}")
  endif()

  run_puffrun(0 --headless --autoplay=neglect --level ${level} --levels 1 --seconds 90
              --data-dir "${WORK}/${level}-neglect" --report "${WORK}/${level}-neglect.json" --log-level error)
  file(READ "${WORK}/${level}-neglect.json" report)
  expect_json_equal(report failed player outcome result)
  expect_json_equal(report ${cause} player outcome cause)
endforeach()

# The whole catalogue in one run from a fresh start: twelve wins, in catalogue order.
run_puffrun(0 --headless --autoplay --levels 12 --seconds 900 --data-dir "${WORK}/all"
            --report "${WORK}/all.json" --log-level error)
file(READ "${WORK}/all.json" report)
string(JSON results LENGTH "${report}" levels)
if(NOT results EQUAL 12)
  message(FATAL_ERROR "--levels 12 gave ${results} results:\n${report}")
endif()
foreach(index RANGE 11)
  math(EXPR number "${index} + 1")
  expect_json_equal(report ${number} levels ${index} number)
  expect_json_equal(report Level${number} levels ${index} id)
  expect_json_equal(report won levels ${index} result)
endforeach()
# After the last level the progression starts over at the first, counting on.
run_puffrun(0 --headless --autoplay --levels 1 --seconds 120 --data-dir "${WORK}/all"
            --report "${WORK}/again.json" --log-level error)
file(READ "${WORK}/again.json" report)
expect_json_equal(report 13 levels 0 number)
expect_json_equal(report Level1 levels 0 id)
