// Loading text files: the mark decides the encoding, lines end at CR LF, CR or LF, and nothing
// in the bytes stops a load. All file contents are written out byte by byte.
#include <gtest/gtest.h>

#include <array>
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
#endif

namespace {

using platform_test::CaseName;

namespace fs = std::filesystem;
using platform::LoadTextLines;
using platform::TextEncoding;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using Lines = std::vector<std::u16string>;

// Loads the bytes as a file; the same file handed out line by line must give the same.
platform::LoadedText LoadBytes(const std::string& bytes) {
  const TestFolder folder;
  WriteBytes(folder.file(u"in.txt"), bytes);
  platform::LoadedText loaded = LoadTextLines(folder.file(u"in.txt"));
  const platform::TextFileLines text(folder.file(u"in.txt"));
  EXPECT_EQ(text.ok(), loaded.ok);
  EXPECT_EQ(text.encoding(), loaded.encoding);
  EXPECT_EQ(text.error(), loaded.ec);
  EXPECT_EQ(platform_test::HandedOutLines(folder / "in.txt"), loaded.lines);
  return loaded;
}

// --- every encoding with every kind of line end ------------------------------------------------

// The same four lines in each encoding, with that encoding's CR and LF. The last line is not
// empty, so that it shows whether a final line break is taken for a further line.
struct EncodingForm {
  const char* name;
  TextEncoding encoding;
  std::string mark;
  std::array<std::string, 4> lines;
  std::string cr;
  std::string lf;
};

const Lines kFourLines = {u"ab", u"線ｱ", u"", u"c"};

const std::array<EncodingForm, 4> kForms = {{
    {"Legacy", TextEncoding::Legacy, "", {"ab", "\x90\xFC\xB1", "", "c"}, "\r", "\n"},
    {"Utf8",
     TextEncoding::Utf8Bom,
     "\xEF\xBB\xBF",
     {"ab", "\xE7\xB7\x9A\xEF\xBD\xB1", "", "c"},
     "\r",
     "\n"},
    {"Utf16LE",
     TextEncoding::Utf16LE,
     "\xFF\xFE",
     {std::string("a\0b\0", 4), "\xDA\x7D\x71\xFF", "", std::string("c\0", 2)},
     std::string("\r\0", 2),
     std::string("\n\0", 2)},
    {"Utf16BE",
     TextEncoding::Utf16BE,
     "\xFE\xFF",
     {std::string("\0a\0b", 4), "\x7D\xDA\xFF\x71", "", std::string("\0c", 2)},
     std::string("\0\r", 2),
     std::string("\0\n", 2)},
}};

enum class Breaks { CrLf, Cr, Lf, Mixed };

struct LineEndCase {
  const EncodingForm* form;
  Breaks breaks;
  bool finalBreak;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
  *os << c.form->name << " breaks " << static_cast<int>(c.breaks) << (c.finalBreak ? " final" : "");
}

std::string FileBytes(const LineEndCase& c) {
  const EncodingForm& f = *c.form;
  std::string bytes = f.mark;
  for (std::size_t k = 0; k < f.lines.size(); ++k) {
    bytes += f.lines[k];
    if (k + 1 == f.lines.size() && !c.finalBreak) break;
    Breaks kind = c.breaks;
    if (kind == Breaks::Mixed) kind = std::array{Breaks::CrLf, Breaks::Lf, Breaks::Cr}[k % 3];
    switch (kind) {
      case Breaks::CrLf:
        bytes += f.cr + f.lf;
        break;
      case Breaks::Cr:
        bytes += f.cr;
        break;
      default:
        bytes += f.lf;
        break;
    }
  }
  return bytes;
}

class LoadLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(LoadLineEnds, GivesTheSameLines) {
  const platform::LoadedText loaded = LoadBytes(FileBytes(GetParam()));
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.encoding, GetParam().form->encoding);
  EXPECT_EQ(loaded.lines, kFourLines);
}

