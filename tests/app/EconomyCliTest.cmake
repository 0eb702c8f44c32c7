# Coins and score over a played run: two levels won by the autoplay from a fresh data folder pay
# 10 coins each into the save, and the report tells the coins and the score.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

run_puffrun(0 --headless --autoplay --levels 2 --seconds 100 --data-dir "${WORK}/data"
            --report "${WORK}/report.json" --log-level warning)
file(READ "${WORK}/data/Save.dat" save)
string(JSON coins ERROR_VARIABLE missing GET "${save}" "Tolvar.Currency.Coin")
if(missing OR NOT coins EQUAL 20)
  message(FATAL_ERROR "Save.dat holds '${coins}' under Tolvar.Currency.Coin, expected 20: ${save}")
endif()

file(READ "${WORK}/report.json" report)
string(JSON won GET "${report}" counters gamesWon)
string(JSON amount GET "${report}" coins amount)
string(JSON earned GET "${report}" coins earned)
string(JSON final GET "${report}" score final)
string(JSON best GET "${report}" score best)
if(NOT won EQUAL 2 OR NOT amount EQUAL 20 OR NOT earned EQUAL 20)
  message(FATAL_ERROR "won ${won}, coins ${amount} (earned ${earned}); expected 2 wins and 20 coins:\n${report}")
endif()
if(NOT final GREATER 0 OR best LESS final)
  message(FATAL_ERROR "score final ${final}, best ${best}: expected a positive score no better than the best:\n${report}")
endif()

# A second run on the same data starts from the saved coins and adds its own.
run_puffrun(0 --headless --autoplay --levels 1 --seconds 100 --data-dir "${WORK}/data"
            --report "${WORK}/again.json" --log-level warning)
file(READ "${WORK}/again.json" report)
string(JSON amount GET "${report}" coins amount)
string(JSON earned GET "${report}" coins earned)
if(NOT amount EQUAL 30 OR NOT earned EQUAL 10)
  message(FATAL_ERROR "the second run ends with ${amount} coins (earned ${earned}), expected 30 (10):\n${report}")
endif()
