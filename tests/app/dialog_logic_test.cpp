// The dialog's shared logic against the window without a display (all controls present) and a
// scripted one with controls left out.
#include "dialog/dialog_logic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/control_lookup.h"
#include "tests/app/scripted_window.h"

namespace {

// Event sink whose handlers do nothing, so showing or closing a window here triggers no follow-up;
// the window holds a reference to it.
struct NoEvents final : dialog::WindowEvents {
  void OnShow() override {}
  void OnClose() override {}
  void OnOk() override {}
  void OnCancel() override {}
};

// First-run presets: row 1 checked, and every row has pattern 0, pitch 10 and width 10. Rows are
// indexed from 1 to kPresetCount, like the numbers in the control names, and index 0 is not set
// here.
TPresets FirstUsePresets() {
  TPresets p;
  p.no = 1;
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    p.ltyp[k] = 0;
    p.pit[k] = 10.0;
    p.wid[k] = 10.0;
  }
  return p;
}

// Appends the decimal digits of i to the control kind, widening each ASCII digit to char16_t:
// Name(u"Edit", 12) gives u"Edit12".
std::u16string Name(const char16_t* kind, int i) {
  std::u16string s(kind);
  for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
  return s;
}

class DialogLogicTest : public ::testing::Test {
 protected:
  // Declared before `window`, so it is built first and destroyed last, and the window's reference
  // never dangles.
  NoEvents events;
  std::unique_ptr<dialog::Window> window = dialog::CreateHeadlessWindow(events);

  dialog::RadioButton& Radio(int i) { return *window->FindRadioButton(Name(u"RadioButton", i)); }
  dialog::ComboBox& List(int i) { return *window->FindComboBox(Name(u"ComboBox", i)); }
  // Takes the edit's own number, not a row: row i owns Edit(2i-1) for its pitch and Edit(2i) for
  // its width, so row 3 is Edit5 and Edit6.
  dialog::Edit& Edit(int n) { return *window->FindEdit(Name(u"Edit", n)); }
};

TEST_F(DialogLogicTest, FirstUseShowsDoubleLineTenTenAndTheFirstRowChosen) {
  FillPresetRows(*window, FirstUsePresets());
  for (int i = 1; i <= kPresetCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Radio(i).Checked(), i == 1);
    // ASSERT ends the test at the first list without the 15 patterns, because its selection would
    // mean nothing then.
    ASSERT_EQ(List(i).ItemCount(), 15);
    EXPECT_EQ(List(i).ItemIndex(), 0);
    EXPECT_EQ(Edit(2 * i - 1).Text(), u"10");
    EXPECT_EQ(Edit(2 * i).Text(), u"10");
  }
}

TEST_F(DialogLogicTest, ListsHoldTheFifteenPatternsInOrder) {
  TPresets p = FirstUsePresets();
  // 14 is the last valid index of the 15 patterns, which run from 0 to 14.
  p.ltyp[4] = 14;
  FillPresetRows(*window, p);
  EXPECT_EQ(List(4).ItemIndex(), 14);
  // The captions as the user sees them, first and last.
  EXPECT_EQ(dialog::kPatternCaptions.front(), u"二重線");
  EXPECT_EQ(dialog::kPatternCaptions[10], u"波線(1/2楕円弧)");
  EXPECT_EQ(dialog::kPatternCaptions.back(), u"○○○(重なり)");
}

TEST_F(DialogLogicTest, FillingTwiceDoesNotDuplicateItems) {
  FillPresetRows(*window, FirstUsePresets());
  // The second fill must replace the items, not add another 15.
  FillPresetRows(*window, FirstUsePresets());
  EXPECT_EQ(List(1).ItemCount(), 15);
}

TEST_F(DialogLogicTest, PresetNumberOutsideTheRowsChecksNoRow) {
  // 0 and -1 lie below row 1, and kPresetCount + 1 lies past the last row.
  for (int32_t no : {0, kPresetCount + 1, -1}) {
    SCOPED_TRACE(no);
    Radio(5).SetChecked(true);  // left over from before: filling must clear it
    TPresets p = FirstUsePresets();
    p.no = no;
    FillPresetRows(*window, p);
    for (int i = 1; i <= kPresetCount; ++i) EXPECT_FALSE(Radio(i).Checked()) << i;
  }
}

TEST_F(DialogLogicTest, PatternIndexOutsideTheListSelectsNothing) {
  TPresets p = FirstUsePresets();
  // All three lie outside 0 to 14; 15 is one past the last pattern. The list then reports -1,
  // meaning no selection, but keeps its 15 items.
  p.ltyp[2] = 20;
  p.ltyp[3] = -1;
  p.ltyp[4] = 15;
  FillPresetRows(*window, p);
  EXPECT_EQ(List(2).ItemIndex(), -1);
  EXPECT_EQ(List(3).ItemIndex(), -1);
  EXPECT_EQ(List(4).ItemIndex(), -1);
  EXPECT_EQ(List(2).ItemCount(), 15);
}

