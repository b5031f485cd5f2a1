# Import libraries with delayed loading for the system DLLs of windows (USER32, GDI32, IMM32).
# A function of such a DLL is bound when it is first called, and the DLL loaded then, so a batch
# run, which shows no window, starts without them. The one static .exe stays as it is.
#
# specline_delay_import_library(<dll>) makes the target delay_<dll> from cmake/delayload/<dll>.def,
# which lists the functions called, with their 32-bit stdcall decoration (Name@bytes). For x86-64
# the decoration is stripped; a 32-bit x86 build would pass the names as they are, with dlltool's
# --kill-at so that the DLL is asked for the plain names. A function called for the first time
# must be added to the .def, or the link fails naming it.
include_guard(GLOBAL)

# CMake finds the toolchain's dlltool beside its compiler.
if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "no dlltool for the delay-loaded import libraries (mingw-w64's binutils)")
endif()

function(specline_delay_import_library dll)
  if(TARGET delay_${dll})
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
    set(kill_at)
  else()
    set(kill_at --kill-at)
  endif()
  # Written only when it changes, so that the library is not made again on every configure.
  set(old)
  if(EXISTS ${def})
    file(READ ${def} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${def} "${text}")
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll}.dll ${kill_at}
            --output-delaylib ${lib}
    DEPENDS ${def}
    COMMENT "Delay-loaded import library for ${dll}.dll")
  add_custom_target(delay_${dll}_lib DEPENDS ${lib})
  add_library(delay_${dll} STATIC IMPORTED GLOBAL)
  set_target_properties(delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(delay_${dll} delay_${dll}_lib)
endfunction()
