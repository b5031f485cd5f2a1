# How every specline target is compiled, as one INTERFACE target: specline::compile_options, with
# the language standard, the warnings and the options the top-level CMakeLists.txt declares
# (SPECLINE_WERROR, SPECLINE_SANITIZE, SPECLINE_FUZZ). specline_link_compile_options() links it to
# specline's own targets, one by one, once they are all defined.
include_guard(GLOBAL)

# The folder above this one: includes name their unit from there ("exchange/JwwGaibu.h").
get_filename_component(SPECLINE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_library(specline_compile_options INTERFACE)
add_library(specline::compile_options ALIAS specline_compile_options)
target_compile_features(specline_compile_options INTERFACE cxx_std_20)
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
if(SPECLINE_SANITIZE)
  list(JOIN SPECLINE_SANITIZE "," sanitizers)
  # A finding stops the program (a test then fails), and its stack trace has every frame.
  target_compile_options(specline_compile_options INTERFACE
    -fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(specline_compile_options INTERFACE -fsanitize=${sanitizers})
endif()
if(SPECLINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SPECLINE_FUZZ needs clang (libFuzzer): configure with "
                        "CMAKE_C_COMPILER=clang CMAKE_CXX_COMPILER=clang++, as fuzz/run.sh does")
  endif()
  # coverage for libFuzzer; the fuzzers themselves link its runtime (fuzz/CMakeLists.txt)
  target_compile_options(specline_compile_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(WIN32)
  target_compile_definitions(specline_compile_options INTERFACE
                             UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
endif()

# specline_link_compile_options(<folder>): links specline::compile_options to every target
# compiled in <folder> and in the folders added below it, as far as they hold specline's sources,
# and builds them as standard C++ without GNU extensions. The top-level CMakeLists.txt calls it
# last, so a target needs no line of its own for it, and a folder from elsewhere (the system's
# GoogleTest sources) gets none of it. A static library passes only the link options on (the
# sanitizers' runtime), so a project that links specline's libraries keeps its own warnings.
function(specline_link_compile_options folder)
  get_property(source DIRECTORY ${folder} PROPERTY SOURCE_DIR)
  cmake_path(IS_PREFIX SPECLINE_SOURCE_ROOT "${source}" NORMALIZE ours)
  if(NOT ours)
    return()
  endif()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE specline::compile_options)
      set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    specline_link_compile_options(${subfolder})
  endforeach()
endfunction()
