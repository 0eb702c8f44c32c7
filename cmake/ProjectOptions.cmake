# Compiler settings shared by every PuffRun target.
add_library(puffrun_options INTERFACE)
target_compile_options(puffrun_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(puffrun_options INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
# g++ 12 pairs up floats that a coroutine updates together in a loop (straight-line vectorising)
# and loses them at the coroutine's next suspension: release builds eased joint limits from
# garbage. RoutineTest.LocalsUpdatedTogetherSurviveEveryWait fails without this.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(puffrun_options INTERFACE -fno-tree-slp-vectorize)
  # g++ 12 at -O3 reports overlapping copies inside std::string assignments that cannot overlap
  # (GCC bug 105329); release builds of the currency panel stopped on it.
  target_compile_options(puffrun_options INTERFACE -Wno-restrict)
endif()
if(PUFFRUN_SANITIZE)
  target_compile_options(puffrun_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(puffrun_options INTERFACE -fsanitize=address,undefined)
endif()

# puffrun_library(NAME folder DEPS ...) builds every .cpp below the folder into one library.
function(puffrun_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC puffrun_options ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
