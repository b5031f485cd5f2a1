// specline-host: the stand-in for the host CAD program. Subcommands:
//   run      serve one request with the program, the way the host does
//   render   draw exchange files (requests and replies) as SVG
//   gallery  every pattern drawn by the real generator, as SVG
//   reemit   read a drawing with the exchange library and write it back whole as commands
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "generator/SpecialLine.h"
#include "generator/pattern_table.h"
#include "host/gallery_command.h"
#include "host/host_error.h"
#include "host/reemit_command.h"
#include "host/render_command.h"
#include "host/run_command.h"

namespace {

using host::HostError;
namespace fs = std::filesystem;

// CLI11's own messages, on one line.
std::string OneLine(std::string text) {
  // Line breaks become spaces and trailing spaces are dropped, so every printed message stays on
  // one line ending in the tool's own newline.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Splits at each comma and needs exactly eight whole decimal integers. An empty item (as in '1,,2'
// or a trailing comma), any extra character or leading plus, a value outside int32_t, or a ninth
// item is refused. For example, '-1,-1,-1,-1,-1,-1,-1,0' gives those eight values.
std::array<int32_t, 8> ParseOverrides(const std::string& text) {
  std::array<int32_t, 8> values{};
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // count == 8 is tested before storing, so a ninth item throws before it could be written past
    // the array.
    if (item.empty() || ec != std::errc{} || ptr != item.data() + item.size() || count == 8) {
      throw HostError("--override needs eight integers separated by commas, got '" + text + "'");
    }
    values[count++] = value;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Fewer than eight items end the loop without error, so the count is checked again here.
  if (count != 8) {
    throw HostError("--override needs eight integers separated by commas, got '" + text + "'");
  }
  return values;
}

void RequireFinite(double value, const char* option) {
  if (!std::isfinite(value)) throw HostError(std::string(option) + " must be a finite number");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"specline-host: the stand-in for the host CAD program of specline"};
  app.name("specline-host");
  // the project's version, handed over by the build
  app.set_version_flag("--version", "specline-host " SPECLINE_VERSION,
                       "Print the version of specline this tool belongs to");
  // Exactly one subcommand must be given.
  app.require_subcommand(1);

  // ---- run ----
  host::RunOptions runOptions;
  std::string program;
  // what the program itself would store for a preset nobody has edited
  const host::PresetChoice defaults;
  // These four start as the preset's defaults and reach the run only if one of their options is
  // given (see below).
  int preset = defaults.number;
  int pattern = defaults.pattern;
  double pitch = defaults.pitch;
  double width = defaults.width;
  // The timeout stays text until ParseTimeout reads it, both in the validator and after parsing.
  std::string timeoutSeconds = "30";
  std::string reply;
  std::string runPicture;
  auto* run = app.add_subcommand(
      "run",
      "Serve one request the way the host does: the program runs in a scratch folder on the "
      "request (as JWC_TEMP.TXT) and the file it leaves there is the reply.");
  run->add_option("--program", program,
                  "The program to run (default: specline beside this tool); a path ending in "
                  ".exe runs under Wine");
  run->add_option("--mode", runOptions.mode, "1: first segment only, 2: the whole path")
      ->check(CLI::IsMember({1, 2}))
      ->capture_default_str();
  auto* presetOption =
      run->add_option("--preset", preset,
                      "The preset (1.." + std::to_string(kPresetCount) +
                          ") to set and choose in the settings file written for the run")
          ->check(CLI::Range(1, kPresetCount));
  run->add_option("--draw-preset", runOptions.drawPreset,
                  "Draw this preset (1.." + std::to_string(kPresetCount) +
                      ") instead of the checked one: the program is started with the mode and "
                      "this number, as a host's command for one preset starts it")
      ->check(CLI::Range(1, kPresetCount));
  auto* patternOption =
      run->add_option("--pattern", pattern,
                      "Pattern index of that preset, as in the dialog's list (-1 for none)")
          ->check(CLI::Range(kPatternTable.front().ltyp, kPatternTable.back().ltyp))
          ->capture_default_str();
  auto* pitchOption = run->add_option("--pitch", pitch, "Its pitch")->capture_default_str();
  auto* widthOption = run->add_option("--width", width, "Its width")->capture_default_str();
  const std::string longestTimeout =
      std::to_string(static_cast<long long>(host::kMaxTimeoutSeconds));
  run->add_option("--timeout", timeoutSeconds,
                  "Seconds to wait for the program (above 0, at most " + longestTimeout + ")")
      ->check(CLI::Validator(
          [longestTimeout](std::string& text) {
            // CLI11 takes an empty returned string as valid, so the text passes only when
            // ParseTimeout gives a value.
            if (host::ParseTimeout(text)) return std::string();
            return "a number of seconds above 0 and at most " + longestTimeout +
                   " is needed, got '" + text + "'";
          },
          "SECONDS"))
      ->capture_default_str();
  run->add_option("REQUEST", runOptions.request, "The host's request file")->required();
  run->add_option("-o,--output", reply,
                  "Where to write the reply, byte for byte (default: standard output, as UTF-8)");
  run->add_option("--svg", runPicture, "Also draw request and reply together into this SVG");

  // ---- render ----
  std::vector<fs::path> renderFiles;
  std::string renderPicture;
  auto* render = app.add_subcommand(
      "render",
      "Draw exchange files as SVG: the first (the request) in grey with its picked points "
      "numbered, the later ones (replies) in colour.");
  render->add_option("FILE", renderFiles, "Exchange files, request first")->required();
  render->add_option("-o,--output", renderPicture, "The SVG picture to write")->required();

  // ---- gallery ----
  std::string galleryPicture;
  auto* gallery = app.add_subcommand(
      "gallery", "Draw the plain path and the fifteen patterns with the real generator, as SVG.");
  gallery->add_option("-o,--output", galleryPicture, "The SVG picture to write")->required();

  // ---- reemit ----
  host::ReemitOptions reemitOptions;
  std::string overrides;
  std::string reemitOutput;
  auto* reemit = app.add_subcommand(
      "reemit",
      "Read a drawing with the exchange library and write it whole back as commands "
      "(S_EntAll), in the encoding it came in.");
  reemit->add_flag("--polylines", reemitOptions.polylines,
                   "Write polylines as pl ... # blocks after everything else (S_EntAllp)");
  reemit->add_option("--override", overrides,
                     "Eight integers A1,...,A8: layer group, layer, colour, line type, width, "
                     "text colour, cc code, RGB for colour 10 (default -1,-1,-1,-1,-1,-1,-1,0)");
  reemit->add_option("INPUT", reemitOptions.input, "The exchange file to read")->required();
  reemit->add_option("-o,--output", reemitOutput, "The command file to write")->required();

  // CLI11 would only say that a subcommand is required; name the word it did not know.
  const auto known = app.get_subcommands(
      [&](const CLI::App* sub) { return argc > 1 && sub->check_name(argv[1]); });
  // Only argv[1] is looked at. A first word that is not an option and names no subcommand gets a
  // message naming it, with exit code 2 like other usage errors.
  if (argc > 1 && argv[1][0] != '-' && known.empty()) {
    std::cerr << "specline-host: unknown subcommand '" << argv[1]
              << "' (run, render, gallery or reemit; see --help)\n";
    return 2;
  }

  try {
    // Help and version requests arrive as exceptions from parse, and app.exit prints them and
    // returns their exit code.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Every other parse failure is a usage error: one line on standard error and exit code 2.
    std::cerr << "specline-host: " << OneLine(e.what()) << " (see --help)\n";
    return 2;
  }

  try {
    if (run->parsed()) {
      runOptions.program = program;
      // A preset is set for the run only if any of the four preset options was given. Otherwise
      // runOptions.preset is left as it was.
      if (*presetOption || *patternOption || *pitchOption || *widthOption) {
        // Pitch and width are checked for finiteness only here, after CLI11 has read them as
        // numbers.
        RequireFinite(pitch, "--pitch");
        RequireFinite(width, "--width");
        runOptions.preset = host::PresetChoice{preset, pattern, pitch, width};
      }
      if (!reply.empty()) runOptions.reply = fs::path(reply);
      if (!runPicture.empty()) runOptions.picture = fs::path(runPicture);
      // The text either passed the validator or is the default "30". If ParseTimeout still gives
      // nothing, value() throws std::bad_optional_access, which the catch below reports.
      runOptions.timeout = host::ParseTimeout(timeoutSeconds).value();
      host::RunCommand(runOptions);
    } else if (render->parsed()) {
      host::RenderCommand(renderFiles, renderPicture);
    } else if (gallery->parsed()) {
      host::GalleryCommand(galleryPicture);
    } else if (reemit->parsed()) {
      // The overrides are set only when --override was given. Otherwise reemitOptions keeps its
      // own default.
      if (!overrides.empty()) reemitOptions.overrides = ParseOverrides(overrides);
      reemitOptions.output = reemitOutput;
      host::ReemitCommand(reemitOptions);
    }
  } catch (const std::exception& e) {
    // Any failure inside a command, a HostError or another std::exception, becomes one line on
    // standard error and exit code 1, kept apart from the usage errors' 2.
    std::cerr << "specline-host: " << OneLine(e.what()) << "\n";
    return 1;
  }
  return 0;
}
