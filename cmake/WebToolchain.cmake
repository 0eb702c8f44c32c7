# Toolchain for the WebAssembly build (the `web` preset): Debian's emscripten, whose own CMake
# platform file does the work. Found through em-config so that another install location works too.
find_program(PUFFRUN_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${PUFFRUN_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE PUFFRUN_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${PUFFRUN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# The browser's own exception handling (WebAssembly exceptions: Chrome 95, Firefox 100, Safari
# 15.2) in place of emscripten's JavaScript one: a smaller wasm without invoke wrappers around
# every call that may throw. The optimisation level is set per library (cmake/WebPlatform.cmake:
# -O3 for those the frame runs, -Os for the rest), and the linked module is shrunk by binaryen's -Oz
# passes. Forced, so that a build folder configured before keeps up with these.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG -fwasm-exceptions" CACHE STRING "Release compiler flags of the web build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -fwasm-exceptions" CACHE STRING "Release linker flags of the web build" FORCE)
