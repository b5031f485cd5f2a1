// Replacing a file through a temporary one: the names tried for the temporary file, a name that
// another writer holds already, and a replacement that fails after the temporary file was made.
// Then the reasons a read or a write fails, as the text file functions hand them on.
#include "platform/filebytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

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

// --- why a file failed -----------------------------------------------------------------------

using platform::FileError;

// One read or write in a fresh folder, and the reason it should give. `prepare` lays out the
// folder; `act` does the read or write and answers its reason.
struct ReasonCase {
  const char* name;
  std::function<void(const TestFolder&)> prepare;
  std::function<FileError(const TestFolder&)> act;
  FileError expected;
  bool needsOrdinaryUser = false;  // permissions that root passes through
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

FileError LoadReason(const TestFolder& folder, std::u16string_view name) {
  return platform::LoadTextLines(folder.file(name)).ec;
}

FileError SaveReason(const TestFolder& folder, std::u16string_view name) {
  const std::u16string lines[] = {u"hq"};
  return platform::SaveTextLines(folder.file(name), lines, false).ec;
}

void Nothing(const TestFolder&) {}

class FailureReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReason, IsTheOneThatHappened) {
  const ReasonCase& c = GetParam();
  const TestFolder folder;
  c.prepare(folder);
#ifndef _WIN32
  if (c.needsOrdinaryUser) {
    // Root passes any permission: the read or write runs in a child with an ordinary user's
    // rights, on files of that user's.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      platform_test::GiveToOrdinaryUser(entry.path());
    }
    const std::optional<bool> asExpected = platform_test::InChild(
        [&] { return c.act(folder) == c.expected; }, platform_test::ChildRights::OrdinaryUser);
    EXPECT_EQ(asExpected, std::optional<bool>(true));
    return;
  }
#endif
  EXPECT_EQ(c.act(folder), c.expected);
}

std::vector<ReasonCase> ReasonCases() {
  std::vector<ReasonCase> cases = {
      ReasonCase{"ReadExisting",
                 [](const TestFolder& f) { WriteBytes(f.path() / "in.txt", "hq\r\n"); },
                 [](const TestFolder& f) { return LoadReason(f, u"in.txt"); }, FileError::ok},
      ReasonCase{"ReadMissingFile", Nothing,
                 [](const TestFolder& f) { return LoadReason(f, u"missing.txt"); },
                 FileError::missing},
      ReasonCase{"ReadInMissingFolder", Nothing,
                 [](const TestFolder& f) { return LoadReason(f, u"none/in.txt"); },
                 FileError::missing},
      ReasonCase{"ReadFolder", [](const TestFolder& f) { fs::create_directory(f.path() / "sub"); },
                 [](const TestFolder& f) { return LoadReason(f, u"sub"); }, FileError::is_folder},
      // An image picked by mistake: its bytes are read all the same, but it is no text.
      ReasonCase{"ReadNulBytes",
                 [](const TestFolder& f) {
                   WriteBytes(f.path() / "in.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
                 },
                 [](const TestFolder& f) { return LoadReason(f, u"in.png"); },
                 FileError::bad_encoding},
      ReasonCase{"ReadNulBytesAfterUtf8Mark",
                 [](const TestFolder& f) {
                   WriteBytes(f.path() / "in.txt", std::string("\xEF\xBB\xBFhq\0\r\n", 8));
                 },
                 [](const TestFolder& f) { return LoadReason(f, u"in.txt"); },
                 FileError::bad_encoding},
      // In UTF-16 every ASCII character has a NUL byte beside it.
      ReasonCase{"ReadUtf16",
                 [](const TestFolder& f) {
                   WriteBytes(f.path() / "in.txt", std::string("\xFF\xFEh\0q\0\r\0\n\0", 10));
                 },
                 [](const TestFolder& f) { return LoadReason(f, u"in.txt"); }, FileError::ok},
      ReasonCase{"SaveNew", Nothing, [](const TestFolder& f) { return SaveReason(f, u"out.txt"); },
                 FileError::ok},
      ReasonCase{"SaveInMissingFolder", Nothing,
                 [](const TestFolder& f) { return SaveReason(f, u"none/out.txt"); },
                 FileError::missing},
      ReasonCase{"SaveOntoFolder",
                 [](const TestFolder& f) { fs::create_directory(f.path() / "sub"); },
                 [](const TestFolder& f) { return SaveReason(f, u"sub"); }, FileError::is_folder},
      // A read-only file that is to be kept (a settings file) is kept, whoever asks.
      ReasonCase{"SaveOverKeptReadOnlyFile",
                 [](const TestFolder& f) {
                   WriteBytes(f.path() / "out.txt", "old");
                   fs::permissions(f.path() / "out.txt", fs::perms::owner_read);
                 },
                 [](const TestFolder& f) { return SaveReason(f, u"out.txt"); },
                 FileError::not_writable}};
#ifndef _WIN32
  const std::vector<ReasonCase> permissions = {
      ReasonCase{"ReadWithoutPermission",
                 [](const TestFolder& f) {
                   WriteBytes(f.path() / "in.txt", "hq\r\n");
                   fs::permissions(f.path() / "in.txt", fs::perms::owner_write);
                 },
                 [](const TestFolder& f) { return LoadReason(f, u"in.txt"); },
                 FileError::not_readable, true},
      // No new file may be made in the folder, and there is no old one to rewrite in place.
      ReasonCase{"SaveInFolderNotWritable",
                 [](const TestFolder& f) {
                   fs::create_directory(f.path() / "sub");
                   fs::permissions(f.path() / "sub", fs::perms::owner_read | fs::perms::owner_exec);
                 },
                 [](const TestFolder& f) { return SaveReason(f, u"sub/out.txt"); },
                 FileError::not_writable, true}};
  cases.insert(cases.end(), permissions.begin(), permissions.end());
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, FailureReason, testing::ValuesIn(ReasonCases()),
                         platform_test::CaseName<ReasonCase>);

}  // namespace
