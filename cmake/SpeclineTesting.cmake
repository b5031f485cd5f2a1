# GoogleTest: the system package on Linux; for the mingw-w64 cross build the sources that
# Debian ships in /usr/src/googletest are compiled with the cross compiler.
if(NOT SPECLINE_TESTS)
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Our warnings are not for its sources, but its headers must mean the same in the library as in
  # the tests (some declarations depend on the standard, char8_t's printers for one).
  set_target_properties(gtest gtest_main PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
                                                    CXX_EXTENSIONS OFF)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# specline_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                    [CTEST_FILTER <gtest filter>])
#
# Natively every test case becomes its own CTest test. A Windows test executable runs under
# Wine (through CMAKE_CROSSCOMPILING_EMULATOR) and is registered as one CTest test, since each
# Wine start costs about a second; it writes a report of its own cases to
# <build>/gtest-reports/<name>.xml, from which test.sh counts them, skipped cases included.
# CTEST_FILTER leaves cases out of the native registration (test.sh runs those itself).
# Every test executable gets the shared scratch folders and file bytes of tests/common.
function(specline_add_gtest name)
  cmake_parse_arguments(ARG "" "CTEST_FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} specline::test_common GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SPECLINE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # Wine shows the Linux root as drive Z:, and GoogleTest on Windows wants a Windows path.
    set_tests_properties(${name} PROPERTIES
      LABELS "windows;${ARG_LABELS}"
      ENVIRONMENT "GTEST_OUTPUT=xml:Z:${CMAKE_BINARY_DIR}/gtest-reports/${name}.xml")
  else()
    set(filter)
    if(ARG_CTEST_FILTER)
      set(filter TEST_FILTER "${ARG_CTEST_FILTER}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_LIST ${name}_TESTS ${filter})
    # gtest_discover_tests of CMake 3.25 splits a list-valued property, so the labels are set by
    # a script of our own that CTest runs after the discovery.
    set(labels linux ${ARG_LABELS})
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_script} "foreach(test IN LISTS ${name}_TESTS)\n"
               "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
               "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  endif()
endfunction()
