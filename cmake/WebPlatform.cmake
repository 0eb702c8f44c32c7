# What the WebAssembly build links in place of the desktop's system libraries. The header-only
# libraries are Debian's own headers, seen through build/web-deps/include (which holds only them:
# the rest of /usr/include belongs to the host's C library); Bullet, libogg and libvorbis are Debian's
# source compiled to wasm; all are put there by scripts/install-web-toolchain.
set(PUFFRUN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries compiled for the web build")
if(NOT EXISTS "${PUFFRUN_WEB_DEPS}/bullet/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No Bullet for wasm in ${PUFFRUN_WEB_DEPS}: run scripts/install-web-toolchain")
endif()
if(NOT EXISTS "${PUFFRUN_WEB_DEPS}/vorbis/lib/libvorbisfile.a")
  message(FATAL_ERROR "No libvorbis for wasm in ${PUFFRUN_WEB_DEPS}: run scripts/install-web-toolchain")
endif()

foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${PUFFRUN_WEB_DEPS}/include")
endforeach()
# Code is compiled for size (-Os) except in the libraries whose PUFFRUN_WEB_FAST property is set
# (web/CMakeLists.txt), compiled at -O3. (emcc keeps the -Os of "-Os -O3", so one level is given per
# target.) glm's functions are inlined into their callers at either level: left as calls in the code
# compiled for size, vector and matrix operators made the frame 1.7 times slower.
add_compile_options("$<IF:$<BOOL:$<TARGET_PROPERTY:PUFFRUN_WEB_FAST>>,-O3,-Os>")
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_INLINE)
# Threads: the web build runs on the page's main thread alone (threads in the browser need
# cross-origin isolation headers that a plain web server does not send).
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(puffrun_web_bullet INTERFACE)
target_include_directories(puffrun_web_bullet SYSTEM INTERFACE "${PUFFRUN_WEB_DEPS}/bullet/include/bullet")
target_link_libraries(puffrun_web_bullet INTERFACE
  "${PUFFRUN_WEB_DEPS}/bullet/lib/libBulletDynamics.a"
  "${PUFFRUN_WEB_DEPS}/bullet/lib/libBulletCollision.a"
  "${PUFFRUN_WEB_DEPS}/bullet/lib/libLinearMath.a")

add_library(puffrun_web_vorbis INTERFACE)
target_include_directories(puffrun_web_vorbis SYSTEM INTERFACE "${PUFFRUN_WEB_DEPS}/vorbis/include")
target_link_libraries(puffrun_web_vorbis INTERFACE
  "${PUFFRUN_WEB_DEPS}/vorbis/lib/libvorbisfile.a"
  "${PUFFRUN_WEB_DEPS}/vorbis/lib/libvorbis.a"
  "${PUFFRUN_WEB_DEPS}/vorbis/lib/libogg.a")

# C++ exceptions are part of the engine's error handling (bad content, failed routines).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Clang notes that its older coroutine names will go (engine/core/Coroutine.h maps them while this
# libc++ has no other), warns on typeid(*pointer), which the engine uses on purpose, on the $0
# argument names of JavaScript written inline (EM_ASM), and on lambda captures that only one branch
# of an `if constexpr` uses.
target_compile_options(puffrun_options INTERFACE -Wno-deprecated-experimental-coroutine
                       -Wno-potentially-evaluated-expression -Wno-dollar-in-identifier-extension
                       -Wno-unused-lambda-capture)
