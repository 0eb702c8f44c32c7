# Writes BuildId.cpp with this build's id: the git commit of the source (and "-dirty" when it has
# changes), the build type and the compiler. Runs on every build; the file is only replaced when
# the id changed, so an unchanged id rebuilds nothing.
# Expects SOURCE_DIR, OUTPUT, BUILD_TYPE and COMPILER.
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE described RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND described)
    set(commit "${described}")
  endif()
endif()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE "unspecified")
endif()
set(id "${commit} ${BUILD_TYPE} ${COMPILER}")
string(REPLACE "\\" "\\\\" id "${id}")
string(REPLACE "\"" "\\\"" id "${id}")
set(text "// Written by app/WriteBuildId.cmake at build time.\n#include \"app/BuildId.h\"\n\nnamespace puffrun {\n\nconst char* BuildId() {\n    return \"${id}\";\n}\n\n}  // namespace puffrun\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
