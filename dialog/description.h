// The preset dialog, described once for its logic and for every window layer that draws it: the
// rows and the names of their controls, the captions, the layout in pixels at 96 DPI and the
// preview's look. A window layer scales every pixel number (and the fonts) by the screen's
// DPI / 96.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/SpecialLine.h"
#include "generator/pattern_table.h"

namespace dialog {

struct Rgb {
  unsigned char red, green, blue;
};

}  // namespace dialog

// The numbers, colours and control names are kept in dialog_layout.json, which the scripts read
// too (through the description the build writes); the build declares them in
// dialog_layout_values.h, typed as the file groups them:
//   - the client area, Panel1 with the rows above Panel2 with the buttons, and its light green
//     kDialogColour; the buttons in Panel2, relative to the panel; the controls in Panel1 and the
//     rows they stand in (kRow1Top, kRowPitch);
//   - the preview panel right of the rows (kPreviewLeft ... kPreviewHeight) and its look: a
//     kPreviewFieldColour field in a kPreviewBorderColour frame, the drawing kPreviewMargin inside
//     it with the sample path in kPreviewGuideColour and the pattern in kPreviewLineColour (both
//     kPreviewLineWidth wide), and at the bottom the notes in kPreviewNoteColour: lines of
//     kPreviewNotePixels-high text, kPreviewNoteLine apart, kPreviewNoteMargin from the sides and
//     kPreviewNoteBottom above the bottom edge;
//   - the names the controls are found by: kRadioButtonName, kComboBoxName and kEditName followed
//     by a number, kLabel1Name, kLabelUName, kLabelMName, kPreviewName.
#include "dialog_layout_values.h"

namespace dialog {

// One row per preset: row i shows preset i.
inline constexpr int32_t kRowCount = kPresetCount;
// Two edits a row: the pitch and the width.
inline constexpr int32_t kEditCount = 2 * kRowCount;

// The edits of a row (EditN, N from 1 to kEditCount), and the row of an edit.
constexpr int32_t PitchEdit(int32_t row) {
  return 2 * row - 1;
}
constexpr int32_t WidthEdit(int32_t row) {
  return 2 * row;
}
constexpr int32_t RowOfEdit(int32_t edit) {
  return (edit + 1) / 2;
}

static_assert(kPanel1Height + kPanel2Height == kClientHeight,
              "the rows' panel and the buttons' panel share the client area");

// Top of row 1..kRowCount.
constexpr int RowTop(int row) {
  return kRow1Top + kRowPitch * (row - 1);
}

static_assert(RowTop(kRowCount) + kControlHeight <= kPanel1Height - kLabelHeight,
              "the rows stand above the message line: more presets need a taller client area in "
              "dialog_layout.json");

inline constexpr const wchar_t* kDialogFontWin32 = L"Tahoma";
// FLTK's name of the nearest font that has Japanese glyphs (the leading blank: regular style).
inline constexpr const char* kDialogFontFltk = " Noto Sans CJK JP";

// The fixed captions: the heading above the two number columns, every radio button's (one
// ideographic space), the buttons' with their mnemonics, and the unit label's.
inline constexpr std::u16string_view kLabel1Caption = u"ピッチ　 　幅　";
inline constexpr std::u16string_view kRadioCaption = u"\u3000";
inline constexpr std::u16string_view kOkCaption = u"ＯＫ (&Y)";
inline constexpr std::u16string_view kCancelCaption = u"キャンセル (&N)";
inline constexpr std::u16string_view kUnitCaptionActual = u"(実寸mm)";
inline constexpr std::u16string_view kUnitCaptionPaper = u"(図寸mm)";  // the host's Zusun

// The captions of every row's pattern list, in the order of their index in ltyp (from the
// pattern table).
inline constexpr std::array<std::u16string_view, kPatternCount> kPatternCaptions = [] {
  std::array<std::u16string_view, kPatternCount> captions{};
  for (size_t i = 0; i < captions.size(); ++i) captions[i] = kPatternTable[i + 1].caption;
  return captions;
}();

// "RadioButton3" -> 3: the number after prefix when it lies in 1..last and is written plainly
// (no sign, no leading zero); 0 for any other name.
constexpr int32_t ControlNumber(std::u16string_view name, std::u16string_view prefix,
                                int32_t last) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::u16string_view digits = name.substr(prefix.size());
  if (digits.front() == u'0') return 0;
  int32_t value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
    if (value > last) return 0;
  }
  return value;
}

// u"RadioButton", 3 -> "RadioButton3": the name of a row's control, as ControlNumber reads it.
inline std::u16string ControlName(std::u16string_view prefix, int32_t number) {
  std::u16string name(prefix);
  for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

// The names of a row's controls, and back: 0 for a name that is not one of them.
inline std::u16string RadioButtonName(int32_t row) {
  return ControlName(kRadioButtonName, row);
}
inline std::u16string ComboBoxName(int32_t row) {
  return ControlName(kComboBoxName, row);
}
inline std::u16string EditName(int32_t edit) {
  return ControlName(kEditName, edit);
}
constexpr int32_t RadioButtonRow(std::u16string_view name) {
  return ControlNumber(name, kRadioButtonName, kRowCount);
}
constexpr int32_t ComboBoxRow(std::u16string_view name) {
  return ControlNumber(name, kComboBoxName, kRowCount);
}
constexpr int32_t EditNumber(std::u16string_view name) {
  return ControlNumber(name, kEditName, kEditCount);
}

// The row of a name of any of a row's controls, 0 for any other name.
constexpr int32_t RowOfControl(std::u16string_view name) {
  if (const int32_t row = RadioButtonRow(name)) return row;
  if (const int32_t row = ComboBoxRow(name)) return row;
  if (const int32_t edit = EditNumber(name)) return RowOfEdit(edit);
  return 0;
}

}  // namespace dialog