TEST_F(DialogLogicTest, PitchAndWidthShownAsNumberText) {
  TPresets p = FirstUsePresets();
  constexpr size_t kLast = kPresetCount;
  p.pit[kLast] = 2.5;
  p.wid[kLast] = 100.0;
  // 2.5 keeps its fraction, and 100.0 is shown without a decimal part.
  FillPresetRows(*window, p);
  EXPECT_EQ(Edit(2 * kPresetCount - 1).Text(), u"2.5");  // the last row's edits
  EXPECT_EQ(Edit(2 * kPresetCount).Text(), u"100");
}

// ShowPresetDialog writes UnitLabelText's result into LabelU, and the second show overwrites the
// first.
TEST_F(DialogLogicTest, UnitLabelFollowsPaperSize) {
  EXPECT_EQ(UnitLabelText(false), u"(実寸mm)");
  EXPECT_EQ(UnitLabelText(true), u"(図寸mm)");
  ShowPresetDialog(*window, FirstUsePresets(), true);
  EXPECT_EQ(window->FindLabel(u"LabelU")->Text(), u"(図寸mm)");
  ShowPresetDialog(*window, FirstUsePresets(), false);
  EXPECT_EQ(window->FindLabel(u"LabelU")->Text(), u"(実寸mm)");
}

struct NumberCase {
  const char16_t* text;
  double stored;
};

class StoredNumberTest : public DialogLogicTest,
                         public ::testing::WithParamInterface<NumberCase> {};

// The rule under test: a text is stored as its number only when it reads as a number above zero,
// otherwise as 1. Row 2 still shows 10 and keeps 10.
TEST_P(StoredNumberTest, PitchAndWidthNotAboveZeroBecomeOne) {
  FillPresetRows(*window, FirstUsePresets());
  Edit(5).SetText(GetParam().text);  // pitch of row 3
  Edit(6).SetText(GetParam().text);  // width of row 3
  TPresets p = FirstUsePresets();
  StorePresetRows(*window, p);
  EXPECT_EQ(p.pit[3], GetParam().stored);
  EXPECT_EQ(p.wid[3], GetParam().stored);
  EXPECT_EQ(p.pit[2], 10.0);
}

// "0" and "-3" are numbers but not above zero, and "abc", "1,5" and "" must give 1 as well. "1e2"
// is read with its exponent as 100.
INSTANTIATE_TEST_SUITE_P(Texts, StoredNumberTest,
                         ::testing::Values(NumberCase{u"0", 1.0}, NumberCase{u"-3", 1.0},
                                           NumberCase{u"abc", 1.0}, NumberCase{u"1,5", 1.0},
                                           NumberCase{u"", 1.0}, NumberCase{u"1e2", 100.0},
                                           NumberCase{u"2.5", 2.5}, NumberCase{u"0.001", 0.001},
                                           NumberCase{u"12345678", 12345678.0}));

// Storing reads every row back: row 7 gets 9 from its list, and row 1 keeps 0.
TEST_F(DialogLogicTest, OkTakesTheCheckedRowAndTheSelections) {
  FillPresetRows(*window, FirstUsePresets());
  Radio(7).SetChecked(true);
  List(7).SetItemIndex(9);
  TPresets p = FirstUsePresets();
  StorePresetRows(*window, p);
  EXPECT_EQ(p.no, 7);
  EXPECT_EQ(p.ltyp[7], 9);
  EXPECT_EQ(p.ltyp[1], 0);
}

TEST_F(DialogLogicTest, NoCheckedRowKeepsThePresetNumber) {
  TPresets p = FirstUsePresets();
  p.no = 0;
  FillPresetRows(*window, p);
  StorePresetRows(*window, p);
  EXPECT_EQ(p.no, 0);
}

// Pattern 20 shows as no selection, so the round trip stores -1 and not the 20 that was loaded.
TEST_F(DialogLogicTest, ListWithoutSelectionStoresMinusOne) {
  TPresets p = FirstUsePresets();
  p.ltyp[6] = 20;
  FillPresetRows(*window, p);
  StorePresetRows(*window, p);
  EXPECT_EQ(p.ltyp[6], -1);
}

// A scripted window with no script and without these five controls. Preset 3 should be checked,
// but RadioButton3 is missing, so no radio button ends up checked.
TEST(DialogLogicMissingControls, MissingControlsAreSkippedWhenFillingAndStoring) {
  NoEvents events;
  ScriptedWindow window(events, nullptr,
                        {u"RadioButton3", u"ComboBox5", u"Edit7", u"Edit24", u"LabelU"});
  TPresets shown = FirstUsePresets();
  shown.no = 3;
  ShowPresetDialog(window, shown, true);
  // The rest of the dialog is filled all the same.
  EXPECT_FALSE(window.FindRadioButton(u"RadioButton1")->Checked());
  EXPECT_EQ(window.FindComboBox(u"ComboBox6")->ItemCount(), 15);
  EXPECT_EQ(window.FindEdit(u"Edit8")->Text(), u"10");

  window.FindEdit(u"Edit8")->SetText(u"4");
  TPresets stored = FirstUsePresets();
  stored.no = 3;
  // These values differ from what the window shows, so a kept value can be told from a stored one.
  // The test counts on Edit24 being the last row's width, which is why that width stays 44.
  stored.ltyp[5] = 8;
  stored.pit[4] = 33.0;
  stored.wid[static_cast<size_t>(kPresetCount)] = 44.0;
  StorePresetRows(window, stored);
  EXPECT_EQ(stored.no, 3);         // the one checkable row was missing; nothing else was checked
  EXPECT_EQ(stored.ltyp[5], 8);    // ComboBox5 missing: kept
  EXPECT_EQ(stored.pit[4], 33.0);  // Edit7 missing: kept
  EXPECT_EQ(stored.wid[4], 4.0);   // Edit8 present: stored
  EXPECT_EQ(stored.wid[static_cast<size_t>(kPresetCount)], 44.0);
}

}  // namespace

