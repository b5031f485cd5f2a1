// Replacing a file through a temporary one: the names tried for the temporary file, a name that
// another writer holds already, and a replacement that fails after the temporary file was made.
#include "filebytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using platform::detail::kTemporaryNameAttempts;
using platform::detail::ReplaceFileContents;
constexpr auto Keep = platform::detail::ReadOnlyTarget::Keep;
using platform::detail::TemporaryNameFor;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using Names = std::vector<std::u16string>;

// --- the names the program makes ------------------------------------------------------------

// Every attempt, of this replacement or of another one, gets a name of its own beside the
// target, so the temporary file lands on the target's file system and rename can replace it.
TEST(TemporaryNameFor, BesideTheTargetAndNeverTheSameTwice) {
  const fs::path target = fs::path("folder") / "JWC_TEMP.TXT";
  std::set<fs::path> names;
  for (unsigned call = 0; call < 50; ++call) {
    for (unsigned attempt : {0u, 1u, kTemporaryNameAttempts - 1}) {
      const fs::path name = TemporaryNameFor(target, attempt);
      EXPECT_EQ(name.parent_path(), target.parent_path());
      const std::string file = name.filename().string();
      EXPECT_EQ(file.rfind("JWC_TEMP.TXT.", 0), 0u) << file;
      EXPECT_NE(name, target);
      EXPECT_TRUE(names.insert(name).second) << file << " came twice";
    }
  }
}

// --- names that are taken -------------------------------------------------------------------

// Stands in for TemporaryNameFor: the names of `taken` first, in turn, then a free one. It notes
// the attempts it was asked for.
struct ScriptedNames {
  std::vector<fs::path> taken;
  std::vector<unsigned> attempts;

  fs::path operator()(const fs::path& target, unsigned attempt) {
    attempts.push_back(attempt);
    if (attempt < taken.size()) return taken[attempt];
    fs::path free = target;
    free += ".free.tmp";
    return free;
  }
};

TEST(ReplaceFileContents, TakenTemporaryNameCostsOneAttempt) {
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  WriteBytes(target, "old\r\n");
  ScriptedNames names{{folder.path() / "a.tmp", folder.path() / "b.tmp"}, {}};
  for (const fs::path& taken : names.taken) WriteBytes(taken, "another writer's");
  ASSERT_TRUE(ReplaceFileContents(target.u16string(), "new\r\n", Keep, std::ref(names)));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  // Another writer's files are neither overwritten nor removed.
  for (const fs::path& taken : names.taken) EXPECT_EQ(ReadBytes(taken), "another writer's");
  EXPECT_EQ(folder.entries(), (Names{u"JWC_TEMP.TXT", u"a.tmp", u"b.tmp"}));
  EXPECT_EQ(names.attempts, (std::vector<unsigned>{0, 1, 2}));
}

TEST(ReplaceFileContents, GivesUpWhenEveryNameIsTaken) {
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  const fs::path taken = folder.path() / "taken.tmp";
  WriteBytes(target, "old\r\n");
  WriteBytes(taken, "another writer's");
  std::vector<unsigned> attempts;
  const auto alwaysTaken = [&](const fs::path&, unsigned attempt) {
    attempts.push_back(attempt);
    return taken;
  };
  EXPECT_FALSE(ReplaceFileContents(target.u16string(), "new\r\n", Keep, alwaysTaken));
  EXPECT_EQ(ReadBytes(target), "old\r\n");
  EXPECT_EQ(ReadBytes(taken), "another writer's");
  EXPECT_EQ(folder.entries(), (Names{u"JWC_TEMP.TXT", u"taken.tmp"}));
  ASSERT_EQ(attempts.size(), kTemporaryNameAttempts);
  for (unsigned k = 0; k < attempts.size(); ++k) EXPECT_EQ(attempts[k], k);
}

// Only a taken name is worth another try: where no file can be made, the first failure ends it.
TEST(ReplaceFileContents, NoSecondAttemptWhereNoFileCanBeMade) {
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  WriteBytes(target, "old\r\n");
  std::vector<unsigned> attempts;
  const auto inMissingFolder = [&](const fs::path&, unsigned attempt) {
    attempts.push_back(attempt);
    return folder.path() / "missing" / "x.tmp";
  };
  EXPECT_FALSE(ReplaceFileContents(target.u16string(), "new\r\n", Keep, inMissingFolder));
  EXPECT_EQ(ReadBytes(target), "old\r\n");
  EXPECT_EQ(attempts, (std::vector<unsigned>{0}));
}

// --- a rename that fails --------------------------------------------------------------------

// Another program puts a folder where the target was while the temporary file is written: the
// rename fails, the temporary file goes and the folder stays as it is.
TEST(ReplaceFileContents, FailedRenameRemovesTheTemporaryFile) {
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  fs::path temporary;
  const auto folderAppears = [&](const fs::path& forTarget, unsigned attempt) {
    fs::create_directory(forTarget);
    WriteBytes(forTarget / "inner", "keep");
    temporary = TemporaryNameFor(forTarget, attempt);
    return temporary;
  };
  EXPECT_FALSE(ReplaceFileContents(target.u16string(), "new\r\n", Keep, folderAppears));
  EXPECT_FALSE(temporary.empty());
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(folder.entries(), (Names{u"JWC_TEMP.TXT"}));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ReadBytes(target / "inner"), "keep");
}

}  // namespace
