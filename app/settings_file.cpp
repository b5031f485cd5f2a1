/*
 * Translates the settings file between its numbered lines and TSettings, and judges whether
 * another run changed its presets. ReadDatFile checks that the file exists, loads its lines and
 * parses them with SettingsFromLines, while SettingsToLines produces the lines a save writes back.
 * PresetsChangedSince takes two such reads, one from a run's start and one from its close, and
 * compares their presets bit for bit through SamePresetsBitForBit.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/textfile.h"
#include "support/MyFunc.h"

TSettings SettingsFromLines(const std::vector<std::u16string>& lines) {
  TSettings settings;
  TPresets& presets = settings.presets;
  const size_t count = std::min(lines.size(), kSettingsLineCount);
  for (size_t i = 0; i < count; ++i) {
    const std::u16string& line = lines[i];
    const size_t n = i + 1;
    if (n == kSettingsLeftLine) {
      settings.left = TextToInt(line);
    } else if (n == kSettingsTopLine) {
      settings.top = TextToInt(line);
    } else if (n == kSettingsChosenLine) {
      presets.no = TextToInt(line);
    } else if (n >= kSettingsFirstPresetLine) {
      const size_t k = (n - kSettingsFirstPresetLine) / kSettingsLinesPerPreset + 1;
      const size_t offset = (n - kSettingsFirstPresetLine) % kSettingsLinesPerPreset;
      if (offset == kSettingsPatternOffset) {
        presets.ltyp[k] = TextToInt(line);
      } else if (offset == kSettingsPitchOffset) {
        presets.pit[k] = TextToReal(line);
      } else if (offset == kSettingsWidthOffset) {
        presets.wid[k] = TextToReal(line);
      }
    }
  }
  return settings;
}

std::vector<std::u16string> SettingsToLines(const TSettings& settings) {
  const TPresets& presets = settings.presets;
  std::vector<std::u16string> lines(kSettingsLineCount);
  // Line numbers count from 1, so at() shifts them onto the vector's 0-based slots; the calls
  // below fill every slot.
  const auto at = [&lines](size_t line) -> std::u16string& { return lines[line - 1]; };
  at(kSettingsLeftLine) = IntToText(settings.left);
  at(kSettingsTopLine) = IntToText(settings.top);
  at(kSettingsChosenLine) = IntToText(presets.no);
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    const size_t first = SettingsPresetLine(k);
    at(first + kSettingsPatternOffset) = IntToText(presets.ltyp[k]);
    at(first + kSettingsPitchOffset) = RealToText(presets.pit[k]);
    at(first + kSettingsWidthOffset) = RealToText(presets.wid[k]);
  }
  return lines;
}

TDatFileRead ReadDatFile(std::u16string_view path) {
  TDatFileRead file;
  // When no file is there, the state stays Missing and the caller gets the defaults.
  if (!CheckFileExists(path)) return file;
  const platform::LoadedText text = platform::LoadTextLines(path);
  if (!text.ok) {
    file.state = TDatFileState::Unreadable;
    return file;
  }
  file.state = TDatFileState::Read;
  file.settings = SettingsFromLines(text.lines);
  return file;
}

bool SamePresetsBitForBit(const TPresets& a, const TPresets& b) {
  const auto sameBits = [](double x, double y) {
    return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
  };
  if (a.no != b.no) return false;
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    if (a.ltyp[k] != b.ltyp[k] || !sameBits(a.pit[k], b.pit[k]) || !sameBits(a.wid[k], b.wid[k])) {
      return false;
    }
  }
  return true;
}

bool PresetsChangedSince(const TDatFileRead& atStart, const TDatFileRead& now) {
  switch (now.state) {
    case TDatFileState::Read:
      // A file missing at the start gave the defaults.
      return !SamePresetsBitForBit(atStart.settings.presets, now.settings.presets);
    case TDatFileState::Missing:
      // A file that has gone counts as changed only when one existed at the start; a file missing
      // both times gave the defaults both times.
      return atStart.state != TDatFileState::Missing;
    case TDatFileState::Unreadable:
      break;
  }
  return true;  // nothing to compare: someone made it so
}
