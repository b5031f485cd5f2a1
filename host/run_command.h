// specline-host run: one request served the way the host serves it. The program is copied
// into a scratch folder of its own with the request as JWC_TEMP.TXT and its settings file,
// started with the run mode, waited for, and what it left in JWC_TEMP.TXT is the reply.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "generator/SpecialLine.h"

namespace host {

// One preset set from the command line, written into the settings file of the run; the other
// presets keep the program's defaults, and so do the values not given.
struct PresetChoice {
  int32_t number = 1;                    // which preset (1..kPresetCount) is set and chosen
  int32_t pattern = TPresets{}.ltyp[1];  // pattern index as in the dialog's list (-1 for none)
  double pitch = TPresets{}.pit[1];
  double width = TPresets{}.wid[1];
};

struct RunOptions {
  std::filesystem::path program;       // empty: the specline beside this tool
  int mode = 2;                        // 1: first segment only, 2: the whole path
  std::optional<PresetChoice> preset;  // write a settings file; else copy the program's own
  std::optional<int32_t> drawPreset;   // the preset (1..kPresetCount) drawn instead of the checked one
  std::filesystem::path request;
  std::optional<std::filesystem::path> reply;  // else the reply goes to standard output
  std::optional<std::filesystem::path> picture;
  std::chrono::milliseconds timeout{30000};
};

void RunCommand(const RunOptions& options);

// The longest wait that --timeout takes, in seconds (eleven and a half days).
inline constexpr double kMaxTimeoutSeconds = 1e6;

// The wait given as --timeout: a decimal number of seconds above 0 and at most
// kMaxTimeoutSeconds, to the nearest millisecond but at least one. Nothing for any other text,
// such as a negative number, "inf" or "nan".
std::optional<std::chrono::milliseconds> ParseTimeout(std::string_view seconds);

// The program run by default: "specline" in the folder of the running tool.
std::filesystem::path DefaultProgram();

}  // namespace host
