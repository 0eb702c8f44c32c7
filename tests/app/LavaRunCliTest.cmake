# A head beam 3 units into the lava run (tests/data/levels/HeadBeamInLava.json), played headless by
# the autoplay. Neglected, the body meets the beam with no core and fails there, on the run; the
# run's lava must not then burn the spent body out into a win: one result, no win, no coins, the
# level not advanced. Played well, the two cores carry the body past the beam to the win.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DLEVEL=<the level file>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# The failure itself: at the beam, on the lava run.
run_puffrun(0 --headless --autoplay=neglect --level "${LEVEL}" --levels 1 --seconds 30
            --data-dir "${WORK}/first" --report "${WORK}/first.json" --log-level warning)
file(READ "${WORK}/first.json" report)
expect_json_equal(report failed player outcome result)
expect_json_equal(report head player outcome cause)
expect_json_equal(report LevelEnd player outcome roadPart)

# 11 s of game time: the failure comes at about 7.4 s after the level is in place, and the retry
# that follows has not reached the beam again by the end, so whatever result comes after the
# failure is one the failed run made.
foreach(mode neglect play)
  if(mode STREQUAL "neglect")
    set(autoplay --autoplay=neglect)
    set(result failed)
    set(wins 0)
    set(coins 0)
    set(highest 1)
  else()
    set(autoplay --autoplay)
    set(result won)
    set(wins 1)
    set(coins 10)
    set(highest 2)
  endif()
  run_puffrun(0 --headless ${autoplay} --level "${LEVEL}" --seconds 11
              --data-dir "${WORK}/${mode}" --report "${WORK}/${mode}.json" --log-level warning)
  file(READ "${WORK}/${mode}.json" report)
  string(JSON results LENGTH "${report}" levels)
  if(NOT results EQUAL 1)
    message(FATAL_ERROR "${mode}: ${results} results, expected one:\n${report}")
  endif()
  expect_json_equal(report ${result} levels 0 result)
  expect_json_equal(report ${wins} counters gamesWon)
  expect_json_equal(report ${highest} level highest)
  string(JSON earned GET "${report}" coins earned)
  if(NOT earned EQUAL coins)
    message(FATAL_ERROR "${mode}: ${earned} coins earned, expected ${coins}:\n${report}")
  endif()
endforeach()
