/*
 * Moves preset values between TPresets and the dialog's controls, finding each control by a name
 * built from its row number. Rows run from 1 to kRowCount and index the presets' arrays directly,
 * so element 0 is never read or written here. ShowPresetDialog fills the controls when the window
 * appears and StorePresetRows copies them back on OK. While the window is open, CurrentPresetRow,
 * CheckFocusedPresetRow and ReadPresetRow serve the preview and the chooser.
 */
#include "dialog/dialog_logic.h"

#include <cstddef>
#include <string>

#include "support/MyFunc.h"

using dialog::ComboBoxName;
using dialog::EditName;
using dialog::kRowCount;
using dialog::PitchEdit;
using dialog::RadioButtonName;
using dialog::WidthEdit;

double PresetNumberFromText(std::u16string_view text) {
  const double value = TextToReal(text);
  // Any value not greater than 0, including NaN, becomes 1, e.g. "-3" gives 1 while "2.5" stays
  // 2.5.
  return value > 0.0 ? value : 1.0;
}

int32_t CheckedPresetRow(dialog::Window& window) {
  // The scan starts at row 1, so the first checked row wins.
  for (int32_t i = 1; i <= kRowCount; ++i) {
    const dialog::RadioButton* radio = window.FindRadioButton(RadioButtonName(i));
    if (radio != nullptr && radio->Checked()) return i;
  }
  return 0;
}

int32_t CurrentPresetRow(dialog::Window& window) {
  // RowOfControl gives 0 when the focus is outside the rows (on a button or the preview, say), and
  // the checked row is used instead.
  if (const int32_t row = dialog::RowOfControl(window.FocusedControl())) return row;
  return CheckedPresetRow(window);
}

int32_t CheckFocusedPresetRow(dialog::Window& window) {
  const int32_t row = dialog::RowOfControl(window.FocusedControl());
  if (row != 0) {
    dialog::RadioButton* radio = window.FindRadioButton(RadioButtonName(row));
    // Checking a radio button here moves the check to the focused row, so CheckedPresetRow below
    // reports that row.
    if (radio != nullptr && !radio->Checked()) radio->SetChecked(true);
  }
  return CheckedPresetRow(window);
}

PresetRowInput ReadPresetRow(dialog::Window& window, int32_t row) {
  PresetRowInput input;
  if (dialog::ComboBox* list = window.FindComboBox(ComboBoxName(row))) {
    input.ltyp = list->ItemIndex();
  }
  if (dialog::Edit* pitch = window.FindEdit(EditName(PitchEdit(row)))) {
    input.pitchText = pitch->Text();
  }
  if (dialog::Edit* width = window.FindEdit(EditName(WidthEdit(row)))) {
    input.widthText = width->Text();
  }
  return input;
}

std::u16string_view UnitLabelText(bool zusun) {
  return zusun ? dialog::kUnitCaptionPaper : dialog::kUnitCaptionActual;
}

void FillPresetRows(dialog::Window& window, const TPresets& presets) {
  for (int32_t i = 1; i <= kRowCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (dialog::RadioButton* radio = window.FindRadioButton(RadioButtonName(i))) {
      radio->SetChecked(false);
      // Each radio is cleared first, so when presets.no is outside 1..kRowCount every row ends
      // unchecked.
      if (i == presets.no) radio->SetChecked(true);
    }
    if (dialog::ComboBox* list = window.FindComboBox(ComboBoxName(i))) {
      // Clearing before adding keeps repeated fills from doubling the list's items.
      list->ClearItems();
      for (std::u16string_view caption : dialog::kPatternCaptions) list->AddItem(caption);
      list->SetItemIndex(presets.ltyp[k]);
    }
    if (dialog::Edit* pitch = window.FindEdit(EditName(PitchEdit(i)))) {
      pitch->SetText(RealToText(presets.pit[k]));
    }
    if (dialog::Edit* width = window.FindEdit(EditName(WidthEdit(i)))) {
      width->SetText(RealToText(presets.wid[k]));
    }
  }
}

void ShowPresetDialog(dialog::Window& window, const TPresets& presets, bool zusun) {
  if (dialog::Label* unit = window.FindLabel(dialog::kLabelUName)) {
    unit->SetText(UnitLabelText(zusun));
  }
  FillPresetRows(window, presets);
}

void StorePresetRows(dialog::Window& window, TPresets& presets) {
  for (int32_t i = 1; i <= kRowCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (dialog::RadioButton* radio = window.FindRadioButton(RadioButtonName(i))) {
      // The last checked row in scan order wins; if none is checked, presets.no keeps its earlier
      // value.
      if (radio->Checked()) presets.no = i;
    }
    if (dialog::ComboBox* list = window.FindComboBox(ComboBoxName(i))) {
      presets.ltyp[k] = list->ItemIndex();
    }
    if (dialog::Edit* pitch = window.FindEdit(EditName(PitchEdit(i)))) {
      // Because entries pass through PresetNumberFromText, a stored pitch or width is always
      // greater than 0.
      presets.pit[k] = PresetNumberFromText(pitch->Text());
    }
    if (dialog::Edit* width = window.FindEdit(EditName(WidthEdit(i)))) {
      presets.wid[k] = PresetNumberFromText(width->Text());
    }
  }
}
