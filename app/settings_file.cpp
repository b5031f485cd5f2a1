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
    if (n == 1) {
      settings.left = TextToInt(line);
    } else if (n == 2) {
      settings.top = TextToInt(line);
    } else if (n == 3) {
      presets.no = TextToInt(line);
    } else {
      const size_t k = (n - 4) / 3 + 1;
      switch ((n - 4) % 3) {
        case 0:
          presets.ltyp[k] = TextToInt(line);
          break;
        case 1:
          presets.pit[k] = TextToReal(line);
          break;
        default:
          presets.wid[k] = TextToReal(line);
          break;
      }
    }
  }
  return settings;
}

std::vector<std::u16string> SettingsToLines(const TSettings& settings) {
  const TPresets& presets = settings.presets;
  std::vector<std::u16string> lines;
  lines.reserve(kSettingsLineCount);
  lines.push_back(IntToText(settings.left));
  lines.push_back(IntToText(settings.top));
  lines.push_back(IntToText(presets.no));
  for (size_t k = 1; k <= 12; ++k) {
    lines.push_back(IntToText(presets.ltyp[k]));
    lines.push_back(RealToText(presets.pit[k]));
    lines.push_back(RealToText(presets.wid[k]));
  }
  return lines;
}

TDatFileRead ReadDatFile(std::u16string_view path) {
  TDatFileRead file;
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
  for (size_t k = 1; k <= 12; ++k) {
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
      return atStart.state != TDatFileState::Missing;
    case TDatFileState::Unreadable:
      break;
  }
  return true;  // nothing to compare: someone made it so
}
