// specline-host run: the program gets the request byte for byte in a folder of its own with
// the settings asked for and the mode; the reply is what it left; failures are reported.
// A small shell script stands in for the program where the test needs to see what it got; the
// real program is compared with a direct run of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "generator/SpecialLine.h"
#include "tests/common/test_files.h"
#include "tests/host/svg_document.h"
#include "tests/host/tool_folder.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::Environment;
using host_test::RunTool;
using host_test::ToolFolder;
using specline_test::ReadBytes;
using specline_test::WriteBytes;
namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";

// The settings file as the program's dialog would leave it with preset `no` set and chosen.
std::string ExpectedSettings(int no, const std::string& pattern, const std::string& pitch,
                             const std::string& width) {
  std::string text = kBom + "50\r\n50\r\n" + std::to_string(no) + "\r\n";
  for (int k = 1; k <= kPresetCount; ++k) {
    if (k == no) {
      text += pattern + "\r\n" + pitch + "\r\n" + width + "\r\n";
    } else {
      text += "0\r\n10\r\n10\r\n";
    }
  }
  return text;
}

std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

class RunTest : public testing::Test, protected ToolFolder {
 protected:
  RunTest() : ToolFolder("specline-run-test-") {}

  Environment Env() const { return {{"TMPDIR", Tmp().string()}}; }
  bool ScratchFoldersLeft() const { return !fs::is_empty(Tmp()); }

  // A program that answers with its arguments, its settings file and the request it found.
  fs::path EchoProgram() const {
    return Script(
        "fake.sh",
        "d=$(dirname \"$0\")\n"
        "{ printf 'args %s:%s\\r\\n' \"$#\" \"$*\"\n"
        "  if [ -f \"$d/fake.dat\" ]; then cat \"$d/fake.dat\"; else printf 'no dat\\r\\n'; fi\n"
        "  cat \"$d/JWC_TEMP.TXT\"; } > \"$d/reply.tmp\"\n"
        "mv \"$d/reply.tmp\" \"$d/JWC_TEMP.TXT\"\n");
  }
};

TEST_F(RunTest, RequestArrivesUnchangedWithModeAndNoSettings) {
  // Bytes that no text layer would keep: a lone CR, invalid UTF-8, a NUL, no final line break.
  static constexpr char kBytes[] = "hp1 0 0\rhp2 \xFF\xFE 1\r\n\0tail";
  const std::string request(kBytes, sizeof kBytes - 1);
  WriteBytes(File("req.txt"), request);
  const auto result = RunTool({"run", "--program", EchoProgram().string(), "--mode", "1",
                               File("req.txt").string(), "-o", File("reply.txt").string()},
                              Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(File("reply.txt")), "args 1:1\r\nno dat\r\n" + request);
  EXPECT_FALSE(ScratchFoldersLeft());
}

TEST_F(RunTest, PresetOptionsWriteTheSettingsFile) {
  WriteBytes(File("req.txt"), "hp1 0 0\r\n");
  const auto result = RunTool(
      {"run", "--program", EchoProgram().string(), "--preset", "3", "--pattern", "9", "--pitch",
       "7.5", "--width", "4", File("req.txt").string(), "-o", File("reply.txt").string()},
      Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(File("reply.txt")),
            "args 1:2\r\n" + ExpectedSettings(3, "9", "7.5", "4") + "hp1 0 0\r\n");
}

TEST_F(RunTest, DrawPresetIsTheSecondArgument) {
  WriteBytes(File("req.txt"), "hp1 0 0\r\n");
  const std::string last = std::to_string(kPresetCount);
  const auto result =
      RunTool({"run", "--program", EchoProgram().string(), "--mode", "1", "--draw-preset", last,
               File("req.txt").string(), "-o", File("reply.txt").string()},
              Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(File("reply.txt")), "args 2:1 " + last + "\r\nno dat\r\nhp1 0 0\r\n");
  // Only a preset the program can draw is taken.
  const std::string pastTheLast = std::to_string(kPresetCount + 1);
  for (const std::string& outside : {std::string("0"), pastTheLast, std::string("x")}) {
    const auto refused = RunTool({"run", "--program", EchoProgram().string(), "--draw-preset",
                                  outside, File("req.txt").string()},
                                 Env());
    EXPECT_NE(refused.exitCode, 0) << outside;
  }
}

