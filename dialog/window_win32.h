// The preset dialog as a Win32 window (window_win32.cpp), for dialog mode only.
#pragma once

#include <memory>
#include <string_view>

#include "dialog/description.h"
#include "dialog/window.h"

namespace dialog {

// The real preset dialog with the given caption; its controls exist from creation on. Under a
// Wine that has no X display to show it on, a window without a display, after one line on
// standard error saying why no dialog appeared.
std::unique_ptr<Window> CreateWin32DialogWindow(WindowEvents& events, std::u16string_view caption);

// The controls' identifiers (GetDlgCtrlID), by which another process tells them apart: row r's
// radio button and list are kRadioId + r and kComboId + r, EditN is kEditId + N.
inline constexpr int kRadioId = 1000;
inline constexpr int kComboId = 1100;
inline constexpr int kEditId = 1200;
inline constexpr int kLabel1Id = 1301;
inline constexpr int kLabelUId = 1302;
inline constexpr int kLabelMId = 1303;
inline constexpr int kPreviewId = 1400;

static_assert(kRadioId + kRowCount < kComboId && kComboId + kRowCount < kEditId &&
                  kEditId + kEditCount < kLabel1Id,
              "every row's controls have identifiers of their own");

}  // namespace dialog
