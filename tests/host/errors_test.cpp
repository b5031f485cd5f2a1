// Bad input of every kind ends the tool with a non-zero exit code and one line on standard
// error; --help works on every subcommand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/run_command.h"
#include "host/scratch_folder.h"
#include "tests/common/test_files.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::DataPath;
using host_test::RunTool;
namespace fs = std::filesystem;

// Shared fixture: every test gets its own scratch folder, holding a binary file, an empty
// subfolder and a named pipe, so the bad-input cases can point the tool at each kind of non-text
// path.
class ErrorsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sixteen bytes include zero bytes, so the length is passed explicitly; a plain C-string
    // constructor would stop at the first zero.
    specline_test::WriteBytes(File("binary.txt"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    fs::create_directories(File("folder"));
    // A failed mkfifo ends the test here, so the pipe cases never run against a plain missing file
    // by mistake.
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  }
  // Only builds the path and creates nothing, so names such as "none.txt" or "no/such/r.svg" stay
  // missing on purpose.
  std::string File(const std::string& name) const { return (scratch_.path() / name).string(); }

  host::ScratchFolder scratch_{"specline-errors-test-"};
};

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;  // "@name" stands for a file of the test's scratch folder,
                                  // "%name" for a file of tests/data/host
  int exitCode;
  // Matched as a substring anywhere in the error line, not as the whole line.
  const char* message;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Mixes the fixture into the parameterised test so each table row gets the scratch files from
// SetUp.
class BadInputTest : public ErrorsTest, public testing::WithParamInterface<ErrorCase> {};

