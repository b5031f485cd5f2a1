#include "host/run_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include "app/exchange_file_name.h"
#include "app/settings_file.h"
#include "host/file_bytes.h"
#include "host/host_error.h"
#include "host/process.h"
#include "host/render_command.h"
#include "host/scratch_folder.h"
#include "host/svg_picture.h"
#include "host/utf8.h"
#include "platform/textfile.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// A fresh Wine prefix takes a while to set up; that is not the program's time.
constexpr std::chrono::seconds kWineBootTimeout{300};

bool IsWindowsProgram(const fs::path& program) {
  std::string extension = program.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".exe";
}

std::string Seconds(std::chrono::milliseconds timeout) {
  const auto ms = timeout.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// The settings file beside a program: its path with the extension ".dat".
fs::path SettingsFileFor(const fs::path& program) {
  fs::path settings = program;
  settings.replace_extension(".dat");
  return settings;
}

// The program's default settings (window position included) with the choice applied, written
// the way the program's own dialog leaves them.
void WriteSettingsFile(const fs::path& path, const PresetChoice& choice) {
  TSettings settings;
  TPresets& presets = settings.presets;
  presets.no = choice.number;
  if (choice.number >= 1 && choice.number <= kPresetCount) {
    const auto k = static_cast<size_t>(choice.number);
    presets.ltyp[k] = choice.pattern;
    presets.pit[k] = choice.pitch;
    presets.wid[k] = choice.width;
  }
  if (!platform::SaveTextLines(PathToU16(path), SettingsToLines(settings), /*utf8Bom=*/true)) {
    throw HostError("cannot write the settings file " + Quoted(path));
  }
}

fs::path ToolFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw HostError("cannot find the folder of specline-host: " + ec.message());
  return self.parent_path();
}

// The environment of cmake/wine-run.sh: the build's own prefix, a Japanese locale so that the
// legacy code page is 932, no debug chatter.
std::vector<std::pair<std::string, std::string>> WineEnvironment() {
  const char* configured = std::getenv("SPECLINE_WINEPREFIX");
  const fs::path prefix = (configured != nullptr && *configured != '\0')
                              ? fs::path(configured)
                              : ToolFolder().parent_path() / "wineprefix";
  const char* debug = std::getenv("WINEDEBUG");
  const char* overrides = std::getenv("WINEDLLOVERRIDES");
  return {{"WINEPREFIX", prefix.string()},
          {"WINEDEBUG", debug != nullptr ? debug : "-all"},
          {"WINEDLLOVERRIDES", overrides != nullptr ? overrides : "mscoree,mshtml="},
          {"LANG", "ja_JP.UTF-8"},
          {"LC_ALL", "ja_JP.UTF-8"}};
}

void PrepareWinePrefix(const std::vector<std::pair<std::string, std::string>>& environment) {
  const fs::path prefix = environment.front().second;
  std::error_code ec;
  if (fs::exists(prefix / "system.reg", ec)) return;
  fs::create_directories(prefix, ec);
  ProcessSpec boot;
  boot.argv = {"wineboot", "--init"};
  boot.searchPath = true;
  boot.environment = environment;
  const ProcessOutcome outcome = RunProcess(boot, kWineBootTimeout);
  if (outcome.end == ProcessEnd::TimedOut) {
    throw HostError("setting up the Wine prefix " + Quoted(prefix) + " did not finish");
  }
}

void CheckProgram(const fs::path& program) {
  std::error_code ec;
  const fs::file_status status = fs::status(program, ec);
  if (!fs::exists(status)) throw HostError("program " + Quoted(program) + " not found");
  if (!fs::is_regular_file(status)) {
    throw HostError("program " + Quoted(program) + " is not a file");
  }
}

void CopyInto(const fs::path& from, const fs::path& to, const char* what) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec)
    throw HostError(std::string("cannot copy the ") + what + " " + Quoted(from) + ": " +
                    ec.message());
}