std::string LineEndCaseName(const testing::TestParamInfo<LineEndCase>& param) {
  static const char* const kBreakNames[] = {"CrLf", "Cr", "Lf", "Mixed"};
  return std::string(param.param.form->name) + "_" +
         kBreakNames[static_cast<int>(param.param.breaks)] +
         (param.param.finalBreak ? "_FinalBreak" : "_NoFinalBreak");
}

std::vector<LineEndCase> AllLineEndCases() {
  std::vector<LineEndCase> cases;
  for (const EncodingForm& form : kForms) {
    for (Breaks breaks : {Breaks::CrLf, Breaks::Cr, Breaks::Lf, Breaks::Mixed}) {
      for (bool finalBreak : {true, false}) cases.push_back({&form, breaks, finalBreak});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, LoadLineEnds, testing::ValuesIn(AllLineEndCases()),
                         LineEndCaseName);

// --- where lines begin and end -------------------------------------------------------------------

struct SplitCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(LoadSplit, Lines) {
  const platform::LoadedText loaded = LoadBytes(GetParam().bytes);
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, LoadSplit,
    testing::Values(
        SplitCase{"EmptyFile", "", {}}, SplitCase{"Utf8MarkOnly", "\xEF\xBB\xBF", {}},
        SplitCase{"Utf16MarkOnly", "\xFF\xFE", {}}, SplitCase{"OneLineNoBreak", "hq", {u"hq"}},
        SplitCase{"OneLineWithBreak", "hq\r\n", {u"hq"}}, SplitCase{"OnlyABreak", "\r\n", {u""}},
        SplitCase{"TwoBreaks", "\r\n\r\n", {u"", u""}},
        SplitCase{"EmptyLastLine", "a\r\n\r\n", {u"a", u""}},
        // LF then CR are two breaks, not one.
        SplitCase{"LfCr", "\n\r", {u"", u""}}, SplitCase{"CrCrLf", "a\r\r\nb", {u"a", u"", u"b"}},
        SplitCase{"EachKind", "a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
        SplitCase{"LoneCrAtEnd", "a\r", {u"a"}}, SplitCase{"SpacesKept", " a \t\r\n", {u" a \t"}},
        // The mark of another encoding after the first two bytes is just text.
        SplitCase{"Utf8MarkTwiceKeepsTheSecond", "\xEF\xBB\xBF\xEF\xBB\xBFx", {u"\uFEFFx"}}),
    CaseName<SplitCase>);

// --- what the mark decides ----------------------------------------------------------------------

TEST(LoadTextLines, Utf8WithoutMarkIsReadInTheLegacyCodePage) {
  // E7 B7 9A is "線" in UTF-8; in CP932 E7 B7 is "邱" and 9A alone starts an incomplete pair.
  const platform::LoadedText loaded = LoadBytes("\xE7\xB7\x9A");
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.encoding, TextEncoding::Legacy);
  EXPECT_EQ(loaded.lines, (Lines{u"邱\uFFFD"}));
}

TEST(LoadTextLines, MarkIsNotPartOfTheText) {
  for (const std::string& bytes : {std::string("\xEF\xBB\xBFx"), std::string("\xFF\xFEx\0", 4),
                                   std::string("\xFE\xFF\0x", 4)}) {
    const platform::LoadedText loaded = LoadBytes(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.lines, (Lines{u"x"}));
  }
}

// --- nothing in the bytes stops a load ---------------------------------------------------------

struct DecodeCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(LoadDecode, Lines) {
  const platform::LoadedText loaded = LoadBytes(GetParam().bytes);
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.lines, GetParam().lines);
}

// UTF-8 replaces each maximal piece of an ill-formed sequence by one U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Utf8, LoadDecode,
    testing::Values(
        DecodeCase{"FourByteCharacter", "\xEF\xBB\xBF\xF0\x9F\x98\x80", {u"\U0001F600"}},
        DecodeCase{"LeadThenAscii",
                   "\xEF\xBB\xBF"
                   "a\xC3(b",
                   {u"a\uFFFD(b"}},
        DecodeCase{"LoneContinuation", "\xEF\xBB\xBF\x80x", {u"\uFFFDx"}},
        DecodeCase{"Overlong", "\xEF\xBB\xBF\xC0\xAF", {u"\uFFFD\uFFFD"}},
        DecodeCase{"OverlongThreeBytes", "\xEF\xBB\xBF\xE0\x80\xAF", {u"\uFFFD\uFFFD\uFFFD"}},
        DecodeCase{"EncodedSurrogate", "\xEF\xBB\xBF\xED\xA0\x80", {u"\uFFFD\uFFFD\uFFFD"}},
        DecodeCase{"AboveUnicode", "\xEF\xBB\xBF\xF4\x90\x80\x80", {u"\uFFFD\uFFFD\uFFFD\uFFFD"}},
        DecodeCase{"NeverALead", "\xEF\xBB\xBF\xF5z", {u"\uFFFDz"}},
        DecodeCase{"TruncatedBeforeBreak", "\xEF\xBB\xBF\xE7\xB7\r\nok", {u"\uFFFD", u"ok"}},
        DecodeCase{"TruncatedAtEnd", "\xEF\xBB\xBFx\xF0\x9F\x98", {u"x\uFFFD"}}),
    CaseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(
    Utf16, LoadDecode,
    testing::Values(
        DecodeCase{"OddLengthLE",
                   std::string("\xFF\xFE"
                               "A\0B",
                               5),
                   {u"A\uFFFD"}},
        DecodeCase{"OddLengthBE", std::string("\xFE\xFF\0A\0", 5), {u"A\uFFFD"}},
        DecodeCase{"SurrogatePairLE", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {u"\U0001F600"}},
        DecodeCase{"SurrogatePairBE", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), {u"\U0001F600"}},
        // An unpaired surrogate is a code unit like any other and is kept.
        DecodeCase{"UnpairedSurrogateKept",
                   std::string("\xFF\xFE\x00\xD8"
                               "A\0",
                               6),
                   {std::u16string(u"\xD800"
                                   u"A")}}),
    CaseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(Legacy, LoadDecode,
                         testing::Values(DecodeCase{"InvalidBytesThenTheRest",
                                                    "A\x90\r\nB\x85\x40"
                                                    "C\r\nD",
                                                    {u"A\uFFFD", u"B\uFFFD@C", u"D"}},
                                         DecodeCase{
                                             "LeadByteAtEnd", "ok\r\n\x90", {u"ok", u"\uFFFD"}}),
                         CaseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(
    NulBytes, LoadDecode,
    testing::Values(
        DecodeCase{"Legacy",
                   std::string("a\0b\r\n\0", 6),
                   {std::u16string(u"a\0b", 3), std::u16string(1, u'\0')}},
        DecodeCase{"Utf8", std::string("\xEF\xBB\xBF\0\n", 5), {std::u16string(1, u'\0')}},
        DecodeCase{"Utf16LE", std::string("\xFF\xFE\0\0\n\0", 6), {std::u16string(1, u'\0')}}),
    CaseName<DecodeCase>);

// --- files that cannot be read -------------------------------------------------------------------

TEST(LoadTextLines, MissingFileIsNotOk) {
  const TestFolder folder;
  EXPECT_FALSE(LoadTextLines(folder.file(u"missing.txt")).ok);
}

TEST(LoadTextLines, MissingFolderIsNotOk) {
  const TestFolder folder;
  EXPECT_FALSE(LoadTextLines(folder.file(u"no-such-folder/in.txt")).ok);
}

// Nothing of a file that cannot be read is handed out, and the reason is LoadTextLines's.
TEST(TextFileLines, AFileThatCannotBeReadHandsOutNoLine) {
  const TestFolder folder;
  fs::create_directory(folder.path() / "JWC_TEMP.TXT");
  const struct {
    std::u16string path;
    platform::FileError error;
  } cases[] = {{folder.file(u"missing.txt"), platform::FileError::missing},
               {folder.file(u"JWC_TEMP.TXT"), platform::FileError::is_folder}};
  for (const auto& c : cases) {
    const platform::TextFileLines text(c.path);
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.error(), c.error);
    EXPECT_EQ(LoadTextLines(c.path).ec, c.error);
    std::size_t handedOut = 0;
    text.ForEachLine([&](std::u16string_view) { ++handedOut; });
    EXPECT_EQ(handedOut, 0u);
  }
}

TEST(LoadTextLines, FolderIsNotOk) {
  const TestFolder folder;
  fs::create_directory(folder.path() / "JWC_TEMP.TXT");
  const platform::LoadedText loaded = LoadTextLines(folder.file(u"JWC_TEMP.TXT"));
  EXPECT_FALSE(loaded.ok);
  EXPECT_TRUE(loaded.lines.empty());
}

// A path through a plain file: no one can open it, root included.
TEST(LoadTextLines, PathThroughAFileIsNotOk) {
  const TestFolder folder;
  WriteBytes(folder.path() / "plain.txt", "hq\r\n");
  EXPECT_FALSE(LoadTextLines(folder.file(u"plain.txt/in.txt")).ok);
  EXPECT_EQ(ReadBytes(folder.path() / "plain.txt"), "hq\r\n");
}

TEST(LoadTextLines, EmptyPathIsNotOk) {
  EXPECT_FALSE(LoadTextLines(u"").ok);
}

#ifdef _WIN32
// Another program holds the file open without sharing it.
TEST(LoadTextLines, LockedFileIsNotOk) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"locked.txt");
  WriteBytes(file, "hq\r\n");
  const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t*>(file.c_str()), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(LoadTextLines(file).ok);
  CloseHandle(lock);
  EXPECT_TRUE(LoadTextLines(file).ok);
}
#else
// Read access as an ordinary user has it: root reads any file whatever its mode, so the load
// runs in a child with that user's rights, on a file of that user's.
struct AccessCase {
  const char* name;
  fs::perms mode;
  bool readable;
};

