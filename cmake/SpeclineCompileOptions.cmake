# The compiler settings every specline target is built with, as one INTERFACE target that the
# program's own build and the fuzzers' separate build (fuzz/CMakeLists.txt) both link:
# specline::compile_options. Including this file twice is harmless.
include_guard(GLOBAL)

# The folder above this one: includes name their unit from there ("exchange/JwwGaibu.h").
get_filename_component(SPECLINE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

option(SPECLINE_WERROR "Treat compiler warnings as errors" OFF)

add_library(specline_compile_options INTERFACE)
add_library(specline::compile_options ALIAS specline_compile_options)
target_compile_options(specline_compile_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  # results must not depend on whether the compiler fuses a*b+c
  -ffp-contract=off)
# GCC 12 warns about an overlapping memcpy inside libstdc++'s own string operator+ when it inlines
# it at -O2 (GCC bug 105329), a false alarm in code that is not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(specline_compile_options INTERFACE -Wno-restrict)
endif()
if(SPECLINE_WERROR)
  target_compile_options(specline_compile_options INTERFACE -Werror)
endif()
if(WIN32)
  target_compile_definitions(specline_compile_options INTERFACE
                             UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
