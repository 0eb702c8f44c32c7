# `puffrun --validate`: the shipped content is clean (exit 0 and the summary), and each broken copy
# (the shipped content with the files of one folder of tests/data/validate laid over it) ends with
# exit 2 and exactly its one problem line on stdout.
# Called by CTest with -DPUFFRUN=<exe> -DWORK=<scratch dir> -DCONTENT=<content dir> -DBROKEN=<tests/data/validate>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(validate expected_code content)
  execute_process(COMMAND "${PUFFRUN}" --validate --log-level error --content-dir "${content}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "--validate on ${content}: exit ${code}, expected ${expected_code}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

validate(0 "${CONTENT}")
if(NOT last_out MATCHES "^content is valid: [0-9]+ files \\([0-9]+ scenes, [0-9]+ templates, [0-9]+ data assets\\), [1-9][0-9]* levels with [1-9][0-9]* road joints, [1-9][0-9]* trigger handlers\n$")
  message(FATAL_ERROR "--validate on the shipped content printed:\n${last_out}")
endif()

# case | the one line expected
set(cases
  "disconnected|levels/Broken.json: /template/children/1: the road part 'Road1' starts 0.500 m away from the end of 'Road0' (at most 0.010 m)"
  "turned|levels/Broken.json: /template/children/1: the road part 'End' starts turned 5.0 degrees from the end of 'Road0' (at most 1.0 degree)"
  "no-level-end|levels/Broken.json: /template/children/1: the level ends in the road part 'Road1', which is no level-end run (it carries no TolvarGames.GamePlay.Road.PlayerLevelEndMovementController)"
  "unknown-template|levels/Broken.json: /template/children/2/children/0/template: broken reference: no content file \"collectables/NoSuchItem.json\""
  "trigger-without-collider|levels/Broken.json: /template/children/2/children/0: 'TolvarGames.GamePlay.Collectables.Collectable' handles triggers, but its object 'Solid' has no collider with isTrigger set"
  "unknown-layer|levels/Broken.json: /template/children/2/layer: unknown layer \"Ghosts\""
  "unknown-controller|levels/Broken.json: /fields/levelControllerType: unknown level controller type 'TolvarGames.Levels.NoSuchController'"
  "unnamed-layer|levels/Broken.json: /template/children/2: the collider or body of 'Wall' is on layer 20, which project.json does not name (physics.json's layer pairs know only named layers)"
  "unknown-layer-pair|physics.json: /fields/ignoredLayerPairs/0/1: unknown layer 'Ghosts' (layers come from project.json)")
foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} case)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 expected)
  set(copy "${WORK}/${case}")
  file(COPY "${CONTENT}/" DESTINATION "${copy}")
  # COPY_FILE replaces each shipped file; file(COPY) would skip one whose time stamp matches, as
  # every file's does in a fresh checkout.
  file(GLOB_RECURSE overlay RELATIVE "${BROKEN}/${case}" "${BROKEN}/${case}/*")
  foreach(file IN LISTS overlay)
    get_filename_component(folder "${copy}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${BROKEN}/${case}/${file}" "${copy}/${file}")
  endforeach()
  validate(2 "${copy}")
  if(NOT last_out STREQUAL "${expected}\n")
    message(FATAL_ERROR "--validate, ${case}: expected the one line\n${expected}\ngot:\n${last_out}")
  endif()
endforeach()

# A folder with nothing to check is no valid content.
file(MAKE_DIRECTORY "${WORK}/empty")
validate(2 "${WORK}/empty")
if(NOT last_out STREQUAL "${WORK}/empty: the content folder holds no content files (.json)\n")
  message(FATAL_ERROR "--validate on an empty folder printed:\n${last_out}")
endif()
