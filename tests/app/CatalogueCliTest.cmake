# The level catalogue, played headless. A player who neglects the body loses every level at its
# first obstacle: the hand-made ones as listed below, the generated ones as their measurement
# recorded (content/generator/Measured.json). The autoplay wins the catalogue in one run from a
# fresh start, every level in catalogue order in 30 to 60 s of game time at the end of its lava run
# (a generated level in up to 90 s), and after the last level the progression starts over at the
# first. With FULL off (the sanitizer build, where a level costs a second and a half) the one run
# stops after the hand-made levels, and the generated levels' neglect runs are left out.
# PART is neglect or play: two tests, so that CTest runs them side by side.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DCONTENT=<content dir> -DFULL=<0 or 1>
# -DPART=<neglect or play>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# Hand-made level, and what a neglected body fails on first.
set(catalogue
    "1|bars" "2|bars" "3|stairs" "4|stairs" "5|head" "6|head" "7|lava" "8|lava" "9|bars" "10|stairs" "11|head"
    "12|lava")
file(READ "${CONTENT}/generator/Measured.json" measured)
string(JSON recorded LENGTH "${measured}" levels)
set(levels 100)
if(FULL)
  math(EXPR last "${recorded} - 1")
  foreach(index RANGE 12 ${last})
    string(JSON level GET "${measured}" levels ${index} level)
    string(JSON cause GET "${measured}" levels ${index} neglect)
    list(APPEND catalogue "${level}|${cause}")
  endforeach()
endif()

if(PART STREQUAL "neglect")
  foreach(case ${catalogue})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 number)
    list(GET parts 1 cause)
    run_puffrun(0 --headless --autoplay=neglect --level Level${number} --levels 1 --seconds 90
                --data-dir "${WORK}/neglect" --report "${WORK}/neglect.json" --log-level error)
    file(READ "${WORK}/neglect.json" report)
    expect_json_equal(report failed player outcome result)
    expect_json_equal(report ${cause} player outcome cause)
  endforeach()
  return()
endif()

# The catalogue in one run from a fresh start: every level won, in catalogue order.
if(FULL)
  set(played ${levels})
else()
  set(played 12)
endif()
run_puffrun(0 --headless --autoplay --levels ${played} --seconds 9000 --data-dir "${WORK}/all"
            --report "${WORK}/all.json" --log-level error)
file(READ "${WORK}/all.json" report)
string(JSON results LENGTH "${report}" levels)
if(NOT results EQUAL played)
  message(FATAL_ERROR "--levels ${played} gave ${results} results:\n${report}")
endif()
math(EXPR last "${played} - 1")
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  expect_json_equal(report ${number} levels ${index} number)
  expect_json_equal(report Level${number} levels ${index} id)
  expect_json_equal(report won levels ${index} result)
  string(JSON seconds GET "${report}" levels ${index} seconds)
  set(most 60)
  if(number GREATER 12)
    set(most 90)
  endif()
  if(seconds LESS 30 OR seconds GREATER most)
    message(FATAL_ERROR "Level${number}: the autoplay won after ${seconds} s, expected 30 to ${most}:\n${report}")
  endif()
endforeach()

# After the last level the progression starts over at the first, counting on.
if(FULL)
  run_puffrun(0 --headless --autoplay --levels 1 --seconds 120 --data-dir "${WORK}/all"
              --report "${WORK}/again.json" --log-level error)
  file(READ "${WORK}/again.json" report)
  math(EXPR next "${levels} + 1")
  expect_json_equal(report ${next} levels 0 number)
  expect_json_equal(report Level1 levels 0 id)
endif()
