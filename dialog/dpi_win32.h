// The screen resolution a window stands on, and the frame around a client area at it.
#pragma once

#include <windows.h>

namespace dialog::detail {

// The DPI of the window's screen: GetDpiForWindow where the system has it (Windows 10 1607 on,
// not every Wine), else the one resolution of every screen, from the screen's DC.
int WindowDpi(HWND hwnd);

// The outer frame around a client area of the given size at the given DPI.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

}  // namespace dialog::detail