TEST_F(RunTest, PatternAloneSetsPresetOne) {
  WriteBytes(File("req.txt"), "");
  const auto result = RunTool({"run", "--program", EchoProgram().string(), "--pattern", "-1",
                               File("req.txt").string(), "-o", File("reply.txt").string()},
                              Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(File("reply.txt")), "args 1:2\r\n" + ExpectedSettings(1, "-1", "10", "10"));
}

TEST_F(RunTest, TheProgramsOwnSettingsFileIsCopied) {
  const std::string settings = "garbled\r\nsettings\r\n";
  WriteBytes(Bin() / "fake.dat", settings);
  WriteBytes(File("req.txt"), "x\r\n");
  const auto result = RunTool({"run", "--program", EchoProgram().string(), File("req.txt").string(),
                               "-o", File("reply.txt").string()},
                              Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(File("reply.txt")), "args 1:2\r\n" + settings + "x\r\n");
  // The program's own settings file is left alone.
  EXPECT_EQ(ReadBytes(Bin() / "fake.dat"), settings);
}

TEST_F(RunTest, ReplyOnStandardOutputIsDecodedToUtf8) {
  // 三重線 in code page 932, then the same in UTF-8 in a file of its own with the mark.
  WriteBytes(File("legacy.txt"), "ch 0 0 1 0 \"\x8E\x4F\x8F\x64\x90\xFC\r\n");
  auto result =
      RunTool({"run", "--program", EchoProgram().string(), File("legacy.txt").string()}, Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "args 1:2\nno dat\nch 0 0 1 0 \"三重線\n");

  // The echo puts its ASCII lines before the request, so the reply has no mark of its own:
  // only a reply that starts with one is read as UTF-8.
  const auto script = Script("bom.sh",
                             "d=$(dirname \"$0\")\n"
                             "printf '\\357\\273\\277ch 0 0 1 0 \"三重線\\r\\nhq\\r\\n' > "
                             "\"$d/JWC_TEMP.TXT\"\n");
  result = RunTool({"run", "--program", script.string(), File("legacy.txt").string()}, Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "ch 0 0 1 0 \"三重線\nhq\n");
}

TEST_F(RunTest, WhatTheProgramPrintsStaysOffTheReply) {
  const auto script = Script("chatty.sh",
                             "echo to-stdout\necho to-stderr >&2\n"
                             "printf 'hq\\r\\n' > \"$(dirname \"$0\")/JWC_TEMP.TXT\"\n");
  WriteBytes(File("req.txt"), "");
  const auto result =
      RunTool({"run", "--program", script.string(), File("req.txt").string()}, Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "hq\n");
}

struct FailureCase {
  const char* name;
  const char* timeout;  // seconds; only the hanging programs wait for it
  const char* body;     // the program's script
  const char* message;
};

// The case by its name in test lists (not as bytes).
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// True while a process of the group is alive (a zombie has ended).
bool GroupAlive(pid_t group) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    if (!std::getline(file, stat)) continue;  // not a process, or gone meanwhile
    // pid (name) state ppid pgrp ...: the name may hold blanks and parentheses
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    long parent = 0;
    long processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' &&
        state != 'X') {
      return true;
    }
  }
  return false;
}

