// The settings file's layout: one value a line, the window's left and top, the chosen preset,
// then the pattern, pitch and width of every preset in turn. TForm1::OpenDatFile and SaveDatFile
// read and write the file with it; specline-host writes the settings of its runs with it, and
// the build describes the lines to scripts from the constants below.
// Also how one read of the file turned out, and whether another run changed its presets since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/SpecialLine.h"

// The lines, counted from 1.
inline constexpr size_t kSettingsLeftLine = 1;
inline constexpr size_t kSettingsTopLine = 2;
inline constexpr size_t kSettingsChosenLine = 3;
// Preset k takes kSettingsLinesPerPreset lines from SettingsPresetLine(k): its pattern, pitch
// and width at these offsets.
inline constexpr size_t kSettingsFirstPresetLine = 4;
inline constexpr size_t kSettingsLinesPerPreset = 3;
inline constexpr size_t kSettingsPatternOffset = 0;
inline constexpr size_t kSettingsPitchOffset = 1;
inline constexpr size_t kSettingsWidthOffset = 2;

constexpr size_t SettingsPresetLine(size_t k) {
  return kSettingsFirstPresetLine + (k - 1) * kSettingsLinesPerPreset;
}
inline constexpr size_t kSettingsLineCount = SettingsPresetLine(kPresetCount + 1) - 1;

// What the settings file holds. A default TSettings is what a first run starts from.
struct TSettings {
  int32_t left = 50;  // where the window opens
  int32_t top = 50;
  TPresets presets;
};

// The settings from the file's lines. Values stand as read, without range checks (a line that
// is not a number reads as 0); a short file leaves the rest at the defaults, and lines past the
// last are ignored.
TSettings SettingsFromLines(const std::vector<std::u16string>& lines);

// The kSettingsLineCount lines of the settings, integers and reals in the program's number text.
std::vector<std::u16string> SettingsToLines(const TSettings& settings);

// The settings file as one read found it: missing (no regular file there), there but unreadable,
// or read. Only a file that was read has settings of its own; the others give the defaults.
enum class TDatFileState { Missing, Unreadable, Read };
struct TDatFileRead {
  TDatFileState state = TDatFileState::Missing;
  TSettings settings;
};
TDatFileRead ReadDatFile(std::u16string_view path);

// The values another run stores with OK: `no` and pattern, pitch and width of every preset.
// Reals are compared by their bits: any change that reached the file counts, 0 and -0 differ,
// and a value is always the same as itself.
bool SamePresetsBitForBit(const TPresets& a, const TPresets& b);

// Whether the file, read again now, no longer holds what a run found at its start: its presets
// differ from those the run loaded (the defaults when there was no file), or it has gone since,
// or it can no longer be read. The window position alone does not count: every run's close
// writes its own.
bool PresetsChangedSince(const TDatFileRead& atStart, const TDatFileRead& now);
