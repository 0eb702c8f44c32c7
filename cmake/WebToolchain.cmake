# Toolchain for the WebAssembly build (the `web` preset): Debian's emscripten, whose own CMake
# platform file does the work. Found through em-config so that another install location works too.
find_program(PUFFRUN_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${PUFFRUN_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE PUFFRUN_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${PUFFRUN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# The browser's own exception handling (WebAssembly exceptions: Chrome 95, Firefox 100, Safari
# 15.2) in place of emscripten's JavaScript one: a smaller wasm without invoke wrappers around
# every call that may throw. The code stays at -O3: -Oz with link-time optimisation made the wasm
# 3.86 MB (0.86 MB gzipped) but the game's own frame 2.6 times slower under node. Forced, so that
# a build folder configured before keeps up with these.
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG -fwasm-exceptions" CACHE STRING "Release compiler flags of the web build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O3 -fwasm-exceptions" CACHE STRING "Release linker flags of the web build" FORCE)
