# 32-bit Windows (x86): the `windows-x86` preset, for users on 32-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(triple i686-w64-mingw32)
# Doubles computed in SSE2 registers, as on x86-64, not in the x87 unit's 80-bit ones: the same
# request then gets the same reply, to the last digit, from the 32-bit and the 64-bit program.
# (Every processor that runs a Windows still in use has SSE2.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
