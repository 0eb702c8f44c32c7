# `puffrun --generate-levels`: from the generator's settings and measurements alone (and the
# hand-made templates, whose obstacles the level table lists) it writes the generated levels, the
# catalogue and the README's level table exactly as they are committed, byte for byte. Its mistakes
# are one line and exit 2.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DCONTENT=<content dir> -DREADME=<README.md>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

set(out "${WORK}/content")
file(COPY "${CONTENT}/generator" DESTINATION "${out}")
file(READ "${CONTENT}/generator/Levels.json" settings)
string(JSON handMade GET "${settings}" handMade)
foreach(level RANGE 1 ${handMade})
  file(COPY "${CONTENT}/levels/templates/Level${level}.json" DESTINATION "${out}/levels/templates")
endforeach()
configure_file("${README}" "${WORK}/README.md" COPYONLY)

run_puffrun(0 --generate-levels "${out}" --readme "${WORK}/README.md")

function(expect_same_file written committed)
  file(SHA256 "${written}" got)
  file(SHA256 "${committed}" expected)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${written} differs from the committed ${committed}: run "
                        "puffrun --generate-levels content --readme README.md, or look at what changed")
  endif()
endfunction()

file(GLOB_RECURSE written RELATIVE "${out}/levels" "${out}/levels/*.json")
list(LENGTH written count)
math(EXPR expected "(100 - ${handMade}) * 2 + ${handMade} + 1")
if(NOT count EQUAL expected)
  message(FATAL_ERROR "--generate-levels wrote ${count} level files (with the hand-made templates), expected ${expected}")
endif()
foreach(file ${written})
  expect_same_file("${out}/levels/${file}" "${CONTENT}/levels/${file}")
endforeach()
expect_same_file("${WORK}/README.md" "${README}")
# A hand-made level is listed in the world its scenery names (Level 3's template names the
# desert), not in the world the curve would give its number.
file(READ "${WORK}/README.md" table)
foreach(row "| 2 | Lakeside |" "| 3 | Desert |" "| 11 | Candy |" "| 25 | Desert |")
  string(FIND "${table}" "${row}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the level table has no row starting \"${row}\"")
  endif()
endforeach()

# Mistakes: one line naming the file and the place.
file(WRITE "${out}/generator/Levels.json" "{\"seed\": 1}")
run_puffrun(2 --generate-levels "${out}")
if(NOT last_err MATCHES "^puffrun: [^\n]*generator/Levels.json: /: expected a member \"handMade\"\n$")
  message(FATAL_ERROR "--generate-levels on settings without handMade said:\n${last_err}")
endif()
file(COPY "${CONTENT}/generator/Levels.json" DESTINATION "${out}/generator")
file(WRITE "${WORK}/NoTable.md" "# no table here\n")
run_puffrun(2 --generate-levels "${out}" --readme "${WORK}/NoTable.md")
if(NOT last_err MATCHES "^puffrun: [^\n]*NoTable.md: expected the marker lines [^\n]*\n$")
  message(FATAL_ERROR "--generate-levels on a README without the table's markers said:\n${last_err}")
endif()
