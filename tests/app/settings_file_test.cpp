// What counts as another run's change of the settings file: every preset value compared bit for
// bit, and a file that appeared, went or became unreadable.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "tests/app/scratch.h"
#include "tests/common/test_cases.h"
#include "tests/common/test_files.h"

namespace {

using specline_test::CaseName;

// One case: a name for the test, a change made to a copy, and whether the copy must still compare
// as the same presets.
struct PresetChange {
  const char* name;
  std::function<void(TPresets&)> change;
  bool same;  // still the same presets after the change
};

// Lets gtest show each case by its name.
void PrintTo(const PresetChange& c, std::ostream* os) {
  *os << c.name;
}

class SamePresetsTest : public ::testing::TestWithParam<PresetChange> {};

TEST_P(SamePresetsTest, ComparedBitForBit) {
  // Every preset k gets its own pattern k-1 and pitch 0.1*k, so that changing any single entry
  // makes a difference.
  TPresets a;
  a.no = 4;
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    a.ltyp[k] = static_cast<int32_t>(k) - 1;
    a.pit[k] = 0.1 * static_cast<double>(k);
    a.wid[k] = 2.5;
  }
  TPresets b = a;
  GetParam().change(b);
  // Checked both ways, so each case also shows the comparison is symmetric.
  EXPECT_EQ(SamePresetsBitForBit(a, b), GetParam().same);
  EXPECT_EQ(SamePresetsBitForBit(b, a), GetParam().same);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Values, SamePresetsTest,
    ::testing::Values(
        PresetChange{"unchanged", [](TPresets&) {}, true},
        PresetChange{"chosen_preset", [](TPresets& p) { p.no = 5; }, false},
        PresetChange{"first_pattern", [](TPresets& p) { p.ltyp[1] = -1; }, false},
        PresetChange{"last_pattern",
                     [](TPresets& p) { p.ltyp[static_cast<size_t>(kPresetCount)] = 0; }, false},
        PresetChange{"first_pitch", [](TPresets& p) { p.pit[1] = 7; }, false},
        PresetChange{"last_width",
                     [](TPresets& p) { p.wid[static_cast<size_t>(kPresetCount)] = 2.25; }, false},
        PresetChange{"middle_width", [](TPresets& p) { p.wid[6] = 77; }, false},
        // 0.30000000000000004 and its neighbour print alike in 15 digits, yet differ
        PresetChange{"pitch_by_its_last_bit",
                     [](TPresets& p) { p.pit[3] = std::nextafter(p.pit[3], 1.0); }, false},
        // entry 0 is no preset
        PresetChange{"unused_entry_0",
                     [](TPresets& p) {
                       // All three arrays are changed at entry 0, and the presets must still
                       // compare as the same.
                       p.ltyp[0] = 9;
                       p.pit[0] = 9;
                       p.wid[0] = 9;
                     },
                     true}),
    CaseName<PresetChange>);

TEST(SamePresetsBitForBit, ZeroAndMinusZeroDifferAndNaNEqualsItself) {
  TPresets zero, minusZero;
  zero.pit[4] = 0.0;
  minusZero.pit[4] = -0.0;
  // +0.0 == -0.0 holds, yet their sign bits differ, so the bit comparison calls them different.
  EXPECT_FALSE(SamePresetsBitForBit(zero, minusZero));
  TPresets nan;
  nan.wid[9] = kNaN;
  // NaN is never equal to itself by ==, yet compared bit for bit it is.
  EXPECT_TRUE(SamePresetsBitForBit(nan, nan));
  EXPECT_FALSE(SamePresetsBitForBit(nan, TPresets{}));
}

// ---- Changed since the start ------------------------------------------------------------------

TDatFileRead Missing() {
  // The default TDatFileRead is what these cases use for a missing file.
  return {};
}
TDatFileRead Unreadable() {
  TDatFileRead file;
  file.state = TDatFileState::Unreadable;
  return file;
}
// Only the chosen preset and the left position are set, so two reads can differ in just one of
// them.
TDatFileRead Read(int32_t no, int32_t left = 50) {
  TDatFileRead file;
  file.state = TDatFileState::Read;
  file.settings.left = left;
  file.settings.presets.no = no;
  return file;
}

struct ChangeCase {
  const char* name;
  TDatFileRead atStart;
  TDatFileRead now;
  bool changed;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class PresetsChangedSinceTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PresetsChangedSinceTest, AnotherRunsChange) {
  // Each case gives the file read at the start, the file read now, and whether that counts as
  // another run's change of the presets.
  EXPECT_EQ(PresetsChangedSince(GetParam().atStart, GetParam().now), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    States, PresetsChangedSinceTest,
    ::testing::Values(ChangeCase{"same_presets", Read(3), Read(3), false},
                      ChangeCase{"other_chosen_preset", Read(3), Read(5), true},
                      ChangeCase{"only_the_position", Read(3, 50), Read(3, 400), false},
                      ChangeCase{"still_missing", Missing(), Missing(), false},
                      // a missing file gave the defaults, preset 1 chosen
                      ChangeCase{"made_with_the_defaults", Missing(), Read(1), false},
                      ChangeCase{"made_with_other_presets", Missing(), Read(2), true},
                      ChangeCase{"deleted", Read(1), Missing(), true},
                      ChangeCase{"became_unreadable", Read(3), Unreadable(), true},
                      ChangeCase{"missing_then_unreadable", Missing(), Unreadable(), true}),
    CaseName<ChangeCase>);

// ---- Reading the file --------------------------------------------------------------------------

TEST(ReadDatFile, MissingFolderOrRead) {
  specline_test::TestFolder folder;
  EXPECT_EQ(ReadDatFile(folder.file(u"none.dat")).state, TDatFileState::Missing);
  // A folder with the file's name reads as missing, not as unreadable.
  std::filesystem::create_directory(folder / "folder.dat");
  EXPECT_EQ(ReadDatFile(folder.file(u"folder.dat")).state, TDatFileState::Missing);
  // Three lines give left, top and the chosen preset; whatever the file does not give stays at its
  // default.
  specline_test::WriteBytes(folder / "three.dat", scratch::CrLfLines({"200", "100", "5"}));
  const TDatFileRead read = ReadDatFile(folder.file(u"three.dat"));
  EXPECT_EQ(read.state, TDatFileState::Read);
  EXPECT_EQ(read.settings.left, 200);
  EXPECT_EQ(read.settings.top, 100);
  EXPECT_EQ(read.settings.presets.no, 5);
  EXPECT_EQ(read.settings.presets.pit[static_cast<size_t>(kPresetCount)],
            10.0);  // the rest stays at the defaults
}

}  // namespace
