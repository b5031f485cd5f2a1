// The settings file's layout: 39 lines, one value a line: the window's left and top, the chosen
// preset, then pattern, pitch and width of presets 1..12. TForm1::OpenDatFile and SaveDatFile
// read and write the file with it; specline-host writes the settings of its runs with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/generator/SpecialLine.h"

inline constexpr size_t kSettingsLineCount = 39;

// What the settings file holds. A default TSettings is what a first run starts from.
struct TSettings {
  int32_t left = 50;  // where the window opens
  int32_t top = 50;
  TPresets presets;
};

// The settings from the file's lines. Values stand as read, without range checks (a line that
// is not a number reads as 0); a short file leaves the rest at the defaults, and lines past the
// 39th are ignored.
TSettings SettingsFromLines(const std::vector<std::u16string>& lines);

// The 39 lines of the settings, integers and reals in the program's number text.
std::vector<std::u16string> SettingsToLines(const TSettings& settings);
