// Saving text files: exact bytes on disk, and a failed save that leaves the old file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

using platform_test::CaseName;

namespace fs = std::filesystem;
using platform::LoadTextLines;
using platform::SaveTextLines;
using platform::TextEncoding;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using Lines = std::vector<std::u16string>;

struct SaveCase {
  const char* name;
  Lines lines;
  bool utf8Bom;
  std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveBytes : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveBytes, WritesExactly) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"JWC_TEMP.TXT");
  ASSERT_TRUE(SaveTextLines(file, GetParam().lines, GetParam().utf8Bom));
  EXPECT_EQ(ReadBytes(file), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveBytes,
    testing::Values(
        SaveCase{"ReplyHqUtf8", {u"hq"}, true, "\xEF\xBB\xBFhq\r\n"},
        SaveCase{"ReplyHqLegacy", {u"hq"}, false, "hq\r\n"},
        SaveCase{"NoLinesUtf8IsTheMarkAlone", {}, true, "\xEF\xBB\xBF"},
        SaveCase{"NoLinesLegacyIsEmpty", {}, false, ""},
        SaveCase{"EmptyLinesKeepTheirBreaks", {u"", u""}, false, "\r\n\r\n"},
        SaveCase{"JapaneseLegacy", {u"線ｱ", u"x"}, false, "\x90\xFC\xB1\r\nx\r\n"},
        SaveCase{"JapaneseUtf8", {u"線ｱ"}, true, "\xEF\xBB\xBF\xE7\xB7\x9A\xEF\xBD\xB1\r\n"},
        // A line ending in a double quote is an ordinary line.
        SaveCase{"QuoteAtEnd", {u"mt \"a\"", u"hq"}, false, "mt \"a\"\r\nhq\r\n"},
        SaveCase{"SupplementaryUtf8", {u"\U0001F600"}, true, "\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n"},
        SaveCase{"UnpairedSurrogateUtf8",
                 {std::u16string(u"\xDC00")},
                 true,
                 "\xEF\xBB\xBF\xEF\xBF\xBD\r\n"},
        SaveCase{"UnrepresentableLegacy", {u"caf\u00E9 \U0001F600"}, false, "caf? ??\r\n"},
        SaveCase{"NulCharacter", {std::u16string(u"a\0b", 3)}, false, std::string("a\0b\r\n", 5)}),
    CaseName<SaveCase>);

TEST(SaveTextLines, RoundTripInBothEncodings) {
  const Lines lines = {u"hl 0 0 10 10", u"ch 5 5 1 0 \"線ｱ表ソ①～\"", u"", u"  x  ",
                       u"<ＭＳ ゴシック>"};
  for (bool utf8Bom : {true, false}) {
    const TestFolder folder;
    const std::u16string file = folder.file(u"round.txt");
    ASSERT_TRUE(SaveTextLines(file, lines, utf8Bom));
    const platform::LoadedText loaded = LoadTextLines(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.encoding, utf8Bom ? TextEncoding::Utf8Bom : TextEncoding::Legacy);
    EXPECT_EQ(loaded.lines, lines);
  }
}

TEST(SaveTextLines, ReplacesALongerFileCompletely) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"JWC_TEMP.TXT");
  WriteBytes(file, std::string(10000, 'z'));
  ASSERT_TRUE(SaveTextLines(file, Lines{u"hq"}, false));
  EXPECT_EQ(ReadBytes(file), "hq\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT"}));
}

TEST(SaveTextLines, LeavesNothingButTheTarget) {
  const TestFolder folder;
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(SaveTextLines(folder.file(u"a.dat"), Lines{u"1"}, true));
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"a.dat"}));
}

TEST(SaveTextLines, NonAsciiPath) {
  const TestFolder folder;
  const fs::path sub = folder.path() / fs::path(u"ユーザー");
  fs::create_directory(sub);
  const std::u16string file = (sub / fs::path(u"特殊線.dat")).u16string();
  ASSERT_TRUE(SaveTextLines(file, Lines{u"線"}, false));
  EXPECT_EQ(ReadBytes(file), "\x90\xFC\r\n");
}

// --- failures: false, the target as it was, no temporary file ----------------------------------

TEST(SaveTextLines, ReadOnlyTargetFails) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"JWC_TEMP.TXT");
  WriteBytes(file, "old\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(SaveTextLines(file, Lines{u"new"}, false));
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT"}));
}

TEST(SaveTextLines, MissingFolderFails) {
  const TestFolder folder;
  EXPECT_FALSE(SaveTextLines(folder.file(u"missing/JWC_TEMP.TXT"), Lines{u"hq"}, true));
  EXPECT_TRUE(folder.entries().empty());
}

TEST(SaveTextLines, FolderInPlaceOfTheFileFails) {
  const TestFolder folder;
  fs::create_directory(folder.path() / "x.dat");
  WriteBytes(folder.path() / "x.dat" / "inner", "keep");
  EXPECT_FALSE(SaveTextLines(folder.file(u"x.dat"), Lines{u"hq"}, true));
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"x.dat"}));
  EXPECT_EQ(ReadBytes(folder.path() / "x.dat" / "inner"), "keep");
}

// A path through a plain file: no one can create a file there, root included.
TEST(SaveTextLines, PathThroughAFileFails) {
  const TestFolder folder;
  WriteBytes(folder.path() / "plain.txt", "keep");
  EXPECT_FALSE(SaveTextLines(folder.file(u"plain.txt/JWC_TEMP.TXT"), Lines{u"hq"}, true));
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"plain.txt"}));
  EXPECT_EQ(ReadBytes(folder.path() / "plain.txt"), "keep");
}