void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(LoadAccess, OkOnlyWhenTheUserMayRead) {
  const TestFolder folder;
  const std::u16string file = folder.file(u"mine.txt");
  WriteBytes(file, "hq\r\n");
  platform_test::GiveToOrdinaryUser(file);
  fs::permissions(file, GetParam().mode);
  const bool readable = GetParam().readable;
  const std::optional<bool> asExpected = platform_test::InChild(
      [&] {
        const platform::LoadedText loaded = LoadTextLines(file);
        if (!readable) return !loaded.ok && loaded.lines.empty();
        return loaded.ok && loaded.lines == Lines{u"hq"};
      },
      platform_test::ChildRights::OrdinaryUser);
  EXPECT_EQ(asExpected, std::optional<bool>(true));
}

constexpr fs::perms kRead = fs::perms::owner_read;
constexpr fs::perms kWrite = fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(
    Modes, LoadAccess,
    testing::Values(AccessCase{"ReadWrite", kRead | kWrite, true},
                    AccessCase{"ReadOnly", kRead, true}, AccessCase{"WriteOnly", kWrite, false},
                    AccessCase{"NoAccess", fs::perms::none, false},
                    // The owner's bits decide for the owner, whatever the others may do.
                    AccessCase{"OthersOnly", fs::perms::group_read | fs::perms::others_read,
                               false}),
    CaseName<AccessCase>);
#endif

// --- paths ---------------------------------------------------------------------------------------

// A Japanese user's folder: the path goes to the system as UTF-16 (Windows) or UTF-8 (Linux).
TEST(LoadTextLines, NonAsciiPath) {
  const TestFolder folder;
  const fs::path sub = folder.path() / fs::path(u"図面データ");
  fs::create_directory(sub);
  const fs::path file = sub / fs::path(u"設定.dat");
  WriteBytes(file, "\x90\xFC\r\n");
  const platform::LoadedText loaded = LoadTextLines(file.u16string());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.lines, (Lines{u"線"}));
}

}  // namespace
