/*
 * Builds the settings file as text lines. The lines are the window left and top, the chosen preset
 * number, then pattern, pitch and width for each of presets 1 through 12. WriteSettingsFile saves
 * them with a UTF-8 mark and throws HostError on failure.
 */
#include "settings_file.h"

#include "MyFunc.h"
#include "host_error.h"
#include "textfile.h"
#include "utf8.h"

namespace host {

namespace {
// Where the program's window opens when no settings say otherwise.
constexpr int32_t kDefaultLeft = 50;
constexpr int32_t kDefaultTop = 50;
constexpr int32_t kPresetCount = 12;
}  // namespace

std::filesystem::path SettingsFileFor(const std::filesystem::path& program) {
  std::filesystem::path settings = program;
  settings.replace_extension(".dat");
  return settings;
}

std::vector<std::u16string> SettingsLines(const PresetChoice& choice) {
  std::vector<std::u16string> lines;
  // 3 + 3 × 12 = 39 lines.
  lines.reserve(3 + 3 * kPresetCount);
  lines.push_back(IntToText(kDefaultLeft));
  lines.push_back(IntToText(kDefaultTop));
  lines.push_back(IntToText(choice.number));
  for (int32_t k = 1; k <= kPresetCount; ++k) {
    // A number outside 1..12 matches no preset. Then all twelve presets get 0, 10.0 and 10.0,
    // while that number is still written as the third line.
    const bool chosen = k == choice.number;
    lines.push_back(IntToText(chosen ? choice.pattern : 0));
    lines.push_back(RealToText(chosen ? choice.pitch : 10.0));
    lines.push_back(RealToText(chosen ? choice.width : 10.0));
  }
  return lines;
}

void WriteSettingsFile(const std::filesystem::path& path, const PresetChoice& choice) {
  const auto lines = SettingsLines(choice);
  if (!platform::SaveTextLines(PathToU16(path), lines, /*utf8Bom=*/true)) {
    throw HostError("cannot write the settings file " + Quoted(path));
  }
}

}  // namespace host
