// The program's settings file, written the way the program's own dialog leaves it: 39 lines of
// window position, chosen preset and twelve presets, UTF-8 with its mark, CR LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// One preset set from the command line; the other eleven keep the program's defaults.
struct PresetChoice {
  int32_t number = 1;   // which preset (1..12) is set and chosen
  int32_t pattern = 0;  // pattern index as in the dialog's list (0..14; -1 for none)
  double pitch = 10.0;
  double width = 10.0;
};

// The settings file beside a program: its path with the extension ".dat".
std::filesystem::path SettingsFileFor(const std::filesystem::path& program);

std::vector<std::u16string> SettingsLines(const PresetChoice& choice);

// A HostError when the file cannot be written.
void WriteSettingsFile(const std::filesystem::path& path, const PresetChoice& choice);

}  // namespace host
