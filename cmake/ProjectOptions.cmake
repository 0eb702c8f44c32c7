# Compiler settings shared by every PuffRun target.
add_library(puffrun_options INTERFACE)
target_compile_options(puffrun_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(puffrun_options INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
# g++ 12 pairs up floats that a coroutine updates together in a loop (straight-line vectorising)
# and loses them at the coroutine's next suspension: release builds eased joint limits from
# garbage. RoutineTest.LocalsUpdatedTogetherSurviveEveryWait fails without this.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(puffrun_options INTERFACE -fno-tree-slp-vectorize)
endif()
# A batched build (the test presets) compiles several .cpp files as one, each included into a
# generated file. g++ then takes a .cpp's anonymous namespace for a header's and warns about every
# class that uses a type from it (or derives from one, as gtest's TEST_F classes do), although the
# class is still seen by that one translation unit only.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(puffrun_options INTERFACE -Wno-subobject-linkage)
  # With that much inlined together, optimised g++ 12 takes `"text" + std::move(name)` for an
  # overlapping copy of 2^63 bytes (-Wrestrict; a known false alarm, fixed in g++ 13).
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(puffrun_options INTERFACE -Wno-restrict)
  endif()
endif()
if(PUFFRUN_SANITIZE)
  target_compile_options(puffrun_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(puffrun_options INTERFACE -fsanitize=address,undefined)
  # Every test is a process of its own, and a position-independent executable of this build carries
  # millions of relocations that each start applies: fixed addresses start a test in half the time
  # and make the executables a quarter smaller. What ships stays position independent.
  target_compile_options(puffrun_options INTERFACE -fno-pie)
  target_link_options(puffrun_options INTERFACE -no-pie)
endif()
# The fuzz build instruments every library for libFuzzer's coverage; only the targets in fuzz/
# link the fuzzer's own main.
if(PUFFRUN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PUFFRUN_FUZZ needs clang (use the fuzz preset)")
  endif()
  # clang 14 cannot emit the function-type check next to the fuzzer's coverage in some files
  # ("Cannot represent a difference across sections"), so that one check is left out. typeid of a
  # dereferenced polymorphic pointer, which clang warns about, is how the code asks for a dynamic type.
  target_compile_options(puffrun_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                         -Wno-potentially-evaluated-expression)
  target_link_options(puffrun_options INTERFACE -fsanitize=address,undefined -fno-sanitize=function)
endif()

# puffrun_library(NAME folder DEPS ...) builds every .cpp below the folder into one library.
function(puffrun_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC puffrun_options ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