// Waits until no process of the group is alive; false if one still is after a minute.
bool GroupEnds(pid_t group) {
  for (int tries = 0; tries < 600; ++tries) {
    if (!GroupAlive(group)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class RunFailureTest : public RunTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailureTest, FailsWithOneLineAndCleansUp) {
  WriteBytes(File("req.txt"), "hp1 0 0\r\n");
  // The program runs in a process group of its own, led by the script; it notes the group.
  const fs::path groupFile = File("group");
  Environment env = Env();
  env.emplace_back("SPECLINE_TEST_GROUP", groupFile.string());
  const auto script =
      Script("p.sh", "echo $$ > \"$SPECLINE_TEST_GROUP\"\n" + std::string(GetParam().body));
  const auto result = RunTool({"run", "--program", script.string(), "--timeout", GetParam().timeout,
                               File("req.txt").string(), "-o", File("reply.txt").string()},
                              env);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(host_test::LineCount(result.err), 1) << result.err;
  EXPECT_FALSE(fs::exists(File("reply.txt")));
  EXPECT_FALSE(ScratchFoldersLeft());
  // A program that hangs is stopped together with its children, not left running. (Under a
  // heavy load the time limit may come before the script has noted its group: then nothing of
  // it ran.)
  const std::string noted = fs::exists(groupFile) ? ReadBytes(groupFile) : "";
  if (!noted.empty()) {
    const pid_t group = static_cast<pid_t>(std::stol(noted));
    EXPECT_TRUE(GroupEnds(group)) << "the program's processes are still running";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunFailureTest,
    testing::Values(
        FailureCase{"Hangs", "0.5", "sleep 600\n", "did not end within 500 ms"},
        FailureCase{"HangsInAChild", "0.5", "sleep 600 &\nwait\n", "did not end within 500 ms"},
        // A generous limit: a slow start of the shell must not change the message.
        FailureCase{"ExitCode", "60", "exit 3\n", "exit code 3"},
        FailureCase{"Crashes", "60", "kill -SEGV $$\n", "signal 11"},
        FailureCase{"LeavesNoReply", "60", "rm \"$(dirname \"$0\")/JWC_TEMP.TXT\"\n", "no reply"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunTest, ProgramThatCannotBeRun) {
  WriteBytes(File("req.txt"), "");
  WriteBytes(Bin() / "plain.txt", "not a program\n");
  chmod((Bin() / "plain.txt").c_str(), 0644);
  struct {
    fs::path program;
    const char* message;
  } cases[] = {{Bin() / "missing", "not found"},
               {Bin(), "is not a file"},
               {Bin() / "plain.txt", "cannot run"}};
  for (const auto& c : cases) {
    const auto result =
        RunTool({"run", "--program", c.program.string(), File("req.txt").string()}, Env());
    EXPECT_NE(result.exitCode, 0) << c.program;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(host_test::LineCount(result.err), 1) << result.err;
    EXPECT_FALSE(ScratchFoldersLeft());
  }
}

TEST_F(RunTest, MissingRequest) {
  const auto result =
      RunTool({"run", "--program", EchoProgram().string(), File("nothing.txt").string()}, Env());
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("nothing.txt"), std::string::npos) << result.err;
  EXPECT_FALSE(ScratchFoldersLeft());
}

// ---- The real program ------------------------------------------------------------------------

#ifdef SPECLINE_PROGRAM
const fs::path kProgram = SPECLINE_PROGRAM;

// The request as the host would leave it, served by the program directly in a folder of its own.
std::string DirectReply(const fs::path& folder, const std::string& request,
                        const std::string* settings, const std::string& mode) {
  fs::create_directories(folder);
  const fs::path program = folder / "specline";
  fs::copy_file(kProgram, program, fs::copy_options::overwrite_existing);
  WriteBytes(folder / "JWC_TEMP.TXT", request);
  if (settings != nullptr) WriteBytes(folder / "specline.dat", *settings);
  const auto result = host_test::RunProgram(program, {mode}, {}, folder);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return ReadBytes(folder / "JWC_TEMP.TXT");
}

struct RealCase {
  const char* name;
  const char* mode;
  int preset;
  const char* pattern;
  const char* pitch;
  const char* width;
};

// The case by its name in test lists (not as bytes).
void PrintTo(const RealCase& c, std::ostream* os) {
  *os << c.name;
}

class RealProgramTest : public RunTest, public testing::WithParamInterface<RealCase> {};

TEST_P(RealProgramTest, ReplyEqualsADirectRun) {
  const RealCase& c = GetParam();
  const std::string request = ReadBytes(host_test::DataPath("path_request.txt"));
  WriteBytes(File("req.txt"), request);
  const auto result = RunTool({"run", "--mode", c.mode, "--program", kProgram.string(), "--preset",
                               std::to_string(c.preset), "--pattern", c.pattern, "--pitch", c.pitch,
                               "--width", c.width, File("req.txt").string(), "-o",
                               File("reply.txt").string(), "--svg", File("run.svg").string()},
                              Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string settings = ExpectedSettings(c.preset, c.pattern, c.pitch, c.width);
  const std::string direct = DirectReply(File("direct"), request, &settings, c.mode);
  const std::string reply = ReadBytes(File("reply.txt"));
  EXPECT_EQ(reply, direct);
  EXPECT_NE(reply, request);
  EXPECT_FALSE(ScratchFoldersLeft());

  // The picture holds the request's picked points and one arc per arc command of the reply.
  const host_test::SvgDocument svg(File("run.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Groups("ipoint"), 4);
  int arcs = 0;
  for (size_t at = reply.find("ci "); at != std::string::npos; at = reply.find("ci ", at + 1)) {
    if (at == 0 || reply[at - 1] == '\n') ++arcs;
  }
  EXPECT_EQ(svg.Groups("arc"), arcs);
}

INSTANTIATE_TEST_SUITE_P(Table, RealProgramTest,
                         testing::Values(RealCase{"WavesWholePath", "2", 3, "9", "7.5", "4"},
                                         RealCase{"EllipsesFirstSegment", "1", 12, "13", "10", "6"},
                                         RealCase{"DoubleLineDefaultPreset", "2", 1, "0", "10",
                                                  "10"},
                                         RealCase{"PlainPath", "2", 5, "-1", "10", "10"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunTest, RealProgramReplyOnStandardOutput) {
  const std::string request = ReadBytes(host_test::DataPath("path_request.txt"));
  WriteBytes(File("req.txt"), request);
  const auto result = RunTool(
      {"run", "--program", kProgram.string(), "--pattern", "4", File("req.txt").string()}, Env());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string settings = ExpectedSettings(1, "4", "10", "10");
  const std::string direct = DirectReply(File("direct"), request, &settings, "2");
  // The reply is plain ASCII commands; on standard output its lines end in LF alone.
  EXPECT_EQ(result.out, WithoutCarriageReturns(direct));
}

// The Windows program under Wine gives the same reply as the Linux one. It needs the Windows
// build too, so ctest leaves it out; test.sh runs it in its Windows phase, with
// SPECLINE_HOST_TEST_EXE naming the .exe and SPECLINE_WINEPREFIX the Wine prefix.
TEST_F(RunTest, WindowsProgramUnderWineGivesTheSameReply) {
  const char* exe = std::getenv("SPECLINE_HOST_TEST_EXE");
  if (exe == nullptr || *exe == '\0') GTEST_SKIP() << "SPECLINE_HOST_TEST_EXE not set";
  const std::string request = ReadBytes(host_test::DataPath("path_request.txt"));
  WriteBytes(File("req.txt"), request);
  // A first Wine start in a fresh prefix takes a while.
  const auto windows =
      RunTool({"run", "--program", exe, "--timeout", "100", "--pattern", "10", "--width", "6",
               File("req.txt").string(), "-o", File("win.txt").string()},
              Env());
  ASSERT_EQ(windows.exitCode, 0) << windows.err;
  const auto linuxRun =
      RunTool({"run", "--program", kProgram.string(), "--pattern", "10", "--width", "6",
               File("req.txt").string(), "-o", File("linux.txt").string()},
              Env());
  ASSERT_EQ(linuxRun.exitCode, 0) << linuxRun.err;
  EXPECT_EQ(ReadBytes(File("win.txt")), ReadBytes(File("linux.txt")));
}
#endif

}  // namespace
