#include "app/dialog_logic.h"

#include <string>

#include "platform/dialog_layout.h"
#include "support/MyFunc.h"

namespace {

using platform::ControlName;

// The row of a control's name, 0 for a name that is not one of a row's controls.
int32_t RowOfControl(std::u16string_view name) {
  if (const int32_t i = platform::ControlNumber(name, u"RadioButton", 12)) return i;
  if (const int32_t i = platform::ControlNumber(name, u"ComboBox", 12)) return i;
  if (const int32_t i = platform::ControlNumber(name, u"Edit", 24)) return (i + 1) / 2;
  return 0;
}

}  // namespace

double PresetNumberFromText(std::u16string_view text) {
  const double value = TextToReal(text);
  return value > 0.0 ? value : 1.0;
}

int32_t CurrentPresetRow(platform::Window& window) {
  if (const int32_t row = RowOfControl(window.FocusedControl())) return row;
  for (int32_t i = 1; i <= 12; ++i) {
    const platform::RadioButton* radio = window.FindRadioButton(ControlName(u"RadioButton", i));
    if (radio != nullptr && radio->Checked()) return i;
  }
  return 0;
}

PresetRowInput ReadPresetRow(platform::Window& window, int32_t row) {
  PresetRowInput input;
  if (platform::ComboBox* list = window.FindComboBox(ControlName(u"ComboBox", row))) {
    input.ltyp = list->ItemIndex();
  }
  if (platform::Edit* pitch = window.FindEdit(ControlName(u"Edit", 2 * row - 1))) {
    input.pitchText = pitch->Text();
  }
  if (platform::Edit* width = window.FindEdit(ControlName(u"Edit", 2 * row))) {
    input.widthText = width->Text();
  }
  return input;
}

std::u16string_view UnitLabelText(bool zusun) {
  return zusun ? u"(図寸mm)" : u"(実寸mm)";
}

void FillPresetRows(platform::Window& window, const TPresets& presets) {
  for (int32_t i = 1; i <= 12; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (platform::RadioButton* radio = window.FindRadioButton(ControlName(u"RadioButton", i))) {
      radio->SetChecked(false);
      if (i == presets.no) radio->SetChecked(true);
    }
    if (platform::ComboBox* list = window.FindComboBox(ControlName(u"ComboBox", i))) {
      list->ClearItems();
      for (std::u16string_view caption : kPatternCaptions) list->AddItem(caption);
      list->SetItemIndex(presets.ltyp[k]);
    }
    if (platform::Edit* pitch = window.FindEdit(ControlName(u"Edit", 2 * i - 1))) {
      pitch->SetText(RealToText(presets.pit[k]));
    }
    if (platform::Edit* width = window.FindEdit(ControlName(u"Edit", 2 * i))) {
      width->SetText(RealToText(presets.wid[k]));
    }
  }
}

void ShowPresetDialog(platform::Window& window, const TPresets& presets, bool zusun) {
  if (platform::Label* unit = window.FindLabel(u"LabelU")) unit->SetText(UnitLabelText(zusun));
  FillPresetRows(window, presets);
}

void StorePresetRows(platform::Window& window, TPresets& presets) {
  for (int32_t i = 1; i <= 12; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (platform::RadioButton* radio = window.FindRadioButton(ControlName(u"RadioButton", i))) {
      if (radio->Checked()) presets.no = i;
    }
    if (platform::ComboBox* list = window.FindComboBox(ControlName(u"ComboBox", i))) {
      presets.ltyp[k] = list->ItemIndex();
    }
    if (platform::Edit* pitch = window.FindEdit(ControlName(u"Edit", 2 * i - 1))) {
      presets.pit[k] = PresetNumberFromText(pitch->Text());
    }
    if (platform::Edit* width = window.FindEdit(ControlName(u"Edit", 2 * i))) {
      presets.wid[k] = PresetNumberFromText(width->Text());
    }
  }
}
