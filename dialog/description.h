// The preset dialog's layout in pixels at 96 DPI, shared by every window layer that draws it, and
// the numbers in its controls' names. A window layer scales every number (and the fonts) by the
// screen's DPI / 96.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pixel numbers are kept in dialog_layout.json, which the real-window tests read too; the
// build declares them in dialog_layout_values.h, typed as the file groups them: the client area
// (kPanel2Height: the button panel at the bottom), the light green background (kDialogRed,
// kDialogGreen, kDialogBlue), the buttons in Panel2 relative to the panel, the controls in Panel1
// and the rows they stand in (kRow1Top, kRowPitch), the preview panel right of the rows
// (kPreview*; its notes are lines of kPreviewNotePixels-high text, kPreviewNoteLine apart, at
// the panel's bottom).
#include "dialog_layout_values.h"

namespace platform {

inline constexpr int kPanel1Height = kClientHeight - kPanel2Height;

inline constexpr const wchar_t* kDialogFontWin32 = L"Tahoma";
// FLTK's name of the nearest font that has Japanese glyphs (the leading blank: regular style).
inline constexpr const char* kDialogFontFltk = " Noto Sans CJK JP";

// Top of row 1..12.
constexpr int RowTop(int row) {
  return kRow1Top + kRowPitch * (row - 1);
}

// "RadioButton12" -> 12: the number after prefix when it lies in 1..last and is written plainly
// (no sign, no leading zero); 0 for any other name.
constexpr int32_t ControlNumber(std::u16string_view name, std::u16string_view prefix,
                                int32_t last) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  std::u16string_view digits = name.substr(prefix.size());
  if (digits.size() > 2 || digits.front() == u'0') return 0;
  int32_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value <= last ? value : 0;
}

// 12, u"RadioButton" -> "RadioButton12": the name of a row's control, as ControlNumber reads it.
inline std::u16string ControlName(std::u16string_view prefix, int32_t number) {
  std::u16string name(prefix);
  for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

}  // namespace platform
