// The preset dialog as a Win32 window (window_win32.cpp), for dialog mode only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/window.h"

namespace platform {

// The real preset dialog with the given caption; its controls exist from creation on. Under a
// Wine that has no X display to show it on, a window without a display, after one line on
// standard error saying why no dialog appeared.
std::unique_ptr<Window> CreateWin32DialogWindow(WindowEvents& events, std::u16string_view caption);

}  // namespace platform
