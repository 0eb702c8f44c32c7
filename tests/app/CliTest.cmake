# Runs puffrun as a user does and checks exit codes, stderr and the report.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# A normal headless run writes a report that counts the frames.
run_puffrun(0 --headless --frames 10 --data-dir "${WORK}/data" --report "${WORK}/r.json" --log-level warning)
file(READ "${WORK}/r.json" report)
string(JSON frames GET "${report}" frames)
string(JSON steps GET "${report}" physicsSteps)
string(JSON seconds GET "${report}" gameSeconds)
string(JSON wall GET "${report}" wallSeconds)
if(NOT frames EQUAL 10)
  message(FATAL_ERROR "report says ${frames} frames, expected 10")
endif()
# 10 frames of 1/60 s make 8 steps of 0.02 s.
if(NOT steps EQUAL 8)
  message(FATAL_ERROR "report says ${steps} physics steps, expected 8")
endif()

# --seconds stops after that much time: 1 s at 60 frames a second.
run_puffrun(0 --headless --seconds 1 --data-dir "${WORK}/data" --report "${WORK}/s.json")
file(READ "${WORK}/s.json" report)
string(JSON frames GET "${report}" frames)
if(NOT frames EQUAL 60)
  message(FATAL_ERROR "--seconds 1 ran ${frames} frames, expected 60")
endif()

# Bad options: exit 2 and one line on stderr.
foreach(bad "--frames;abc" "--no-such-option" "--log-level;loud" "--seconds;-1" "--autoplay=sloppy" "--autoplay=skip:"
    "--autoplay=skip:-1" "--measure")
  run_puffrun(2 --headless ${bad})
  string(STRIP "${last_err}" stripped)
  string(FIND "${stripped}" "\n" newline)
  if(NOT newline EQUAL -1 OR NOT stripped MATCHES "^puffrun: ")
    message(FATAL_ERROR "bad option ${bad}: expected one line starting with 'puffrun: ', got:\n${last_err}")
  endif()
endforeach()

# Bad content: exit 2 and a message naming the file and the location.
file(MAKE_DIRECTORY "${WORK}/content/scenes")
file(WRITE "${WORK}/content/project.json" "{\"scenes\": [\"scenes/Init.json\"]}")
file(WRITE "${WORK}/content/scenes/Init.json"
     "{\"scene\": {\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"No.Such.Type\"}]}]}}")
run_puffrun(2 --headless --frames 1 --content-dir "${WORK}/content" --data-dir "${WORK}/data")
if(NOT last_err MATCHES "scenes/Init.json: /scene/objects/0/components/0/type: unknown component type 'No.Such.Type'")
  message(FATAL_ERROR "bad content message was:\n${last_err}")
endif()
file(WRITE "${WORK}/content/scenes/Init.json" "{\"scene\": {\"objects\": [ {\"name\": ")
run_puffrun(2 --headless --frames 1 --content-dir "${WORK}/content" --data-dir "${WORK}/data")
if(NOT last_err MATCHES "scenes/Init.json: not valid JSON")
  message(FATAL_ERROR "truncated content message was:\n${last_err}")
endif()

# Window-only options are refused with --headless, with one line.
run_puffrun(2 --headless --frames 1 --screenshot "${WORK}/shot.png")
if(NOT last_err MATCHES "^puffrun: ")
  message(FATAL_ERROR "--screenshot with --headless: ${last_err}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/LevelCliTest.cmake")
