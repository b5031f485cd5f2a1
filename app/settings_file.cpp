// The settings file: 39 lines beside the program (window left and top, the chosen preset, then
// pattern, pitch and width of presets 1..12), one value a line.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "Unit1.h"
#include "textfile.h"

namespace {

constexpr int32_t kDefaultLeft = 50;
constexpr int32_t kDefaultTop = 50;
constexpr size_t kSettingsLines = 39;

void SetDefaultPresets(TPresets& presets) {
  presets.no = 1;
  for (int32_t k = 1; k <= 12; ++k) {
    presets.ltyp[k] = 0;
    presets.pit[k] = 10.0;
    presets.wid[k] = 10.0;
  }
}

}  // namespace

void TForm1::OpenDatFile() {
  platform::Window& window = *Window();
  window.MoveTo(kDefaultLeft, kDefaultTop);
  SetDefaultPresets(presets);

  unreadableDatFile_ = false;
  if (!CheckFileExists(DatFile)) return;
  platform::LoadedText file = platform::LoadTextLines(DatFile);
  if (!file.ok) {
    unreadableDatFile_ = true;
    return;
  }

  // Values stand as read, without range checks; a short file leaves the rest at the defaults.
  int32_t left = kDefaultLeft;
  int32_t top = kDefaultTop;
  const size_t count = std::min(file.lines.size(), kSettingsLines);
  for (size_t i = 0; i < count; ++i) {
    const std::u16string& line = file.lines[i];
    const size_t n = i + 1;
    if (n == 1) {
      left = TextToInt(line);
    } else if (n == 2) {
      top = TextToInt(line);
    } else if (n == 3) {
      no = TextToInt(line);
    } else {
      const size_t k = (n - 4) / 3 + 1;
      switch ((n - 4) % 3) {
        case 0:
          ltyp[k] = TextToInt(line);
          break;
        case 1:
          pit[k] = TextToReal(line);
          break;
        default:
          wid[k] = TextToReal(line);
          break;
      }
    }
  }
  window.MoveTo(left, top);
}

void TForm1::SaveDatFile() {
  // A settings file this run could not read may still hold its user's presets (a file only its
  // owner's other account may read, say); writing the defaults over it would lose them.
  if (unreadableDatFile_) return;
  platform::Window& window = *Window();
  std::vector<std::u16string> lines;
  lines.reserve(kSettingsLines);
  lines.push_back(IntToText(window.Left()));
  lines.push_back(IntToText(window.Top()));
  lines.push_back(IntToText(no));
  for (size_t k = 1; k <= 12; ++k) {
    lines.push_back(IntToText(ltyp[k]));
    lines.push_back(RealToText(pit[k]));
    lines.push_back(RealToText(wid[k]));
  }
  // A settings file that cannot be replaced (write-protected by its user, a full disk) is kept
  // as it is: the save never tears it, so it still holds the presets of an earlier run, which
  // deleting it would lose.
  platform::SaveTextLines(DatFile, lines, true);
}
