// Loading the exchange file: a generated file of one million lines as the host writes them
// (lines, arcs, circles, texts with Japanese characters, solids, and the attribute lines between
// them) in the legacy code page (CP932). OpenTempFile (read and parse) is timed beside the plain
// read into lines, and BM_OpenOverRead reports the ratio of the two.
//
// Peak memory: run /usr/bin/time -v build/linux/bin/bench_exchange_bench with
//   --benchmark_filter=BM_OpenTempFile --benchmark_min_time=0.0001 (a single pass)
// The file is written in small pieces, so the peak is the loading's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/textfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1'000'000;

std::u16string Ascii(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

std::string Number(std::mt19937& random) {
  char buf[32];
  const int whole = static_cast<int>(random() % 20000) - 10000;
  const int frac = static_cast<int>(random() % 1000);
  std::snprintf(buf, sizeof buf, "%d.%03d", whole, frac);
  return buf;
}

// One line of the mix; about one in five is an attribute line.
std::u16string MakeLine(std::mt19937& random, int k) {
  const auto n = [&random] { return Number(random); };
  static const std::u16string kTexts[] = {u"\u58C1\u82AF\u30C6\u30B9\u30C8 12",
                                          u"\u5E73\u9762\u56F3 \u7B2C\uFF13\u7248", u"W=900 \u6249",
                                          u"\u7A93\u30FBSD-3"};
  switch (k % 20) {
    case 0:
      return Ascii("lg" + std::to_string(k % 16) + " 1");
    case 1:
      return Ascii("ly" + std::to_string(k % 10) + " 2");
    case 5:
      return Ascii("lc" + std::to_string(k % 9 + 1));
    case 9:
      return Ascii("lt" + std::to_string(k % 5 + 1));
    case 13:
      return u"z1";
    case 2:
    case 6:
      return Ascii("ci " + n() + " " + n() + " " + n() + " 0 90 1 0");
    case 3:
      return Ascii("ci " + n() + " " + n() + " " + n());
    case 7:
    case 11:
    case 15:
      return Ascii("ch " + n() + " " + n() + " 1 0 \"") + kTexts[static_cast<size_t>(k) % 4];
    case 17:
      return Ascii("sl " + n() + " " + n() + " " + n() + " " + n() + " " + n() + " " + n());
    case 19:
      return Ascii("sl " + n() + " " + n() + " " + n() + " " + n() + " " + n() + " " + n() + " " +
                   n() + " " + n());
    default:
      return Ascii(n() + " " + n() + " " + n() + " " + n());
  }
}

// The generated file lives in a temporary folder for the whole run.
class BenchFile {
 public:
  BenchFile() {
    folder_ = fs::temp_directory_path() /
              ("specline-exchange-bench-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder_);
    path_ = folder_ / "JWC_TEMP.TXT";
    std::ofstream out(path_, std::ios::binary);
    std::mt19937 random(2024);
    std::u16string chunk;
    for (int k = 0; k < kLines; ++k) {
      chunk += MakeLine(random, k);
      chunk += u"\r\n";
      if (k % 10000 == 9999 || k + 1 == kLines) {
        out << platform::EncodeLegacy(chunk);
        chunk.clear();
      }
    }
    out.close();
    size_ = static_cast<int64_t>(fs::file_size(path_));
  }
  ~BenchFile() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;

  std::u16string Path() const { return path_.u16string(); }
  int64_t Size() const { return size_; }

 private:
  fs::path folder_;
  fs::path path_;
  int64_t size_ = 0;
};

const BenchFile& File() {
  static const BenchFile file;
  return file;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * File().Size());
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["file_MB"] = static_cast<double>(File().Size()) / 1e6;
}

void BM_ReadLines(benchmark::State& state) {
  const std::u16string path = File().Path();
  for (auto _ : state) {
    platform::LoadedText loaded = platform::LoadTextLines(path);
    if (loaded.lines.size() != static_cast<size_t>(kLines)) state.SkipWithError("bad read");
    benchmark::DoNotOptimize(loaded);
  }
  Report(state);
}

// The memory that the stored entities need as records (their texts' own storage included),
// to compare the peak memory of a load with: the file, its lines, and this.
double EntityMegabytes(const TJGdata& d) {
  const auto records = [](int32_t count, size_t size) {
    return static_cast<double>(count) * static_cast<double>(size);
  };
  const auto text = [](const std::u16string& s) {
    // Short texts live inside the string object itself.
    return s.capacity() > 7 ? static_cast<double>((s.capacity() + 1) * sizeof(char16_t)) : 0.0;
  };
  double bytes = records(d.EntN, sizeof(TJwwEntNo)) + records(d.EntLineN, sizeof(TJwwEntLine)) +
                 records(d.EntCircN, sizeof(TJwwEntCircle)) +
                 records(d.EntArcN, sizeof(TJwwEntArc)) + records(d.EntTextN, sizeof(TJwwEntText)) +
                 records(d.EntSld3N, sizeof(TJwwEntSld3)) +
                 records(d.EntSld4N, sizeof(TJwwEntSld4));
  for (int32_t k = 0; k < d.EntTextN; ++k) {
    bytes +=
        text(d.EntText[static_cast<size_t>(k)].st) + text(d.EntText[static_cast<size_t>(k)].fo);
  }
  return bytes / 1e6;
}

void BM_OpenTempFile(benchmark::State& state) {
  const std::u16string path = File().Path();
  int32_t entities = 0;
  double entityMegabytes = 0.0;
  for (auto _ : state) {
    TJGdata data;
    data.OpenTempFile(path);
    entities = data.EntN;
    benchmark::DoNotOptimize(data);
    state.PauseTiming();
    entityMegabytes = EntityMegabytes(data);
    state.ResumeTiming();
  }
  Report(state);
  state.counters["entities"] = entities;
  state.counters["entity_MB"] = entityMegabytes;
}

// Both in turn, timed by hand: the time of OpenTempFile as a multiple of the plain read, by
// the clock and by processor time (the steadier figure on a busy machine).
void BM_OpenOverRead(benchmark::State& state) {
  const std::u16string path = File().Path();
  double readSeconds = 0.0, openSeconds = 0.0;
  double readCpu = 0.0, openCpu = 0.0;
  const auto cpuNow = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuNow();
    {
      platform::LoadedText loaded = platform::LoadTextLines(path);
      benchmark::DoNotOptimize(loaded);
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = cpuNow();
    {
      TJGdata data;
      data.OpenTempFile(path);
      benchmark::DoNotOptimize(data);
    }
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = cpuNow();
    readSeconds += std::chrono::duration<double>(t1 - t0).count();
    openSeconds += std::chrono::duration<double>(t2 - t1).count();
    readCpu += c1 - c0;
    openCpu += c2 - c1;
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_s"] = readSeconds / n;
  state.counters["open_s"] = openSeconds / n;
  state.counters["open_over_read"] = readSeconds > 0.0 ? openSeconds / readSeconds : 0.0;
  state.counters["open_over_read_cpu"] = readCpu > 0.0 ? openCpu / readCpu : 0.0;
}

BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTempFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOverRead)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