TEST(SaveTextLines, EmptyPathFails) {
  EXPECT_FALSE(SaveTextLines(u"", Lines{u"hq"}, true));
}

#ifdef _WIN32
// The host, or a virus scanner, holds the file open: it cannot be replaced.
TEST(SaveTextLines, LockedTargetFails) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"JWC_TEMP.TXT");
  WriteBytes(file, "old\r\n");
  const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t*>(file.c_str()), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SaveTextLines(file, Lines{u"new"}, false));
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT"}));
}
#else
// Write access as an ordinary user has it: root writes any file and into any folder, so the save
// runs in a child with that user's rights, in a folder and on a file of that user's. Only cases
// where the file itself may not be written: the user may still rewrite a writable file in a
// folder it may not write into.
struct AccessCase {
  const char* name;
  fs::perms folderMode;
  fs::perms fileMode;
  bool saved;
};

void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(SaveAccess, ReplacesOnlyAFileTheUserMayWrite) {
  const TestFolder folder;
  const fs::path mine = folder.path() / "mine";
  fs::create_directory(mine);
  const fs::path file = mine / "JWC_TEMP.TXT";
  WriteBytes(file, "old\r\n");
  platform_test::GiveToOrdinaryUser(mine);
  platform_test::GiveToOrdinaryUser(file);
  fs::permissions(file, GetParam().fileMode);
  fs::permissions(mine, GetParam().folderMode);
  const std::optional<bool> saved =
      platform_test::InChild([&] { return SaveTextLines(file.u16string(), Lines{u"new"}, false); },
                             platform_test::ChildRights::OrdinaryUser);
  ASSERT_EQ(saved, std::optional<bool>(GetParam().saved));
  EXPECT_EQ(ReadBytes(file), GetParam().saved ? "new\r\n" : "old\r\n");
  EXPECT_EQ(fs::status(file).permissions(), GetParam().fileMode);
  std::vector<fs::path> left(fs::directory_iterator(mine), fs::directory_iterator{});
  EXPECT_EQ(left, std::vector<fs::path>{file});
}

constexpr fs::perms kFolderOpen = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;
constexpr fs::perms kFolderShut = fs::perms::owner_read | fs::perms::owner_exec;
constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read;

INSTANTIATE_TEST_SUITE_P(
    Modes, SaveAccess,
    testing::Values(AccessCase{"WritableFileAndFolder", kFolderOpen, kReadWrite, true},
                    AccessCase{"ReadOnlyFile", kFolderOpen, kReadOnly, false},
                    AccessCase{"ReadOnlyFileAndFolder", kFolderShut, kReadOnly, false},
                    AccessCase{"NoAccessFileReadOnlyFolder", kFolderShut, fs::perms::none, false},
                    // Others may write it, its owner may not.
                    AccessCase{
                        "OnlyOthersMayWrite", kFolderOpen,
                        fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write,
                        false}),
    CaseName<AccessCase>);

// A write that stops half-way (here at the file size limit, in the field on a full disk): the
// old file stays whole and the piece written is removed. The limit only ever holds in a child.
TEST(SaveTextLines, WriteCutShortLeavesTheOldFile) {
  const TestFolder folder;
  const std::u16string target = folder.file(u"JWC_TEMP.TXT");
  const std::u16string other = folder.file(u"small.dat");
  WriteBytes(target, "old\r\n");
  WriteBytes(other, "old\r\n");
  constexpr rlim_t kLimit = 4096;
  const Lines longLines(100, std::u16string(98, u'x'));  // 10000 bytes with the line breaks
  const std::optional<bool> asExpected = platform_test::InChild([&] {
    const rlimit limit{kLimit, kLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
    // A save below the limit still works: it is the size that stops the long one.
    return !SaveTextLines(target, longLines, false) && SaveTextLines(other, Lines{u"new"}, false);
  });
  EXPECT_EQ(asExpected, std::optional<bool>(true));
  EXPECT_EQ(ReadBytes(target), "old\r\n");
  EXPECT_EQ(ReadBytes(other), "new\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT", u"small.dat"}));
}

TEST(SaveTextLines, ReplacedFileKeepsItsPermissions) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"a.dat");
  WriteBytes(file, "old\r\n");
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, mode);
  ASSERT_TRUE(SaveTextLines(file, Lines{u"new"}, false));
  EXPECT_EQ(fs::status(file).permissions(), mode);
}

// Through a symbolic link the linked file gets the new content and the link stays a link.
TEST(SaveTextLines, SymbolicLinkReplacesTheLinkedFile) {
  const TestFolder folder;
  fs::create_directory(folder.path() / "real");
  WriteBytes(folder.path() / "real" / "a.dat", "old\r\n");
  fs::create_symlink(fs::path("real") / "a.dat", folder.path() / "link.dat");
  ASSERT_TRUE(SaveTextLines(folder.file(u"link.dat"), Lines{u"new"}, false));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.dat"));
  EXPECT_EQ(ReadBytes(folder.path() / "real" / "a.dat"), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "real"), fs::directory_iterator()),
            1);
}

// Linux file names are bytes; a path with an unpaired surrogate has no UTF-8 form.
TEST(SaveTextLines, UnrepresentablePathFails) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"x") + u'\xD800';
  EXPECT_FALSE(SaveTextLines(file, Lines{u"hq"}, true));
  EXPECT_FALSE(LoadTextLines(file).ok);
  EXPECT_TRUE(folder.entries().empty());
}
#endif

}  // namespace
