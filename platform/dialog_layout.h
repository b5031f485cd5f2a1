// The preset dialog's layout in pixels, shared by every window layer that draws it, and the
// numbers in its controls' names. The window is not scaled with the screen's resolution.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kClientWidth = 331;
inline constexpr int kClientHeight = 366;
inline constexpr int kPanel2Height = 41;  // the button panel at the bottom
inline constexpr int kPanel1Height = kClientHeight - kPanel2Height;

// Light green background.
inline constexpr unsigned char kDialogRed = 192, kDialogGreen = 220, kDialogBlue = 192;

inline constexpr int kDialogFontPixels = 13;
inline constexpr const wchar_t* kDialogFontWin32 = L"Tahoma";
// FLTK's name of the nearest font that has Japanese glyphs (the leading blank: regular style).
inline constexpr const char* kDialogFontFltk = " Noto Sans CJK JP";

// Buttons in Panel2, relative to the panel.
inline constexpr int kButtonTop = 4, kButtonHeight = 35;
inline constexpr int kOkLeft = 4, kOkWidth = 85;
inline constexpr int kCancelLeft = 100, kCancelWidth = 130;

// Controls in Panel1.
inline constexpr int kLabel1Left = 168, kLabelULeft = 260;
inline constexpr int kLabelWidth = 90, kLabelHeight = 16;
inline constexpr int kRadioLeft = 8, kRadioWidth = 25, kRadioHeight = 17;
inline constexpr int kComboLeft = 32, kComboWidth = 121;
inline constexpr int kPitchLeft = 160, kWidthLeft = 224, kEditWidth = 57;
inline constexpr int kControlHeight = 21;
inline constexpr int kEditMaxChars = 8;

// Top of row 1..12.
constexpr int RowTop(int row) { return 16 + 24 * (row - 1); }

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

}  // namespace platform
