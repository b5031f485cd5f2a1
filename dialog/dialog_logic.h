// The preset dialog's logic, shared by every window layer: what the rows show when the window
// appears, and what OK stores. Controls are found by their names (description.h: "RadioButton3",
// "ComboBox3", "Edit5", "Edit6" for row 3); a control that cannot be found is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialog/description.h"
#include "dialog/window.h"
#include "generator/SpecialLine.h"

// "(図寸mm)" when the host declared paper-size lengths, "(実寸mm)" otherwise.
std::u16string_view UnitLabelText(bool zusun);

// Fills each row from the presets: the radio button of `no` checked (none when `no` is outside
// 1..kPresetCount), the list with the fifteen patterns and `ltyp` selected (none when outside
// 0..14), the pitch and width as number text.
void FillPresetRows(dialog::Window& window, const TPresets& presets);

// What the dialog shows at start: the unit label, then the rows.
void ShowPresetDialog(dialog::Window& window, const TPresets& presets, bool zusun);

// What OK makes of a pitch or width entry: its number when that is greater than 0, else 1.
double PresetNumberFromText(std::u16string_view text);

// The row the preview shows: the row (1..kPresetCount) whose radio button, list or edit has the
// keyboard focus; else the row whose radio button is checked; 0 when there is neither.
int32_t CurrentPresetRow(dialog::Window& window);

// The row whose radio button is checked, 0 when none is.
int32_t CheckedPresetRow(dialog::Window& window);

// The chooser draws the checked row, and what the user moves to is what they mean to draw: the
// row holding the keyboard focus (if any) gets the check. Returns the checked row afterwards.
int32_t CheckFocusedPresetRow(dialog::Window& window);

// The list's selection (-1 for none or a missing list) and the two entries of a row, as shown.
struct PresetRowInput {
  int32_t ltyp = -1;
  std::u16string pitchText;
  std::u16string widthText;
};
PresetRowInput ReadPresetRow(dialog::Window& window, int32_t row);

// OK: the checked row becomes `no` (kept when none is checked); each list's selection becomes
// `ltyp` (-1 for none); a pitch or width that does not read as a number greater than 0 becomes 1.
void StorePresetRows(dialog::Window& window, TPresets& presets);