void CheckOutcome(const ProcessOutcome& outcome, std::chrono::milliseconds timeout) {
  switch (outcome.end) {
    case ProcessEnd::TimedOut:
      throw HostError("the program did not end within " + Seconds(timeout) + " and was stopped");
    case ProcessEnd::Signalled:
      throw HostError("the program was ended by " + DescribeSignal(outcome.code));
    case ProcessEnd::Exited:
      if (outcome.code != 0) {
        throw HostError("the program ended with exit code " + std::to_string(outcome.code));
      }
      break;
  }
}

void PrintReply(const fs::path& replyFile) {
  const platform::LoadedText text = platform::LoadTextLines(PathToU16(replyFile));
  if (!text.ok) throw HostError("cannot read the reply the program left");
  std::string out;
  for (const std::u16string& line : text.lines) {
    out += ToUtf8(line);
    out += '\n';
  }
  std::cout << out << std::flush;
  if (!std::cout) throw HostError("cannot write the reply to standard output");
}

}  // namespace

std::optional<std::chrono::milliseconds> ParseTimeout(std::string_view seconds) {
  if (!seconds.empty() && seconds.front() == '+') seconds.remove_prefix(1);
  double value = 0.0;
  const char* end = seconds.data() + seconds.size();
  const auto [ptr, ec] = std::from_chars(seconds.data(), end, value);
  // from_chars also reads "inf" and "nan"; the comparisons keep them out.
  if (ec != std::errc{} || ptr != end || !(value > 0.0 && value <= kMaxTimeoutSeconds)) {
    return std::nullopt;
  }
  // At most 1e9 ms here, so the count fits. Rounded to the nearest (2.007 s times 1000 is a
  // little above 2007), but a positive wait is never none.
  return std::chrono::milliseconds(std::max(1LL, std::llround(value * 1000.0)));
}

fs::path DefaultProgram() {
  return ToolFolder() / "specline";
}

void RunCommand(const RunOptions& options) {
  const fs::path program = options.program.empty() ? DefaultProgram() : options.program;
  CheckProgram(program);
  // Read before anything is started, so that a bad request fails early and clearly.
  const std::string request = ReadFileBytes(options.request);

  ScratchFolder scratch;
  const fs::path scratchProgram = scratch.path() / program.filename();
  CopyInto(program, scratchProgram, "program");
  WriteFileBytes(scratch.path() / kExchangeFileNameNarrow, request);

  if (options.preset) {
    WriteSettingsFile(SettingsFileFor(scratchProgram), *options.preset);
  } else {
    std::error_code ec;
    const fs::path settings = SettingsFileFor(program);
    if (fs::is_regular_file(settings, ec)) {
      CopyInto(settings, SettingsFileFor(scratchProgram), "settings file");
    }
  }

  ProcessSpec process;
  process.workingDirectory = scratch.path();
  const std::string mode = std::to_string(options.mode);
  if (IsWindowsProgram(program)) {
    process.argv = {"wine", scratchProgram.string(), mode};
    process.searchPath = true;
    process.environment = WineEnvironment();
    PrepareWinePrefix(process.environment);
  } else {
    process.argv = {scratchProgram.string(), mode};
  }
  CheckOutcome(RunProcess(process, options.timeout), options.timeout);

  const fs::path replyFile = scratch.path() / kExchangeFileNameNarrow;
  std::error_code ec;
  if (!fs::is_regular_file(replyFile, ec)) {
    throw HostError("the program left no reply (" + std::string(kExchangeFileNameNarrow) +
                    " is gone)");
  }
  if (options.picture) {
    const drawing::Scene scene = SceneOfExchangeFiles({options.request, replyFile});
    WriteFileBytes(*options.picture, RenderPicture(scene));
  }
  if (options.reply) {
    WriteFileBytes(*options.reply, ReadFileBytes(replyFile));
  } else {
    PrintReply(replyFile);
  }
}

}  // namespace host
