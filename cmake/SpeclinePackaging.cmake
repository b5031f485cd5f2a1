# What a release holds, and how CPack packs it.
#
# Windows: one folder to unpack anywhere, with no installer and no registry: specline.exe, its
# guides in Japanese and English and the licence, as text files Notepad shows as they are (UTF-8
# with a byte order mark, CR LF). `cmake --build --preset windows --target package` makes
# specline-<version>-win64.zip (win32 for the 32-bit build).
#
# Linux: the usual tree under the install prefix: bin/specline and bin/specline-host, the dialog
# module in lib/specline (where the program looks for it), the README with its pictures and the
# licence in share/doc/specline. `cpack` makes specline-<version>-linux-<processor>.tar.gz of it.
include_guard(GLOBAL)

if(WIN32)
  set(guides ${CMAKE_BINARY_DIR}/guides)
  set(VERSION ${PROJECT_VERSION})
  foreach(guide お読みください.txt README.txt)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/${guide}.in ${guides}/${guide}
                   @ONLY NEWLINE_STYLE CRLF)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${guides}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${guides}/お読みください.txt ${guides}/README.txt ${guides}/LICENSE.txt
          DESTINATION ${SPECLINE_INSTALL_DOC_DIR})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(package_platform win64)
  else()
    set(package_platform win32)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${SPECLINE_INSTALL_DOC_DIR})
  # the README's pictures, at the same place relative to it
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${SPECLINE_INSTALL_DOC_DIR}/docs
          FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
  string(TOLOWER "linux-${CMAKE_SYSTEM_PROCESSOR}" package_platform)
  set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_PACKAGE_NAME specline)
set(CPACK_PACKAGE_VENDOR "the specline authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Special lines for a host CAD program")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME specline-${PROJECT_VERSION}-${package_platform})
# Unpacked, the archive is one folder of that name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
