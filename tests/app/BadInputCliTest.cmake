# Hostile command lines, content and report paths: each ends with exit 2 and one line on stderr,
# never a crash, a hang or a file written where it must not be.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DBROKEN=<tests/data/broken>
# -DCONTENT=<the shipped content>.
include("${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake")

# run_refused(expected_text args...): exit 2 with one line holding the text.
function(run_refused expected)
  run_puffrun(2 --headless --frames 1 --log-level error --data-dir "${WORK}/data" ${ARGN})
  string(STRIP "${last_err}" line)
  string(FIND "${line}" "\n" newline)
  string(FIND "${line}" "${expected}" found)
  if(NOT newline EQUAL -1 OR NOT line MATCHES "^puffrun: " OR found EQUAL -1)
    message(FATAL_ERROR "puffrun ${ARGN}: expected one line with '${expected}', got:\n${last_err}")
  endif()
endfunction()

# Options.
run_refused("expected a finite number of seconds" --seconds nan)
run_refused("expected a finite number of seconds" --seconds inf)
run_refused("expected a whole number of frames" --frames 99999999999999999999)
run_refused("leaves no safe area" --notch 960)
run_refused("expected dynamic or a scale from 0.5 to 1, found 0.3" --render-scale 0.3)
run_refused("expected dynamic or a scale from 0.5 to 1, found nan" --render-scale nan)
run_refused("expected dynamic or a scale from 0.5 to 1, found fast" --render-scale fast)
# An empty argument does not survive a CMake list, so this one runs on its own.
execute_process(COMMAND "${PUFFRUN}" --headless --frames 1 --scene "" RESULT_VARIABLE code ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT code EQUAL 2 OR NOT err MATCHES "^puffrun: --scene needs a content path[^\n]*\n$")
  message(FATAL_ERROR "--scene \"\": exit ${code}, stderr:\n${err}")
endif()
run_refused("Directory does not exist" --content-dir "${WORK}/nowhere")

# The README's example of bad content.
run_refused("puffrun: bad content: scenes/Init.json: /scene/objects/0/components/0/type: unknown component type 'No.Such.Type'"
            --content-dir "${BROKEN}")

# Content: a small project whose start-up scene has no physics at all.
set(content "${WORK}/content")
file(WRITE "${content}/scenes/Init.json" "{\"scene\": {\"objects\": [{\"name\": \"A\"}]}}")
function(project_settings json)
  file(WRITE "${content}/project.json" "{\"scenes\": [\"scenes/Init.json\"], \"layers\": [\"Default\"]${json}}")
endfunction()
project_settings("")
run_puffrun(0 --headless --frames 1 --data-dir "${WORK}/data" --content-dir "${content}")

run_refused("scenes: not a content file" --content-dir "${content}" --scene scenes)
file(WRITE "${content}/physics.json"
     "{\"type\": \"Engine.PhysicsSettings\", \"fields\": {\"ignoredLayerPairs\": [[\"Default\", \"Ghosts\"]]}}")
run_refused("physics.json: /fields/ignoredLayerPairs/0/1: unknown layer 'Ghosts'" --content-dir "${content}")
file(WRITE "${content}/physics.json" "{\"type\": \"Engine.PhysicsSettings\", \"fields\": {\"gravity\": [0, -1e39, 0]}}")
run_refused("physics.json: /fields/gravity/1: expected a number from -1e18 to 1e18, found -1e+39" --content-dir "${content}")
# Something else than a file in its place is refused, not taken for an absent file.
file(REMOVE "${content}/physics.json")
file(MAKE_DIRECTORY "${content}/physics.json")
run_refused("puffrun: bad content: physics.json: not a content file: ${content}/physics.json is a folder"
            --content-dir "${content}")
file(REMOVE_RECURSE "${content}/physics.json")
execute_process(COMMAND mkfifo "${content}/physics.json" RESULT_VARIABLE made)
if(made EQUAL 0)
  run_refused("physics.json: not a content file: ${content}/physics.json is a named pipe" --content-dir "${content}")
  file(REMOVE "${content}/physics.json")
endif()
file(CREATE_LINK /dev/zero "${content}/physics.json" SYMBOLIC)
run_refused("physics.json: not a content file: ${content}/physics.json is a device" --content-dir "${content}")
file(REMOVE "${content}/physics.json")

project_settings(", \"physicsStepSeconds\": 1e-300")
run_refused("project.json: /physicsStepSeconds: expected a number from 0.0001 to 1, found 1e-300" --content-dir "${content}")
project_settings(", \"maxPhysicsStepsPerFrame\": -3")
run_refused("project.json: /maxPhysicsStepsPerFrame: expected an integer of at least 1, found -3" --content-dir "${content}")
set(layers "")
foreach(i RANGE 1 40)
  string(APPEND layers ", \"L${i}\"")
