// Replays the fuzzers' seeds and every recorded finding through the harness functions the
// fuzzers run, so a fixed fault stays fixed and a seed that once passed keeps passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  fuzz::NamedTarget target;
  std::string folder;  // "corpus" or "crashes"
};

void PrintTo(const Replay& r, std::ostream* out) {
  *out << r.folder << "/" << r.target.name;
}

std::vector<Replay> AllReplays() {
  std::vector<Replay> all;
  for (const fuzz::NamedTarget& t : fuzz::kTargets) {
    all.push_back({t, "corpus"});
    all.push_back({t, "crashes"});
  }
  return all;
}

std::vector<fs::path> StoredInputs(const Replay& r) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(SPECLINE_FUZZ_DIR) / r.folder / std::string(r.target.name);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // The folders hold a README beside the inputs.
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class StoredFuzzInputs : public testing::TestWithParam<Replay> {};

TEST_P(StoredFuzzInputs, KeepEveryProperty) {
  const Replay& r = GetParam();
  const std::vector<fs::path> files = StoredInputs(r);
  // The seeds are the fuzzers' starting points: an empty folder means a wrong path.
  if (r.folder == "corpus") {
    EXPECT_FALSE(files.empty()) << "no seeds found for " << r.target.name;
  }
  for (const fs::path& file : files) {
    const std::string bytes = fuzz::ReadBytes(file);
    const fuzz::Bytes data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(r.target.run(data), "") << file.filename().string();
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, StoredFuzzInputs, testing::ValuesIn(AllReplays()),
                         [](const testing::TestParamInfo<Replay>& param) {
                           return std::string(param.param.target.name) + "_" + param.param.folder;
                         });

}  // namespace
