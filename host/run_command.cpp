#include "host/run_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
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
#include "host/wine_settings.h"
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

// The Windows a program is built for, by the machine field of its PE header: "win32" for x86,
// "win64" for x86-64, empty for anything else (Wine then decides).
std::string WineArchOf(const fs::path& program) {
  std::ifstream in(program, std::ios::binary);
  unsigned char dos[0x40] = {};
  if (!in.read(reinterpret_cast<char*>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') {
    return {};
  }
  const std::uint32_t peOffset = std::uint32_t{dos[0x3c]} | std::uint32_t{dos[0x3d]} << 8 |
                                 std::uint32_t{dos[0x3e]} << 16 | std::uint32_t{dos[0x3f]} << 24;
  unsigned char pe[6] = {};
  if (!in.seekg(peOffset) || !in.read(reinterpret_cast<char*>(pe), sizeof pe)) return {};
  if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return {};
  switch (pe[4] | pe[5] << 8) {
    case 0x014c:
      return "win32";  // IMAGE_FILE_MACHINE_I386
    case 0x8664:
      return "win64";  // IMAGE_FILE_MACHINE_AMD64
    default:
      return {};
  }
}

bool WinePrefixExists(const fs::path& prefix) {
  std::error_code ec;
  return fs::exists(prefix / "system.reg", ec);
}

// The environment the tests run Windows programs in (cmake/wine-env.txt, compiled in), in the
// prefix SPECLINE_WINEPREFIX names, else in one beside this tool's folder: wineprefix, and
// wineprefix-win32 for a 32-bit program, which then runs in a 32-bit Windows as in its tests.
// A new prefix is made as the Windows of the program's processor; one that exists is used as it
// was made, since Wine refuses a WINEARCH other than the prefix's own.
std::vector<std::pair<std::string, std::string>> WineEnvironment(const fs::path& program) {
  std::string arch = WineArchOf(program);
  const char* configured = std::getenv("SPECLINE_WINEPREFIX");
  const fs::path prefix =
      (configured != nullptr && *configured != '\0')
          ? fs::path(configured)
          : ToolFolder().parent_path() / (arch == "win32" ? "wineprefix-win32" : "wineprefix");
  std::vector<std::pair<std::string, std::string>> environment = {{"WINEPREFIX", prefix.string()}};
  if (!arch.empty() && !WinePrefixExists(prefix)) {
    environment.emplace_back("WINEARCH", std::move(arch));
  }
  for (const WineSetting& setting : kWineSettings) {
    const char* callers = setting.callersValueStays ? std::getenv(setting.name) : nullptr;
    environment.emplace_back(setting.name,
                             (callers != nullptr && *callers != '\0') ? callers : setting.value);
  }
  return environment;
}

// What starts Wine: the loader named in WINELOADER (where Debian's wine would pick a 32-bit
// loader the machine cannot run, the scripts name the 64-bit one), else wine.
std::string WineCommand() {
  const char* loader = std::getenv("WINELOADER");
  return (loader != nullptr && *loader != '\0') ? loader : "wine";
}

void PrepareWinePrefix(const std::vector<std::pair<std::string, std::string>>& environment) {
  const fs::path prefix = environment.front().second;
  if (WinePrefixExists(prefix)) return;
  std::error_code ec;
  fs::create_directories(prefix, ec);
  ProcessSpec boot;
  boot.argv = WineCommand() == "wine" ? std::vector<std::string>{"wineboot", "--init"}
                                      : std::vector<std::string>{WineCommand(), "wineboot", "--init"};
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
  if (IsWindowsProgram(program)) {
    process.argv = {WineCommand(), scratchProgram.string()};
    process.searchPath = true;
    process.environment = WineEnvironment(scratchProgram);
    PrepareWinePrefix(process.environment);
  } else {
    process.argv = {scratchProgram.string()};
  }
  process.argv.push_back(std::to_string(options.mode));
  if (options.drawPreset) process.argv.push_back(std::to_string(*options.drawPreset));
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
