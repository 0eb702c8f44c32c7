# A run's ending is shown before its screen comes: the failed (or won) screen follows the failure
# (or the win) by about a second, in which the body is seen to fall. Each level is played headless
# until its first result, which ends the run, so the report's last frame is the one that brought
# the screen, and `player.outcome.seconds` is the moment of the ending itself. The level's own
# `seconds` count to the ending, not to the screen.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# Game seconds as whole milliseconds (CMake's arithmetic has integers only).
function(to_ms value out)
  if(NOT value MATCHES "^([0-9]+)(\\.([0-9]*))?")
    message(FATAL_ERROR "'${value}' is not a number of seconds")
  endif()
  set(whole "${CMAKE_MATCH_1}")
  string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 fraction)
  math(EXPR ms "${whole} * 1000 + 1${fraction} - 1000")
  set(${out} ${ms} PARENT_SCOPE)
endfunction()

# level, autoplay, expected result, cause ("-" for a win, which has none), least and most milliseconds from the ending to
# the screen. The stairs fail the game a second after the legs give out (the stumble), so their
# screen comes a second later again.
set(cases
  "Level1|--autoplay=neglect|failed|bars|1000|1300"
  "Level3|--autoplay=neglect|failed|stairs|2000|2300"
  "Level5|--autoplay=neglect|failed|head|1000|1300"
  "Level7|--autoplay=neglect|failed|lava|1000|1300"
  "Level1|--autoplay|won|-|1000|1300")
foreach(name IN LISTS cases)
  string(REPLACE "|" ";" case "${name}")
  list(GET case 0 level)
  list(GET case 1 autoplay)
  list(GET case 2 result)
  list(GET case 3 cause)
  list(GET case 4 least)
  list(GET case 5 most)
  string(MAKE_C_IDENTIFIER "${level}${autoplay}" dir)
  run_puffrun(0 --headless ${autoplay} --level ${level} --levels 1 --seconds 90 --data-dir "${WORK}/${dir}"
              --report "${WORK}/${dir}.json" --log-level warning)
  file(READ "${WORK}/${dir}.json" report)
  expect_json_equal(report ${result} levels 0 result)
  expect_json_equal(report ${result} player outcome result)
  string(JSON actualCause GET "${report}" player outcome cause)
  if(cause STREQUAL "-")
    set(cause "")
  endif()
  if(NOT actualCause STREQUAL cause)
    message(FATAL_ERROR "${name}: the run ended by '${actualCause}', expected '${cause}':\n${report}")
  endif()

  string(JSON endedAt GET "${report}" player outcome seconds)
  string(JSON screenAt GET "${report}" gameSeconds)
  string(JSON levelSeconds GET "${report}" levels 0 seconds)
  string(JSON frames GET "${report}" frames)
  to_ms("${endedAt}" endedMs)
  to_ms("${screenAt}" screenMs)
  to_ms("${levelSeconds}" levelMs)
  math(EXPR beat "${screenMs} - ${endedMs}")
  if(beat LESS least OR beat GREATER most)
    message(FATAL_ERROR "${name}: the screen came ${beat} ms after the ending (frame ${frames}), "
                        "expected ${least} to ${most} ms:\n${report}")
  endif()
  # The headless frame is 1/60 s: the ending's frame and the screen's are that many frames apart.
  math(EXPR beatFrames "${frames} - (${endedMs} * 60 + 500) / 1000")
  math(EXPR leastFrames "${least} * 60 / 1000 - 1")
  if(beatFrames LESS leastFrames)
    message(FATAL_ERROR "${name}: the screen came ${beatFrames} frames after the ending, "
                        "expected at least ${leastFrames}:\n${report}")
  endif()
  # The level is in place a few frames into the run; its seconds run from there to the ending.
  math(EXPR lead "${endedMs} - ${levelMs}")
  if(lead LESS 0 OR lead GREATER 500)
    message(FATAL_ERROR "${name}: the level's ${levelSeconds} s do not end at the ending "
                        "(${endedAt} s of the run):\n${report}")
  endif()
endforeach()