// Checks the shared error contract for each row: the expected exit code, exactly one line on
// standard error starting with the tool's prefix and containing the row's message, a short line,
// and nothing on standard output.
TEST_P(BadInputTest, OneLineAndNonZeroExit) {
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    // Only the first character is examined and then stripped. For example, "@no/such/r.svg"
    // becomes a path under the scratch folder whose subfolders are never created. Empty arguments
    // fall through unchanged.
    if (!arg.empty() && arg[0] == '@') {
      args.push_back(File(arg.substr(1)));
    } else if (!arg.empty() && arg[0] == '%') {
      args.push_back(DataPath(arg.substr(1)).string());
    } else {
      // Plain words, options and absolute device paths such as /dev/null reach the tool as
      // written.
      args.push_back(arg);
    }
  }
  const auto result = RunTool(args);
  // Every expectation streams the tool's output, so a failure shows what the tool actually said.
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  EXPECT_EQ(host_test::LineCount(result.err), 1) << result.err;
  // A plain line: no value spelled out with hundreds of digits.
  EXPECT_LT(result.err.size(), 300u) << result.err;
  // rfind with start position 0 can only match at index 0, so this is a starts-with test for the
  // prefix.
  EXPECT_EQ(result.err.rfind("specline-host: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  // An error must not leave partial output on standard output.
  EXPECT_TRUE(result.out.empty()) << result.out;
}

// The last argument names each instantiated test after the row's name field. Googletest requires
// these names to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    testing::Values(
        // Wrong use of the command line: exit code 2.
        ErrorCase{"NoSubcommand", {}, 2, "subcommand"},
        ErrorCase{"UnknownSubcommand", {"draw"}, 2, "draw"},
        ErrorCase{"UnknownOption", {"gallery", "-o", "@g.svg", "--colour"}, 2, "--colour"},
        ErrorCase{"RenderWithoutOutput", {"render", "%entities.txt"}, 2, "--output"},
        ErrorCase{"RenderWithoutFiles", {"render", "-o", "@r.svg"}, 2, "FILE"},
        ErrorCase{"ModeThree", {"run", "--mode", "3", "%path_request.txt"}, 2, "--mode"},
        ErrorCase{"PresetPastTheLast",
                  {"run", "--preset", std::to_string(kPresetCount + 1), "%path_request.txt"},
                  2,
                  "--preset"},
        ErrorCase{
            "PatternFifteen", {"run", "--pattern", "15", "%path_request.txt"}, 2, "--pattern"},
        ErrorCase{"PitchNotANumber", {"run", "--pitch", "ten", "%path_request.txt"}, 2, "--pitch"},
        ErrorCase{"TimeoutZero", {"run", "--timeout", "0", "%path_request.txt"}, 2, "--timeout"},
        ErrorCase{"TimeoutNotANumber",
                  {"run", "--timeout", "nan", "%path_request.txt"},
                  2,
                  "--timeout: a number of seconds above 0 and at most 1000000 is needed, got "
                  "'nan'"},
        ErrorCase{"TimeoutInfinite", {"run", "--timeout", "inf", "%path_request.txt"}, 2, "'inf'"},
        ErrorCase{
            "TimeoutMinusInfinite", {"run", "--timeout", "-inf", "%path_request.txt"}, 2, "'-inf'"},
        ErrorCase{"TimeoutNegative", {"run", "--timeout", "-5", "%path_request.txt"}, 2, "'-5'"},
        ErrorCase{"TimeoutAboveTheLongest",
                  {"run", "--timeout", "1000000.5", "%path_request.txt"},
                  2,
                  "'1000000.5'"},
        ErrorCase{"TimeoutHuge", {"run", "--timeout", "1e300", "%path_request.txt"}, 2, "'1e300'"},
        ErrorCase{"TimeoutBeyondDouble",
                  {"run", "--timeout", "1e400", "%path_request.txt"},
                  2,
                  "'1e400'"},
        ErrorCase{"TimeoutWord", {"run", "--timeout", "soon", "%path_request.txt"}, 2, "'soon'"},
        // Input that cannot be used: exit code 1.
        ErrorCase{"PitchInfinite",
                  {"run", "--pitch", "inf", "%path_request.txt"},
                  1,
                  "--pitch must be a finite"},
        ErrorCase{"RenderMissingFile", {"render", "@none.txt", "-o", "@r.svg"}, 1, "no such file"},
        ErrorCase{"RenderFolder", {"render", "@folder", "-o", "@r.svg"}, 1, "it is a folder"},
        ErrorCase{"RenderBinary", {"render", "@binary.txt", "-o", "@r.svg"}, 1, "not a text file"},
        // The exchange library reads regular files only: a device is not taken for an empty file.
        ErrorCase{"RenderDevice", {"render", "/dev/null", "-o", "@r.svg"}, 1, "not readable"},
        // Nor is a pipe, which would wait for a writer. The same holds for every command that
        // reads a file: run's request too (the zero device would be read until memory runs out;
        // the null device stands for every device here, being harmless should it be read).
        ErrorCase{"RenderPipe", {"render", "@pipe", "-o", "@r.svg"}, 1, "not a regular file"},
        ErrorCase{"ReemitZeroDevice", {"reemit", "/dev/zero", "-o", "@o.txt"}, 1, "not readable"},
        ErrorCase{"ReemitPipe", {"reemit", "@pipe", "-o", "@o.txt"}, 1, "not a regular file"},
        ErrorCase{"RunDevice", {"run", "/dev/null"}, 1, "not a regular file"},
        ErrorCase{"RunPipe", {"run", "@pipe"}, 1, "not a regular file"},
        ErrorCase{"RunFolder", {"run", "@folder"}, 1, "it is a folder"},
        ErrorCase{"RenderLaterFileMissing",
                  {"render", "%entities.txt", "@none.txt", "-o", "@r.svg"},
                  1,
                  "none.txt"},
        ErrorCase{"RenderIntoMissingFolder",
                  {"render", "%entities.txt", "-o", "@no/such/r.svg"},
                  1,
                  "cannot write"},
        ErrorCase{"RenderOntoFolder", {"render", "%entities.txt", "-o", "@folder"}, 1, "folder"},
        ErrorCase{"GalleryIntoMissingFolder", {"gallery", "-o", "@no/g.svg"}, 1, "cannot write"},
        ErrorCase{"ReemitMissingFile", {"reemit", "@none.txt", "-o", "@o.txt"}, 1, "no such file"},
        ErrorCase{"ReemitBinary", {"reemit", "@binary.txt", "-o", "@o.txt"}, 1, "not a text file"},
        ErrorCase{"ReemitIntoMissingFolder",
                  {"reemit", "%entities.txt", "-o", "@no/o.txt"},
                  1,
                  "no such folder"},
        ErrorCase{"ReemitOntoFolder", {"reemit", "%entities.txt", "-o", "@folder"}, 1, "folder"},
        ErrorCase{"OverrideTooFew",
                  {"reemit", "--override", "1,2,3", "%entities.txt", "-o", "@o.txt"},
                  1,
                  "--override"},
        ErrorCase{"OverrideTooMany",
                  {"reemit", "--override", "1,2,3,4,5,6,7,8,9", "%entities.txt", "-o", "@o.txt"},
                  1,
                  "--override"},
        ErrorCase{"OverrideNotANumber",
                  {"reemit", "--override", "1,2,3,4,5,6,7,x", "%entities.txt", "-o", "@o.txt"},
                  1,
                  "--override"},
        ErrorCase{"OverrideEmptyItem",
                  {"reemit", "--override", "1,,3,4,5,6,7,8", "%entities.txt", "-o", "@o.txt"},
                  1,
                  "--override"},
        ErrorCase{"RunMissingProgram",
                  {"run", "--program", "@none", "%path_request.txt"},
                  1,
                  "not found"}),
    [](const auto& param) { return std::string(param.param.name); });

