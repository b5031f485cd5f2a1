// The real program, started as the host starts it: copied into a scratch folder with
// JWC_TEMP.TXT (and maybe its settings file) beside it, run from another working folder without
// a display, and judged by the files it leaves. The Windows build runs specline.exe under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "generator/SpecialLine.h"
#include "tests/app/run_program.h"
#include "tests/app/scratch.h"
#include "tests/common/test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

constexpr const char* kSettingsFile = "specline.dat";

std::string Data(const std::string& name) {
  return ReadBytes(fs::path(SPECLINE_TEST_DATA) / "app" / name);
}

class ProgramRunTest : public ::testing::Test {
 protected:
  explicit ProgramRunTest(std::u16string_view folderName = u"specline-e2e") : folder(folderName) {
    fs::copy_file(BuiltProgram(), folder / kProgramFile);
    // The dialog's module, where the program has one, goes along: dialog mode needs it.
    const fs::path module = BuiltProgram().parent_path() / "specline-dialog.so";
    if (fs::exists(module)) fs::copy_file(module, folder / "specline-dialog.so");
  }

  // Runs the copy with the given arguments; it must end by itself with exit code 0.
  void Run(const std::vector<std::u16string>& args,
           const std::vector<EnvironmentChange>& env = {}) {
    const ProgramRun run = RunProgram(folder / kProgramFile, args, elsewhere.path(), env);
    ASSERT_TRUE(run.finished) << "the program did not end by itself";
    EXPECT_EQ(run.exitCode, 0);
    // Files belong beside the program, never in the working folder.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  }

  specline_test::TestFolder folder;
  specline_test::TestFolder elsewhere{u"specline-cwd"};
  fs::path exchange = folder / "JWC_TEMP.TXT";
  fs::path settings = folder / kSettingsFile;
};

TEST(ProgramBuilt, BesideTheTests) {
  EXPECT_TRUE(fs::is_regular_file(BuiltProgram())) << BuiltProgram();
}

// ---- Arguments -------------------------------------------------------------------------------

struct ArgumentCase {
  std::vector<std::u16string> args;
  const char* reply;  // the exchange file after the run; nullptr: left as the host wrote it
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
  *os << "arguments:";
  for (const std::u16string& arg : c.args) {
    const std::u8string utf8 = std::filesystem::path(arg).u8string();
    *os << " '" << std::string(utf8.begin(), utf8.end()) << "'";
  }
}

class ArgumentTest : public ProgramRunTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentTest, RunModeFromTheFirstArgument) {
  const std::string request = Data("request_five.txt");
  WriteBytes(exchange, request);
  WriteBytes(settings, Data("plain_path.dat"));
  Run(GetParam().args);
  EXPECT_EQ(ReadBytes(exchange), GetParam().reply ? Data(GetParam().reply) : request);
  // Every mode rewrites the settings file, here with the presets and position as loaded.
  EXPECT_EQ(ReadBytes(settings), Data("plain_path.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ArgumentTest,
    ::testing::Values(ArgumentCase{{u"1"}, "reply_five_1.txt"},
                      ArgumentCase{{u"2"}, "reply_five_2.txt"},
                      ArgumentCase{{u"2", u"1"}, "reply_five_2.txt"},
                      ArgumentCase{{u"x", u"1"}, nullptr}, ArgumentCase{{u" 1"}, nullptr},
                      ArgumentCase{{u"01"}, nullptr}, ArgumentCase{{}, nullptr},
                      ArgumentCase{{u"\uFF12"}, nullptr}, ArgumentCase{{u"作図"}, nullptr}));

// ---- A preset named by the second argument ----------------------------------------------------

// Every preset k is a double line of width 2k, so the preset drawn along (0,0)-(100,0) can be
// told from its reply: lines at y = k and y = -k.
std::string SettingsWithDoubleLines(int checked) {
  std::string text =
      "\xEF\xBB\xBF"
      "50\r\n50\r\n" +
      std::to_string(checked) + "\r\n";
  for (int k = 1; k <= kPresetCount; ++k) text += "0\r\n10\r\n" + std::to_string(2 * k) + "\r\n";
  return text;
}

// The request's context comes back first, then the double line of preset k, left then right:
// from (0, k) to (100, k) and from (0, -k) to (100, -k). The generator turns its offsets by the
// segment's angle, which leaves a rounding error far below a micrometre in x.
void ExpectDoubleLineReply(const std::string& reply, int k) {
  const std::string context = "lg2\r\nly5\r\nlc3\r\nlt2\r\nlw4\r\n";
  ASSERT_EQ(reply.substr(0, context.size()), context) << reply;
  std::istringstream lines(reply.substr(context.size()));
  for (const double y : {double(k), -double(k)}) {
    double x1 = 1, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(lines >> x1 >> y1 >> x2 >> y2) << reply;
    EXPECT_NEAR(x1, 0.0, 1e-12);
    EXPECT_EQ(y1, y);
    EXPECT_EQ(x2, 100.0);
    EXPECT_EQ(y2, y);
  }
  std::string rest;
  EXPECT_FALSE(lines >> rest) << "more than a double line: " << reply;
}

struct NamedPresetCase {
  std::vector<std::u16string> args;
  int checked;  // the settings file's checked preset
  int drawn;    // the preset whose lines the reply holds
};

void PrintTo(const NamedPresetCase& c, std::ostream* os) {
  PrintTo(ArgumentCase{c.args, nullptr}, os);
  *os << ", preset " << c.checked << " checked";
}

class NamedPresetTest : public ProgramRunTest,
                        public ::testing::WithParamInterface<NamedPresetCase> {};

TEST_P(NamedPresetTest, SecondArgumentPicksThePresetAndStoresNothing) {
  WriteBytes(exchange, "lg2 1\r\nly5 1\r\nlc3\r\nlt2\r\nlw4\r\nhp1 0 0\r\nhp2 100 0\r\n");
  const std::string stored = SettingsWithDoubleLines(GetParam().checked);
  WriteBytes(settings, stored);
  Run(GetParam().args);
  ExpectDoubleLineReply(ReadBytes(exchange), GetParam().drawn);
  EXPECT_EQ(ReadBytes(settings), stored);  // the checked preset stays the stored one
}

std::vector<NamedPresetCase> NamedPresetCases() {
  std::vector<NamedPresetCase> cases;
  for (int n = 1; n <= kPresetCount; ++n) {
    const std::u16string text = fs::path(std::to_string(n)).u16string();
    const int checked = n == 7 ? 3 : 7;  // never the one named
    cases.push_back({{u"2", text}, checked, n});
    cases.push_back({{u"1", text}, checked, n});
  }
  // Anything but the exact number of a preset is ignored: the checked preset is drawn.
  const std::u16string pastTheLast = fs::path(std::to_string(kPresetCount + 1)).u16string();
  for (const std::u16string_view ignored :
       {std::u16string_view(u"0"), std::u16string_view(pastTheLast), std::u16string_view(u"x"),
        std::u16string_view(u"05"), std::u16string_view(u" 3"), std::u16string_view(u"3 "),
        std::u16string_view(u"+3"), std::u16string_view(u"\uFF13"), std::u16string_view(u""),
        std::u16string_view(u"choosE")}) {
    cases.push_back({{u"2", std::u16string(ignored)}, 5, 5});
  }
  cases.push_back({{u"2", u"4", u"9"}, 5, 4});  // a third argument is ignored
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SecondArgument, NamedPresetTest, ::testing::ValuesIn(NamedPresetCases()));

// ---- The exchange file -----------------------------------------------------------------------

struct ExchangeCase {
  const char* request;  // nullptr: no exchange file
  const char* reply;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
  *os << (c.request ? c.request : "no exchange file");
}

class ExchangeFileTest : public ProgramRunTest,
                         public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ExchangeFileTest, PolylineReplyInTheRequestsEncoding) {
  if (GetParam().request) WriteBytes(exchange, Data(GetParam().request));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), Data(GetParam().reply));
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExchangeFileTest,
                         ::testing::Values(ExchangeCase{"request_cp932.txt", "reply_jp_2.txt"},
                                           ExchangeCase{"request_utf8.txt", "reply_jp_2_utf8.txt"},
                                           ExchangeCase{"request_utf16le.txt", "reply_jp_2.txt"},
                                           ExchangeCase{"request_bz.txt", "reply_bz_2.txt"},
                                           ExchangeCase{nullptr, "reply_default_context.txt"}));

