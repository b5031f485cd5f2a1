// Load speed of text files: about 50 MB in the legacy code page (CP932), once as exchange-file
// lines and once as a single line, and the same lines in UTF-8. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 50 * 1024 * 1024;

// The generated files live in one temporary folder for the whole run.
class BenchFiles {
 public:
  BenchFiles() {
    folder_ = fs::temp_directory_path() /
              ("specline-textfile-bench-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder_);
  }
  ~BenchFiles() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  BenchFiles(const BenchFiles&) = delete;
  BenchFiles& operator=(const BenchFiles&) = delete;

  // Writes `piece` repeated to about kTargetBytes, once per name; returns the path and size.
  std::pair<std::u16string, std::size_t> Make(const std::string& name, const std::string& mark,
                                              const std::string& piece) {
    const fs::path file = folder_ / name;
    if (!fs::exists(file)) {
      std::ofstream out(file, std::ios::binary);
      out << mark;
      for (std::size_t size = mark.size(); size + piece.size() <= kTargetBytes;
           size += piece.size()) {
        out << piece;
      }
    }
    return {file.u16string(), static_cast<std::size_t>(fs::file_size(file))};
  }

 private:
  fs::path folder_;
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void RunLoad(benchmark::State& state, const std::string& name, const std::string& mark,
             const std::string& piece) {
  const auto [path, size] = Files().Make(name, mark, piece);
  std::size_t lines = 0;
  for (auto _ : state) {
    platform::LoadedText loaded = platform::LoadTextLines(path);
    if (!loaded.ok) state.SkipWithError("the generated file could not be loaded");
    lines = loaded.lines.size();
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["lines"] = static_cast<double>(lines);
}

// A line as the host writes them: numbers, a command and Japanese text ("線表").
const std::string kCp932Line = "ch 12.5 -3.25 100 200 1 0 \"\x90\xFC\x95\x5C\xB1\"\r\n";
const std::string kUtf8Line =
    "ch 12.5 -3.25 100 200 1 0 \"\xE7\xB7\x9A\xE8\xA1\xA8\xEF\xBD\xB1\"\r\n";

void BM_LoadCp932Lines(benchmark::State& state) {
  RunLoad(state, "cp932-lines.txt", "", kCp932Line);
}
void BM_LoadCp932SingleLine(benchmark::State& state) {
  RunLoad(state, "cp932-single.txt", "",
          "\x90\xFC\xB1"
          "a");
}
void BM_LoadUtf8Lines(benchmark::State& state) {
  RunLoad(state, "utf8-lines.txt", "\xEF\xBB\xBF", kUtf8Line);
}

void BM_SaveCp932Lines(benchmark::State& state) {
  const auto [path, size] = Files().Make("cp932-lines.txt", "", kCp932Line);
  const platform::LoadedText loaded = platform::LoadTextLines(path);
  const std::u16string target = path + u".saved";
  for (auto _ : state) {
    if (!platform::SaveTextLines(target, loaded.lines, false)) {
      state.SkipWithError("could not save");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_LoadCp932Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCp932SingleLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUtf8Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCp932Lines)->Unit(benchmark::kMillisecond);

}  // namespace