// The --timeout text: seconds above 0 and at most 1000000, to the nearest millisecond but at
// least one.
struct TimeoutCase {
  const char* text;
  std::optional<long long> milliseconds;  // nothing: refused
};

// The text is quoted so that the empty case and the " 5" case stay visible in failure messages.
void PrintTo(const TimeoutCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

// Needs no scratch folder: ParseTimeout is called in-process rather than through the tool.
class TimeoutTest : public testing::TestWithParam<TimeoutCase> {};

TEST_P(TimeoutTest, ParsesToMilliseconds) {
  const auto timeout = host::ParseTimeout(GetParam().text);
  // ASSERT rather than EXPECT, because when the presence differs the check below would dereference
  // an empty optional.
  ASSERT_EQ(timeout.has_value(), GetParam().milliseconds.has_value()) << GetParam().text;
  if (timeout) {
    // The parsed value's count is compared with the expected milliseconds.
    EXPECT_EQ(timeout->count(), *GetParam().milliseconds) << GetParam().text;
  }
}

// Worked examples: "1.0004" gives 1000.4, rounded to 1000, while "1.0006" rounds up to 1001;
// "0.0001" gives 0.1 ms, which would round to 0 but is raised to 1; "1e6" gives 1000000000.
// Refused inputs cover values above the bound, both zeros, NaN and infinities, an empty text, a
// lone sign, a leading blank, a trailing unit and a doubled sign.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeoutTest,
    testing::Values(TimeoutCase{"30", 30000}, TimeoutCase{"0.5", 500}, TimeoutCase{"+2", 2000},
                    TimeoutCase{"2.007", 2007},  // 2007.0000000000002 after the product
                    TimeoutCase{"1.0004", 1000}, TimeoutCase{"1.0006", 1001},
                    TimeoutCase{"0.0001", 1},  // a positive wait is never none
                    TimeoutCase{"5e-324", 1},  // the smallest double above 0
                    TimeoutCase{"1000000", 1000000000}, TimeoutCase{"1e6", 1000000000},
                    TimeoutCase{"1000000.001", std::nullopt}, TimeoutCase{"1e300", std::nullopt},
                    TimeoutCase{"1e400", std::nullopt}, TimeoutCase{"0", std::nullopt},
                    TimeoutCase{"-0", std::nullopt}, TimeoutCase{"-1", std::nullopt},
                    TimeoutCase{"nan", std::nullopt}, TimeoutCase{"NaN", std::nullopt},
                    TimeoutCase{"inf", std::nullopt}, TimeoutCase{"infinity", std::nullopt},
                    TimeoutCase{"-inf", std::nullopt}, TimeoutCase{"", std::nullopt},
                    TimeoutCase{"+", std::nullopt}, TimeoutCase{" 5", std::nullopt},
                    TimeoutCase{"5s", std::nullopt}, TimeoutCase{"++5", std::nullopt}));

// Help goes to standard output with exit code 0, unlike the error path above.
TEST(HelpTest, EverySubcommandHasHelp) {
  for (const char* subcommand : {"run", "render", "gallery", "reemit"}) {
    // The subcommand comes first, so each one must answer --help itself rather than leaving it to
    // the top level.
    const auto result = RunTool({subcommand, "--help"});
    EXPECT_EQ(result.exitCode, 0) << subcommand;
    EXPECT_NE(result.out.find("Usage:"), std::string::npos) << subcommand;
    // The usage text must name its own subcommand.
    EXPECT_NE(result.out.find(subcommand), std::string::npos) << subcommand;
  }
  // Without a subcommand, --help still exits 0 instead of taking the NoSubcommand error path.
  const auto top = RunTool({"--help"});
  EXPECT_EQ(top.exitCode, 0);
  // The top-level help must list all four subcommands.
  for (const char* subcommand : {"run", "render", "gallery", "reemit"}) {
    EXPECT_NE(top.out.find(subcommand), std::string::npos) << subcommand;
  }
}

}  // namespace
