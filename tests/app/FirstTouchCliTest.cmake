# A new player's first gesture is the swipe the hand tutorial shows. That one drag must both take the
# tutorial away and start the run: a recording whose only input is one drag (down at frame 40, 30
# moves of 5 px, up) replayed for 3 s after the touch, and likewise a single tap, each must leave
# the runner well down the road.
# Expects PUFFRUN and WORK.
include(${CMAKE_CURRENT_LIST_DIR}/RunPuffrun.cmake)

# A one-frame recording of Level 1 gives the header (build, content, options, saved data).
run_puffrun(0 --headless --level Level1 --frames 1 --data-dir "${WORK}/data" --record "${WORK}/header.json")
file(READ "${WORK}/header.json" header)
string(FIND "${header}" "\"frames\": [" at)
string(SUBSTRING "${header}" 0 ${at} header)

# Writes a recording of `count` frames holding one gesture: down at `down`, `moves` moves of 5 px to
# the right, then up.
function(write_gesture file down moves count)
  set(x 540)
  set(frames "")
  math(EXPR last "${count} - 1")
  math(EXPR up "${down} + ${moves} + 1")
  foreach(frame RANGE ${last})
    set(pointer "")
    if(frame EQUAL down)
      set(pointer ",\"pointer\":[{\"finger\":1,\"kind\":\"down\",\"x\":${x}.0,\"y\":960.0}]")
    elseif(frame GREATER down AND frame LESS up)
      math(EXPR x "${x} + 5")
      set(pointer ",\"pointer\":[{\"finger\":1,\"kind\":\"move\",\"x\":${x}.0,\"y\":960.0}]")
    elseif(frame EQUAL up)
      set(pointer ",\"pointer\":[{\"finger\":1,\"kind\":\"up\",\"x\":${x}.0,\"y\":960.0}]")
    endif()
    set(screen "")
    if(frame EQUAL 0)
      set(screen ",\"screen\":[1080,1920]")
    endif()
    if(NOT frame EQUAL 0)
      string(APPEND frames ",\n")
    endif()
    string(APPEND frames "    {\"frame\":${frame}${pointer}${screen},\"seconds\":0.016666666666666666}")
  endforeach()
  file(WRITE "${file}" "${header}\"frames\": [\n${frames}\n  ]\n}\n")
endfunction()

foreach(gesture "swipe;30" "tap;0")
  list(GET gesture 0 name)
  list(GET gesture 1 moves)
  write_gesture("${WORK}/${name}.json" 40 ${moves} 220)
  run_puffrun(0 --headless --replay "${WORK}/${name}.json" --report "${WORK}/${name}-report.json"
              --log-level none)
  file(READ "${WORK}/${name}-report.json" report)
  expect_json_equal(report GamePlayingState state)
  string(JSON distance GET "${report}" player distance)
  message(STATUS "${name}: ${distance} m")
  if(distance LESS 5)
    message(FATAL_ERROR "one ${name} as the only input: the runner went ${distance} m in 3 s")
  endif()
endforeach()
