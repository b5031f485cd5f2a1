// The settings file's layout: 39 lines, one value a line: the window's left and top, the chosen
// preset, then pattern, pitch and width of presets 1..12. TForm1::OpenDatFile and SaveDatFile
// read and write the file with it; specline-host writes the settings of its runs with it.
// Also how one read of the file turned out, and whether another run changed its presets since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The settings file as one read found it: missing (no regular file there), there but unreadable,
// or read. Only a file that was read has settings of its own; the others give the defaults.
enum class TDatFileState { Missing, Unreadable, Read };
struct TDatFileRead {
  TDatFileState state = TDatFileState::Missing;
  TSettings settings;
};
TDatFileRead ReadDatFile(std::u16string_view path);

// The 37 values another run stores with OK: `no` and pattern, pitch and width of presets 1..12.
// Reals are compared by their bits: any change that reached the file counts, 0 and -0 differ,
// and a value is always the same as itself.
bool SamePresetsBitForBit(const TPresets& a, const TPresets& b);

// Whether the file, read again now, no longer holds what a run found at its start: its presets
// differ from those the run loaded (the defaults when there was no file), or it has gone since,
// or it can no longer be read. The window position alone does not count: every run's close
// writes its own.
bool PresetsChangedSince(const TDatFileRead& atStart, const TDatFileRead& now);
