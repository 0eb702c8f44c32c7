# The framework in a headless run: the initial scene brings it up, the pause at the end writes the
# save file and its backup, and a second run on the same data directory loads them.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DCONTENT=<content dir>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

function(expect_json json expected)
  string(JSON value GET "${${json}}" ${ARGN})
  if(NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "${ARGN}: '${value}', expected '${expected}'")
  endif()
endfunction()

set(data "${WORK}/data")
run_puffrun(0 --headless --frames 5 --data-dir "${data}" --report "${WORK}/first.json")
foreach(file Save.dat Preferences.json)
  if(NOT EXISTS "${data}/${file}")
    message(FATAL_ERROR "the first run wrote no ${file}")
  endif()
endforeach()
file(READ "${data}/Save.dat" save)
foreach(key Tolvar.Level.CurrentLevelNumber Tolvar.Level.HighestLevelNumber Tolvar.Game.GamesStarted
            Tolvar.Game.GamesWon Tolvar.Game.GamesFailed Tolvar.Game.IsNewUser Tolvar.Game.History)
  string(JSON ignored ERROR_VARIABLE missing GET "${save}" "${key}")
  if(missing)
    message(FATAL_ERROR "Save.dat lacks ${key}: ${save}")
  endif()
endforeach()
file(READ "${data}/Preferences.json" preferences)
string(FIND "${preferences}" "PuffRun_BACKUP" backup)
if(backup EQUAL -1)
  message(FATAL_ERROR "the preferences hold no backup: ${preferences}")
endif()
file(READ "${WORK}/first.json" report)
# Five frames bring the systems up and the first level into place: the game waits for the first touch.
expect_json(report GameReadyState state)
expect_json(report Level1 level id)
expect_json(report 1 level current)
expect_json(report 1 level highest)
expect_json(report 0 counters gamesStarted)

# A second run loads what is on disk: change the numbers in the file and read them back.
string(JSON save SET "${save}" Tolvar.Level.CurrentLevelNumber 3)
string(JSON save SET "${save}" Tolvar.Level.HighestLevelNumber 4)
string(JSON save SET "${save}" Tolvar.Game.GamesStarted 7)
file(WRITE "${data}/Save.dat" "${save}")
run_puffrun(0 --headless --frames 5 --data-dir "${data}" --report "${WORK}/second.json")
file(READ "${WORK}/second.json" report)
expect_json(report 3 level current)
expect_json(report 4 level highest)
expect_json(report 7 counters gamesStarted)

# With the file gone, the backup from the second run's pause brings the same numbers back.
file(REMOVE "${data}/Save.dat")
run_puffrun(0 --headless --frames 1 --data-dir "${data}" --report "${WORK}/third.json")
file(READ "${WORK}/third.json" report)
expect_json(report 3 level current)
expect_json(report 7 counters gamesStarted)

# A level file is read when its level is first played: a fault in another level's file does not stop
# the start, one in the level the start plays (entry 3, as saved) stops it with exit 2 and names file
# and field.
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(WRITE "${WORK}/content/levels/Level2.json" "{\"type\": \"TolvarGames.Levels.LevelData\", \"fields\": {}}")
run_puffrun(0 --headless --frames 1 --content-dir "${WORK}/content" --data-dir "${data}")
file(WRITE "${WORK}/content/levels/Level3.json" "{\"type\": \"TolvarGames.Levels.LevelData\", \"fields\": {}}")
run_puffrun(2 --headless --frames 1 --content-dir "${WORK}/content" --data-dir "${data}")
if(NOT last_err MATCHES "levels/Level3.json: .*missing field 'id' of TolvarGames.Levels.LevelData")
  message(FATAL_ERROR "missing field message was:\n${last_err}")
endif()