TEST_F(ProgramRunTest, NinetyEightSegmentsAtMost) {
  std::string request;
  std::string reply = scratch::CrLfLines({"lg0", "ly0", "lc1", "lt1"});
  auto x = [](int k) { return std::to_string(k * 3); };
  auto y = [](int k) { return std::to_string(k % 3 == 0 ? -7 : k % 3); };
  for (int k = 1; k <= 99; ++k)
    request += "hp" + std::to_string(k) + " " + x(k) + " " + y(k) + "\r\n";
  for (int k = 1; k <= 98; ++k)
    reply += x(k) + " " + y(k) + " " + x(k + 1) + " " + y(k + 1) + "\r\n";
  WriteBytes(exchange, request);
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), reply);
}

TEST_F(ProgramRunTest, OneSegmentOfNinetyNine) {
  std::string request;
  for (int k = 1; k <= 99; ++k)
    request += "hp" + std::to_string(k) + " " + std::to_string(k) + " 0\r\n";
  WriteBytes(exchange, request);
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"1"});
  EXPECT_EQ(ReadBytes(exchange), scratch::CrLfLines({"lg0", "ly0", "lc1", "lt1", "1 0 2 0"}));
}

TEST_F(ProgramRunTest, ExchangeFileTakenByAFolder) {
  fs::create_directory(exchange);
  Run({u"2"});
  EXPECT_TRUE(fs::is_directory(exchange));
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

#ifdef _WIN32
// The host (or a virus scanner) still holds the file: nothing can be read, written or deleted.
TEST_F(ProgramRunTest, LockedExchangeFileStaysAsItWas) {
  const std::string request = Data("request_five.txt");
  WriteBytes(exchange, request);
  HANDLE lock = CreateFileW(exchange.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Run({u"2"});
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(exchange), request);
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

// The host waits for the reply in its exchange file, read-only or not.
TEST_F(ProgramRunTest, ReadOnlyExchangeFileGetsTheReply) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  ASSERT_TRUE(SetFileAttributesW(exchange.c_str(), FILE_ATTRIBUTE_READONLY));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_five_2.txt"));
  EXPECT_EQ(GetFileAttributesW(exchange.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// A read-only settings file is its user's choice: it is kept as it is.
TEST_F(ProgramRunTest, ReadOnlySettingsFileIsKept) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("values_lf.dat"));
  ASSERT_TRUE(SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY));
  Run({u"2"});
  SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(settings), Data("values_lf.dat"));
}
#else
// A display that does not exist: a batch run must not even try to reach it.
TEST_F(ProgramRunTest, BatchRunWithAnUnreachableDisplay) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"}, {{"DISPLAY", ":987"}});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_five_2.txt"));
}
#endif

// ---- The settings file -----------------------------------------------------------------------

TEST_F(ProgramRunTest, FirstRunCreatesTheSettingsFile) {
  Run({u"2"});
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

TEST_F(ProgramRunTest, SettingsFileInUtf16WrittenBackInUtf8) {
  WriteBytes(settings, Data("values_utf16le.dat"));
  Run({});
  EXPECT_EQ(ReadBytes(settings), Data("values_saved.dat"));
}

// ---- A folder with a Japanese name -------------------------------------------------------------

class JapaneseFolderTest : public ProgramRunTest {
 protected:
  JapaneseFolderTest() : ProgramRunTest(u"作図 テスト") {}
};

TEST_F(JapaneseFolderTest, BatchRunFindsItsFiles) {
  WriteBytes(exchange, Data("request_utf8.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_jp_2_utf8.txt"));
  EXPECT_EQ(ReadBytes(settings), Data("plain_path.dat"));
}

TEST_F(JapaneseFolderTest, DialogRunWritesItsSettingsFile) {
  WriteBytes(exchange, Data("request_utf8.txt"));
  Run({});
  EXPECT_EQ(ReadBytes(exchange), Data("request_utf8.txt"));
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

}  // namespace
