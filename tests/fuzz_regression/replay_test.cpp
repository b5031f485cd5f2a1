// Replays the fuzzers' seeds and every recorded finding through the harness functions the
// fuzzers run, so a fixed fault stays fixed and a seed that once passed keeps passing. The seeds
// are fuzz/corpus/<target> and the fixture folders fuzz/seed_folders.txt names for the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = SPECLINE_SOURCE_DIR;

struct Replay {
  fuzz::NamedTarget target;
  std::string folder;  // "corpus", "crashes" or "fixtures"
};

void PrintTo(const Replay& r, std::ostream* out) {
  *out << r.folder << "/" << r.target.name;
}

// fuzz/seed_folders.txt: (target, folder from the repository's root) a line, and the lines
// that are neither that nor a comment.
struct SeedFolder {
  std::string target;
  std::string folder;
};

struct SeedFolderList {
  bool read = false;
  std::vector<SeedFolder> folders;
  std::vector<std::string> malformed;
};

SeedFolderList ReadSeedFolders() {
  SeedFolderList list;
  std::ifstream in(kSourceDir / "fuzz" / "seed_folders.txt");
  list.read = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SeedFolder seed;
    std::string rest;
    if (!(fields >> seed.target) || seed.target.front() == '#') continue;
    if (!(fields >> seed.folder) || (fields >> rest)) {
      list.malformed.push_back(line);
      continue;
    }
    list.folders.push_back(seed);
  }
  return list;
}

bool HasFixtures(std::string_view target) {
  const std::vector<SeedFolder> folders = ReadSeedFolders().folders;
  return std::any_of(folders.begin(), folders.end(),
                     [&](const SeedFolder& seed) { return seed.target == target; });
}

std::vector<Replay> AllReplays() {
  std::vector<Replay> all;
  for (const fuzz::NamedTarget& t : fuzz::kTargets) {
    all.push_back({t, "corpus"});
    all.push_back({t, "crashes"});
    if (HasFixtures(t.name)) all.push_back({t, "fixtures"});
  }
  return all;
}

// The folders a replay reads: one under fuzz/, or the target's fixture folders.
std::vector<fs::path> Folders(const Replay& r) {
  if (r.folder != "fixtures") {
    return {kSourceDir / "fuzz" / r.folder / std::string(r.target.name)};
  }
  std::vector<fs::path> folders;
  for (const SeedFolder& seed : ReadSeedFolders().folders) {
    if (seed.target == r.target.name) folders.push_back(kSourceDir / seed.folder);
  }
  return folders;
}

// Every file in the folder and below it, as libFuzzer reads a seed folder, except the
// repository's own files (a README, .gitattributes).
std::vector<fs::path> StoredInputs(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return files;  // a target without findings has no crashes folder
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file() && name != "README.md" && name.front() != '.') {
      files.push_back(it->path());
    }
  }
  EXPECT_FALSE(ec) << dir.string() << ": " << ec.message();
  std::sort(files.begin(), files.end());
  return files;
}

class StoredFuzzInputs : public testing::TestWithParam<Replay> {};

TEST_P(StoredFuzzInputs, KeepEveryProperty) {
  const Replay& r = GetParam();
  for (const fs::path& dir : Folders(r)) {
    const std::vector<fs::path> files = StoredInputs(dir);
    // Seeds are the fuzzers' starting points: an empty folder means a wrong path.
    if (r.folder != "crashes") {
      EXPECT_FALSE(files.empty()) << "no seeds found in " << dir.string();
    }
    for (const fs::path& file : files) {
      const std::string bytes = fuzz::ReadBytes(file);
      const fuzz::Bytes data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(r.target.run(data), "") << fs::relative(file, kSourceDir).generic_string();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, StoredFuzzInputs, testing::ValuesIn(AllReplays()),
                         [](const testing::TestParamInfo<Replay>& param) {
                           return std::string(param.param.target.name) + "_" + param.param.folder;
                         });

// A line for a target that does not exist, or a folder that does not, would leave seeds out
// without a word.
TEST(FuzzSeedFolders, NameKnownTargetsAndExistingFolders) {
  const SeedFolderList list = ReadSeedFolders();
  ASSERT_TRUE(list.read) << "cannot read fuzz/seed_folders.txt";
  EXPECT_FALSE(list.folders.empty());
  EXPECT_EQ(list.malformed, std::vector<std::string>{});
  for (const SeedFolder& seed : list.folders) {
    EXPECT_TRUE(std::any_of(std::begin(fuzz::kTargets), std::end(fuzz::kTargets),
                            [&](const fuzz::NamedTarget& t) { return t.name == seed.target; }))
        << "no fuzz target " << seed.target;
    EXPECT_TRUE(fs::is_directory(kSourceDir / seed.folder)) << "no folder " << seed.folder;
  }
}

}  // namespace
