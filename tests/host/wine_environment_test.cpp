// specline-host run of a .exe: the Wine environment it starts wineboot and the program in.
// Stand-ins for wine and wineboot, found first on PATH, write down what they were given; the .exe
// is a bare PE header, enough to tell its processor.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/common/test_files.h"
#include "tests/host/tool_folder.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::Environment;
using host_test::RunTool;
using host_test::ToolFolder;
using specline_test::ReadBytes;
using specline_test::WriteBytes;
namespace fs = std::filesystem;

// The variables the stand-ins note, one NAME=value a line, sorted.
constexpr char kNoteEnvironment[] =
    "env | grep -E '^(WINEPREFIX|WINEARCH|WINEDEBUG|WINEDLLOVERRIDES|LANG|LC_ALL)='"
    " | LC_ALL=C sort";

// A DOS header whose e_lfanew (offset 0x3c) points at 0x80, and there "PE\0\0" and the machine.
std::string PeHeader(std::uint16_t machine) {
  std::string bytes(0x100, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[0x3c] = '\x80';
  bytes.replace(0x80, 4, std::string("PE\0\0", 4));
  bytes[0x84] = static_cast<char>(machine & 0xff);
  bytes[0x85] = static_cast<char>(machine >> 8);
  return bytes;
}

class WineEnvironmentTest : public testing::Test, protected ToolFolder {
 protected:
  WineEnvironmentTest() : ToolFolder("specline-wine-env-test-") {}

  void SetUp() override {
    // wineboot makes the prefix as real Wine does: a registry file appears.
    Script("wineboot", std::string(kNoteEnvironment) + " > \"$SPECLINE_TEST_NOTES/boot\"\n" +
                           "mkdir -p \"$WINEPREFIX\" && : > \"$WINEPREFIX/system.reg\"\n");
    // The program leaves the request as its reply.
    Script("wine", std::string(kNoteEnvironment) + " > \"$SPECLINE_TEST_NOTES/run\"\n");
    WriteBytes(File("req.txt"), "hp1 0 0\r\n");
  }

  fs::path Prefix() const { return Path() / "prefix"; }

  // Runs the .exe with these bytes; the caller's WINEDEBUG is `callersDebug`.
  void Run(const std::string& exeBytes, const std::string& callersDebug) const {
    WriteBytes(File("program.exe"), exeBytes);
    const char* path = std::getenv("PATH");
    const Environment env = {{"TMPDIR", Tmp().string()},
                             {"PATH", Bin().string() + ":" + (path != nullptr ? path : "")},
                             {"SPECLINE_TEST_NOTES", Path().string()},
                             {"SPECLINE_WINEPREFIX", Prefix().string()},
                             {"WINEDEBUG", callersDebug},
                             {"WINEARCH", ""},
                             {"WINEDLLOVERRIDES", ""}};
    const auto result = RunTool({"run", "--program", File("program.exe").string(),
                                 File("req.txt").string(), "-o", File("reply.txt").string()},
                                env);
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // What a stand-in noted ("boot" or "run"), or "not started".
  std::string Noted(const std::string& which) const {
    return fs::exists(File(which)) ? ReadBytes(File(which)) : "not started";
  }

  // The environment noted, for a prefix made for `arch` (empty: Wine's own choice).
  std::string Expected(const std::string& arch, const std::string& debug) const {
    return "LANG=ja_JP.UTF-8\nLC_ALL=ja_JP.UTF-8\n" +
           (arch.empty() ? std::string("WINEARCH=\n") : "WINEARCH=" + arch + "\n") +
           "WINEDEBUG=" + debug + "\nWINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d\n" +
           "WINEPREFIX=" + Prefix().string() + "\n";
  }
};

struct MachineCase {
  const char* name;
  std::uint16_t machine;
  const char* arch;  // the WINEARCH a new prefix is made with
};

class NewPrefixTest : public WineEnvironmentTest,
                      public testing::WithParamInterface<MachineCase> {};

// A new prefix is made as the Windows of the program's processor, and the program runs there with
// the tests' settings: Japanese locale, no installers, no menu entries, no debug chatter.
TEST_P(NewPrefixTest, IsMadeForTheProgramsProcessor) {
  Run(PeHeader(GetParam().machine), "");
  EXPECT_EQ(Noted("boot"), Expected(GetParam().arch, "-all"));
  EXPECT_EQ(Noted("run"), Expected(GetParam().arch, "-all"));
}

INSTANTIATE_TEST_SUITE_P(Table, NewPrefixTest,
                         testing::Values(MachineCase{"X86", 0x014c, "win32"},
                                         MachineCase{"X86_64", 0x8664, "win64"},
                                         // not a processor Wine runs here: Wine decides
                                         MachineCase{"Arm64", 0xaa64, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

// A prefix that exists is used as it was made (Wine refuses a WINEARCH other than the prefix's),
// and a WINEDEBUG of the caller's own stays.
TEST_F(WineEnvironmentTest, ExistingPrefixKeepsItsWindowsAndCallersDebugStays) {
  fs::create_directories(Prefix());
  WriteBytes(Prefix() / "system.reg", "");
  Run(PeHeader(0x014c), "+file");
  EXPECT_EQ(Noted("boot"), "not started");
  EXPECT_EQ(Noted("run"), Expected("", "+file"));
}

// A file that is no PE program still runs, in Wine's own choice of Windows.
TEST_F(WineEnvironmentTest, NoPeHeaderLeavesTheChoiceToWine) {
  Run("MZ but far too short", "");
  EXPECT_EQ(Noted("boot"), Expected("", "-all"));
  EXPECT_EQ(Noted("run"), Expected("", "-all"));
}

}  // namespace
