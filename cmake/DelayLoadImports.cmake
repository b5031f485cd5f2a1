# Import libraries with delayed loading for the system DLLs of windows (USER32, GDI32, IMM32).
# A function of such a DLL is bound when it is first called, and the DLL loaded then, so a batch
# run, which shows no window, starts without them. The one static .exe stays as it is.
#
# specline_delay_import_library(<dll>) makes the target specline_delay_<dll> from cmake/delayload/<dll>.def,
# which lists the functions called, with their 32-bit stdcall decoration (Name@bytes). For x86-64
# the decoration is stripped and dlltool makes the library; for 32-bit x86 the decorated names are
# the symbols of stubs of our own (below), which ask the DLL for the plain names. A function called
# for the first time must be added to the .def, or the link fails naming it.
include_guard(GLOBAL)

# CMake finds the toolchain's dlltool beside its compiler.
if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "no dlltool for the delay-loaded import libraries (mingw-w64's binutils)")
endif()

# Writes the file only when its content changes, so that what is made from it is not made again on
# every configure.
function(write_if_changed file content)
  set(old)
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
endfunction()

# 32-bit x86: GNU ld 2.40 links dlltool's delay-load libraries for i386 with the functions' slots
# zeroed, so the first call jumps to address 0. The same work is done here by stubs of our own: for
# each function its slot __imp__Name@N (what the program's calls go through) starts out pointing
# at a stub that has platform/delayed_import_win32.cpp load the DLL and find the function, stores
# it in the slot and jumps to it with the caller's arguments untouched on the stack.
function(specline_delay_import_stubs dll text)
  if(NOT TARGET specline_delayed_import)
    add_library(specline_delayed_import STATIC
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform/delayed_import_win32.cpp)
  endif()
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_]*@[0-9]+" functions "\n${text}")
  set(stubs "")
  foreach(function IN LISTS functions)
    string(STRIP "${function}" function)
    string(REGEX REPLACE "@[0-9]+$" "" name "${function}")
    string(APPEND stubs
      "  .section .rdata,\"dr\"\n"
      "L_name_${name}: .asciz \"${name}\"\n"
      "  .data\n  .balign 4\n  .globl __imp__${function}\n"
      "__imp__${function}: .long L_bind_${name}\n"
      "  .text\n  .globl _${function}\n"
      "_${function}: jmp *__imp__${function}\n"
      "L_bind_${name}:\n"
      "  pushl $L_name_${name}\n  pushl $__imp__${function}\n  jmp L_bind\n")
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/delayload/${dll}_delayed.cpp)
  string(CONCAT content "// Written by cmake/DelayLoadImports.cmake from cmake/delayload/${dll}.def.\n"
              "asm(R\"(\n"
              "  .section .rdata,\"dr\"\nL_dll: .asciz \"${dll}.dll\"\n"
              "${stubs}"
              "  .text\n"
              "L_bind:\n"
              "  pushl $L_dll\n"
              "  call _specline_bind_delayed_import\n"
              "  addl $12, %esp\n"
              "  jmp *%eax\n"
              ")\");\n")
  write_if_changed(${source} "${content}")
  add_library(specline_delay_${dll} STATIC ${source})
  target_link_libraries(specline_delay_${dll} PUBLIC specline_delayed_import)
endfunction()

function(specline_delay_import_library dll)
  if(TARGET specline_delay_${dll})
    return()
  endif()
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/delayload/${dll}.def)
  set(def ${CMAKE_BINARY_DIR}/delayload/${dll}.def)
  set(lib ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
  # Reconfigure when the list changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
  endif()
  write_if_changed(${def} "${text}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll}.dll --output-delaylib ${lib}
      DEPENDS ${def}
      COMMENT "Delay-loaded import library for ${dll}.dll")
    add_custom_target(specline_delay_${dll}_lib DEPENDS ${lib})
    add_library(specline_delay_${dll} STATIC IMPORTED GLOBAL)
    set_target_properties(specline_delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib})
    add_dependencies(specline_delay_${dll} specline_delay_${dll}_lib)
  else()
    specline_delay_import_stubs(${dll} "${text}")
  endif()
endfunction()