endforeach()
file(WRITE "${content}/project.json" "{\"scenes\": [\"scenes/Init.json\"], \"layers\": [\"Default\"${layers}]}")
run_refused("project.json: /layers: expected at most 32 layer names, found 41" --content-dir "${content}")
project_settings("")
file(WRITE "${content}/scenes/Init.json" "{\"scene\": {\"objects\": [{\"name\": \"A\", \"position\": [0, 1e999, 0]}]}}")
run_refused("scenes/Init.json: /scene/objects/0/position/1: expected a number, found 1e999" --content-dir "${content}")

# What the game scene and the first level need is read before the first frame: a broken file there
# ends the run at once instead of leaving the game waiting for its level.
function(broken_copy name file match replace)
  set(copy "${WORK}/${name}")
  file(REMOVE_RECURSE "${copy}")
  file(COPY "${CONTENT}/" DESTINATION "${copy}")
  file(READ "${copy}/${file}" text)
  string(REPLACE "${match}" "${replace}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "${file} holds no '${match}' to break")
  endif()
  file(WRITE "${copy}/${file}" "${changed}")
endfunction()
broken_copy(burst-of-none fx/WinFX.json "\"count\": 200" "\"count\": 0")
run_refused("puffrun: bad content: fx/WinFX.json: /template/components/0/fields/emission/bursts/0/count: expected an integer from 1 to 100000, found 0"
            --content-dir "${WORK}/burst-of-none")
broken_copy(no-such-controller levels/Level1.json "TolvarGames.Levels.DefaultLevelController" "No.Such")
run_refused("puffrun: bad content: levels/Level1.json: /fields/levelControllerType: unknown level controller type 'No.Such'"
            --content-dir "${WORK}/no-such-controller")

# Output files (--report, --record, --audio-capture, --screenshot): only a regular file or nothing,
# in a folder that is there and outside the data directory; checked before the run starts (these
# runs have no limit and would not end otherwise), leaving what the path names as it was.
set(out "${WORK}/out")
file(MAKE_DIRECTORY "${out}/folder" "${WORK}/data")
file(WRITE "${out}/kept.txt" "kept")
file(CREATE_LINK "${out}/kept.txt" "${out}/link" SYMBOLIC)
execute_process(COMMAND mkfifo "${out}/pipe")
file(WRITE "${WORK}/data/Save.dat" "saved")
# The screenshot needs the window; it is refused before one opens, and offscreen would do anyway.
set(ENV{SDL_VIDEODRIVER} offscreen)
foreach(option --report --record --audio-capture --screenshot)
  set(mode --headless)
  if(option STREQUAL "--screenshot")
    set(mode "")
  endif()
  foreach(case
      "${out}/link|names a symbolic link"
      "${out}/pipe|names a named pipe"
      "${WORK}/data/Save.dat|is inside the data directory"
      "${WORK}/data/new.out|is inside the data directory"
      "(empty)|needs a file name"
      "${out}/missing/file|there is no folder"
      "${out}/folder|names a folder")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 path)
    list(GET parts 1 expected)
    if(path STREQUAL "(empty)")
      set(path "")
    endif()
    # Run here rather than through run_puffrun, so that an empty path stays an argument.
    execute_process(COMMAND "${PUFFRUN}" ${mode} --log-level error --data-dir "${WORK}/data" ${option} "${path}"
                    RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 60)
    string(STRIP "${err}" line)
    string(FIND "${line}" "\n" newline)
    string(FIND "${line}" "${expected}" found)
    if(NOT code EQUAL 2 OR NOT newline EQUAL -1 OR NOT line MATCHES "^puffrun: cannot write the .*${option}"
       OR found EQUAL -1)
      message(FATAL_ERROR "${option} '${path}': exit ${code}, expected 2 and one line with '${expected}':\n${err}")
    endif()
  endforeach()
  file(READ "${out}/kept.txt" kept)
  file(READ "${WORK}/data/Save.dat" saved)
  execute_process(COMMAND test -p "${out}/pipe" RESULT_VARIABLE still_pipe)
  if(NOT IS_SYMLINK "${out}/link" OR NOT kept STREQUAL "kept" OR NOT still_pipe EQUAL 0
     OR NOT saved STREQUAL "saved" OR EXISTS "${WORK}/data/new.out" OR EXISTS "${out}/missing")
    message(FATAL_ERROR "${option} changed a path it was refused for")
  endif()
endforeach()
unset(ENV{SDL_VIDEODRIVER})
# Two outputs on one file.
run_refused("is the file --report writes too" --report "${WORK}/same.json" --record "${WORK}/same.json")
file(WRITE "${WORK}/old.json" "old")
run_puffrun(0 --headless --frames 1 --data-dir "${WORK}/data" --report "${WORK}/old.json")
file(READ "${WORK}/old.json" report)
string(JSON frames GET "${report}" frames)