// ---- The row the preview shows -----------------------------------------------------------------

struct CurrentRowCase {
  std::u16string focused;  // the control with the keyboard focus, empty for none
  int checked;             // the checked radio button, 0 for none
  int expected;
};

class CurrentRowTest : public ::testing::TestWithParam<CurrentRowCase> {
 protected:
  NoEvents events;
  std::unique_ptr<dialog::Window> window = dialog::CreateHeadlessWindow(events);
};

// CurrentPresetRow takes the row of the focused control when that control belongs to a row,
// otherwise the checked radio button's row, and 0 when neither gives a row.
TEST_P(CurrentRowTest, FocusedRowElseCheckedRow) {
  const CurrentRowCase& c = GetParam();
  if (c.checked > 0) window->FindRadioButton(Name(u"RadioButton", c.checked))->SetChecked(true);
  dialog::SetHeadlessFocus(*window, c.focused);
  EXPECT_EQ(window->FocusedControl(), c.focused);
  EXPECT_EQ(CurrentPresetRow(*window), c.expected);
}

// Edit n belongs to row (n + 1) / 2 in integer division: Edit8 gives row 4. Edit 2·kPresetCount +
// 1 and ComboBox0 name no row, so the checked row is used.
INSTANTIATE_TEST_SUITE_P(
    Controls, CurrentRowTest,
    ::testing::Values(CurrentRowCase{u"", 5, 5}, CurrentRowCase{u"", 0, 0},
                      CurrentRowCase{u"RadioButton2", 5, 2},
                      CurrentRowCase{Name(u"ComboBox", kPresetCount), 5, kPresetCount},
                      CurrentRowCase{u"Edit1", 5, 1},  // the pitch of row 1
                      CurrentRowCase{u"Edit8", 5, 4},  // the width of row 4
                      // the width of the last row, and the edit after it
                      CurrentRowCase{Name(u"Edit", 2 * kPresetCount), 0, kPresetCount},
                      CurrentRowCase{Name(u"Edit", 2 * kPresetCount + 1), 3, 3},
                      CurrentRowCase{u"Label1", 5, 5},  // not a row's control
                      CurrentRowCase{u"ComboBox0", 3, 3}));

// ReadPresetRow reports a row as its controls hold it, so the text "abc" is not yet turned into 1.
// Edit13 and Edit14 belong to row 7.
TEST_F(DialogLogicTest, RowInputAsTheControlsShowIt) {
  FillPresetRows(*window, FirstUsePresets());
  window->FindComboBox(u"ComboBox7")->SetItemIndex(11);
  window->FindEdit(u"Edit13")->SetText(u"abc");
  window->FindEdit(u"Edit14")->SetText(u"2.5");
  const PresetRowInput row = ReadPresetRow(*window, 7);
  EXPECT_EQ(row.ltyp, 11);
  EXPECT_EQ(row.pitchText, u"abc");
  EXPECT_EQ(row.widthText, u"2.5");
  window->FindComboBox(u"ComboBox7")->SetItemIndex(-1);
  EXPECT_EQ(ReadPresetRow(*window, 7).ltyp, -1);
}

// Every window layer finds a row's control by the number in its name, counted from 1, in a list
// of the controls themselves or of owning pointers; 0 (not such a name) and numbers past the
// list find nothing.
TEST(ControlLookup, NumberedControlCountsFromOneAndStaysInTheList) {
  // With three elements, numbers 1 to 3 map to indices 0 to 2, and 0, -1 and 4 give nullptr.
  std::vector<int> plain{10, 20, 30};
  EXPECT_EQ(dialog::NumberedControl(plain, 1), &plain[0]);
  EXPECT_EQ(dialog::NumberedControl(plain, 3), &plain[2]);
  for (const int outside : {0, -1, 4}) {
    EXPECT_EQ(dialog::NumberedControl(plain, outside), nullptr) << outside;
  }
  // With owning pointers, the result is the address of the owned object.
  std::vector<std::unique_ptr<int>> owned;
  owned.push_back(std::make_unique<int>(7));
  EXPECT_EQ(dialog::NumberedControl(owned, 1), owned[0].get());
  EXPECT_EQ(dialog::NumberedControl(owned, 2), nullptr);
}
