# Toolchain for the WebAssembly build (the `web` preset): Debian's emscripten, whose own CMake
# platform file does the work. Found through em-config so that another install location works too.
find_program(PUFFRUN_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${PUFFRUN_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE PUFFRUN_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${PUFFRUN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
