// The description the build writes for scripts (specline_description.json) says what the program
// is compiled with: it is read out of the sources at configure time, and a header written another
// way would leave the scripts with other numbers than the program's.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/settings_file.h"
#include "dialog/description.h"
#include "generator/SpecialLine.h"
#include "support/utf.h"
#include "tests/common/test_files.h"

namespace {

// Each test reads the file again, from the path given by SPECLINE_DESCRIPTION_FILE.
std::string Description() {
  return specline_test::ReadBytes(SPECLINE_DESCRIPTION_FILE);
}

// The text is put in quotes without any escaping, so it matches the file only for texts that JSON
// needs no escape for.
std::string Quoted(std::u16string_view text) {
  return "\"" + unicode::Utf8Encoded(text) + "\"";
}

// For example, red 255, green 0, blue 16 gives "[255, 0, 16]".
std::string Colour(dialog::Rgb rgb) {
  return "[" + std::to_string(rgb.red) + ", " + std::to_string(rgb.green) + ", " +
         std::to_string(rgb.blue) + "]";
}

TEST(DescriptionFile, PresetCountAndPatternCaptions) {
  const std::string text = Description();
  // The trailing comma and newline pin the whole value. With a count of 10, a file holding 100
  // does not match.
  EXPECT_NE(text.find("\"presetCount\": " + std::to_string(kPresetCount) + ",\n"),
            std::string::npos);
  std::string captions;
  // The captions are joined with ", " in order, so both their order and their number must agree
  // with the file.
  for (const std::u16string_view caption : dialog::kPatternCaptions) {
    captions += (captions.empty() ? "" : ", ") + Quoted(caption);
  }
  EXPECT_NE(text.find("\"patternCaptions\": [" + captions + "],\n"), std::string::npos) << text;
}

TEST(DescriptionFile, SettingsFileLines) {
  // The object is expected on one line with its keys in this fixed order. Any other order or
  // spacing in the file fails the test.
  const std::string expected =
      "\"settingsFile\": {\"leftLine\": " + std::to_string(kSettingsLeftLine) +
      ", \"topLine\": " + std::to_string(kSettingsTopLine) +
      ", \"chosenLine\": " + std::to_string(kSettingsChosenLine) +
      ", \"firstPresetLine\": " + std::to_string(kSettingsFirstPresetLine) +
      ", \"linesPerPreset\": " + std::to_string(kSettingsLinesPerPreset) +
      ", \"patternOffset\": " + std::to_string(kSettingsPatternOffset) +
      ", \"pitchOffset\": " + std::to_string(kSettingsPitchOffset) +
      ", \"widthOffset\": " + std::to_string(kSettingsWidthOffset) + "},\n";
  EXPECT_NE(Description().find(expected), std::string::npos) << expected;
}

TEST(DescriptionFile, EveryRowsControlsByTheirNames) {
  const std::string text = Description();
  // SCOPED_TRACE tags each failure with its row number.
  for (int32_t row = 1; row <= dialog::kRowCount; ++row) {
    SCOPED_TRACE(row);
    // Both the control names and the edit numbers are in one string, so a row passes only if all
    // six agree.
    const std::string expected =
        "{\"radioButton\": " + Quoted(dialog::RadioButtonName(row)) +
        ", \"comboBox\": " + Quoted(dialog::ComboBoxName(row)) +
        ", \"pitch\": " + Quoted(dialog::EditName(dialog::PitchEdit(row))) +
        ", \"width\": " + Quoted(dialog::EditName(dialog::WidthEdit(row))) +
        ", \"pitchEdit\": " + std::to_string(dialog::PitchEdit(row)) +
        ", \"widthEdit\": " + std::to_string(dialog::WidthEdit(row)) + "}";
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // one row a preset, no more
  EXPECT_EQ(text.find(Quoted(dialog::RadioButtonName(dialog::kRowCount + 1))), std::string::npos);
}

TEST(DescriptionFile, LayoutNumbersColoursAndNames) {
  const std::string text = Description();
  // The values take the file's forms: numbers plain, colours as three-number arrays, names quoted.
  const struct {
    const char* name;
    std::string value;
  } entries[] = {
      {"kClientWidth", std::to_string(dialog::kClientWidth)},
      {"kPanel1Height", std::to_string(dialog::kPanel1Height)},
      {"kRowPitch", std::to_string(dialog::kRowPitch)},
      {"kPreviewNoteMargin", std::to_string(dialog::kPreviewNoteMargin)},
      {"kDialogColour", Colour(dialog::kDialogColour)},
      {"kPreviewLineColour", Colour(dialog::kPreviewLineColour)},
      {"kRadioButtonName", Quoted(dialog::kRadioButtonName)},
      {"kEditName", Quoted(dialog::kEditName)},
      {"kPreviewName", Quoted(dialog::kPreviewName)},
  };
  for (const auto& entry : entries) {
    // The four-space indent limits the match to entries at that depth of the file.
    const std::string line = "    \"" + std::string(entry.name) + "\": " + entry.value;
    // the last entry of its group has no comma
    EXPECT_TRUE(text.find(line + ",\n") != std::string::npos ||
                text.find(line + "\n") != std::string::npos)
        << line;
  }
}

}  // namespace
