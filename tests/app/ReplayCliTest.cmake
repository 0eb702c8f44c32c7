# Recording a run and playing it back: an autoplay level recorded headless and replayed to the same
# report, a windowed run (its frame times vary) replayed headless to the same end, one warning for a
# recording of another build, and bad recordings refused with exit 2 and one line.
# Expects PUFFRUN and WORK.
include(${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake)

# The report without its wall-clock figure, which is all that may differ between two plays.
function(read_report file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "\"wallSeconds\": [^,\n]*" "\"wallSeconds\": -" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect_same_report recorded replayed what)
  read_report("${recorded}" a)
  read_report("${replayed}" b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${what}: the replay ends differently.\nrecorded:\n${a}\nreplayed:\n${b}")
  endif()
endfunction()

function(expect_one_line what pattern)
  string(STRIP "${last_err}" stripped)
  string(FIND "${stripped}" "\n" newline)
  if(NOT newline EQUAL -1 OR NOT stripped MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected one line matching '${pattern}', got:\n${last_err}")
  endif()
endfunction()

# An autoplay level to its result, recorded, then replayed on nothing but the recording: same
# frames, same positions to the last bit, same outcome. The replay keeps its saved data to itself,
# so a second replay ends the same too.
run_puffrun(0 --headless --autoplay --level Level1 --levels 1 --data-dir "${WORK}/data"
            --record "${WORK}/r.json" --report "${WORK}/a.json" --log-level warning)
file(READ "${WORK}/a.json" recorded)
string(JSON results LENGTH "${recorded}" levels)
string(JSON result GET "${recorded}" levels 0 result)
if(NOT results EQUAL 1 OR NOT result MATCHES "^(won|failed)$")
  message(FATAL_ERROR "the recorded run has no level result:\n${recorded}")
endif()
foreach(play 1 2)
  run_puffrun(0 --headless --replay "${WORK}/r.json" --report "${WORK}/b${play}.json" --log-level warning)
  if(NOT last_err STREQUAL "")
    message(FATAL_ERROR "a replay on its own build said:\n${last_err}")
  endif()
  expect_same_report("${WORK}/a.json" "${WORK}/b${play}.json" "replay ${play}")
endforeach()

# --frames ends a replay early.
run_puffrun(0 --headless --replay "${WORK}/r.json" --frames 30 --report "${WORK}/short.json")
file(READ "${WORK}/short.json" short)
string(JSON frames GET "${short}" frames)
if(NOT frames EQUAL 30)
  message(FATAL_ERROR "--frames 30 with --replay ran ${frames} frames")
endif()

# Another build: one warning line, and it plays on.
file(READ "${WORK}/r.json" text)
string(REGEX REPLACE "\"build\": \"[^\"]*\"" "\"build\": \"an older build\"" other "${text}")
file(WRITE "${WORK}/other-build.json" "${other}")
run_puffrun(0 --headless --replay "${WORK}/other-build.json" --report "${WORK}/other.json" --log-level warning)
expect_one_line("another build" "^puffrun: warning: .*other-build.json was recorded on another build \\(an older build;")
expect_same_report("${WORK}/a.json" "${WORK}/other.json" "replay of another build")

# Other content (a file changed by a blank line): one warning line too.
file(COPY "${CMAKE_CURRENT_LIST_DIR}/../../content/" DESTINATION "${WORK}/content")
file(APPEND "${WORK}/content/project.json" "\n")
run_puffrun(0 --headless --replay "${WORK}/r.json" --frames 10 --content-dir "${WORK}/content" --log-level warning)
expect_one_line("other content" "^puffrun: warning: .*r.json was recorded on other content \\([0-9a-f]+. this is [0-9a-f]+\\). it may play out differently$")

# Bad recordings and bad combinations: exit 2, one line naming the problem.
string(LENGTH "${text}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${text}" 0 ${half} truncated)
string(REPLACE "\"version\": 1" "\"version\": 2" version "${text}")
string(REPLACE "{\"frame\":3," "{\"frame\":1," disorder "${text}")
string(REGEX REPLACE "(\\{\"frame\":5,[^\n]*\"seconds\":)[0-9.e-]+" "\\1-0.01" negative "${text}")
# Beyond what a recording may hold: 65 pause notifications in one frame.
string(REPEAT "true," 64 many)
string(REPLACE "{\"frame\":1," "{\"frame\":1,\"pauses\":[${many}true]," pauses "${text}")
foreach(name truncated version disorder negative pauses)
  file(WRITE "${WORK}/${name}.json" "${${name}}")
endforeach()
foreach(case
    "missing|.+"
    "truncated|not valid JSON \\(cut short or corrupt\\): parse error at line [0-9]+, column [0-9]+: .+"
    "version|/version: version 2 of the recording format. this build reads version 1"
    "disorder|/frames/3/frame: frame 1 comes after frame 2: the frames are out of order"
    "negative|/frames/5/seconds: a frame time of -0.01 s: it must not be negative"
    "pauses|/frames/1/pauses: more than 64 pause notifications in one frame. a recording holds no more")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  run_puffrun(2 --headless --replay "${WORK}/${name}.json")
  expect_one_line("${name}" "^puffrun: --replay [^ ]*/${name}.json: ${expected}$")
endforeach()
run_puffrun(2 --headless --replay "${WORK}/r.json" --autoplay)
expect_one_line("--replay --autoplay" "^puffrun: --autoplay cannot be used with --replay: ")
run_puffrun(2 --headless --frames 1 --record "${WORK}")
expect_one_line("--record a folder" "^puffrun: cannot write the recording: .* names a folder")

# A windowed run draws at the speed of the machine, so its frame times vary; played back headless
# it ends the same.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0
                        MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0
                        "${PUFFRUN}" --autoplay --level Level1 --seconds 6 --data-dir "${WORK}/window-data"
                        --record "${WORK}/w.json" --report "${WORK}/wa.json" --log-level error
                RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the windowed run: exit ${code}\n${err}")
endif()
file(STRINGS "${WORK}/w.json" seconds REGEX "\"seconds\":")
list(TRANSFORM seconds REPLACE ".*\"seconds\":([0-9.e-]+).*" "\\1")
list(REMOVE_DUPLICATES seconds)
list(LENGTH seconds distinct)
if(distinct LESS 2)
  message(FATAL_ERROR "the windowed run's frames all took ${seconds} s")
endif()
run_puffrun(0 --headless --replay "${WORK}/w.json" --report "${WORK}/wb.json" --log-level error)
expect_same_report("${WORK}/wa.json" "${WORK}/wb.json" "headless replay of a windowed run")
