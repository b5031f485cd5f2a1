/*
 * Starts a program as a child process through host::RunProcess, with its standard output and
 * standard error sent to files in a temporary scratch folder, then reads both files back into a
 * ToolResult. RunTool aims this at the path in the SPECLINE_HOST_TOOL macro. DataPath joins names
 * onto the SPECLINE_TEST_DATA tree.
 */
#include "tests/host/tool_runner.h"

#include <algorithm>
#include <chrono>

#include "host/process.h"
#include "host/scratch_folder.h"
#include "tests/common/test_files.h"

namespace host_test {
namespace fs = std::filesystem;

ToolResult RunProgram(const fs::path& program, const std::vector<std::string>& args,
                      const Environment& environment, const fs::path& workingDirectory) {
  // The captured output files are read back before this folder goes out of scope at the return.
  host::ScratchFolder captures("specline-host-test-");
  host::ProcessSpec process;
  process.argv.push_back(program.string());
  process.argv.insert(process.argv.end(), args.begin(), args.end());
  process.environment = environment;
  process.workingDirectory = workingDirectory;
  process.outputFile = captures.path() / "out";
  process.errorFile = captures.path() / "err";
  const host::ProcessOutcome outcome = host::RunProcess(process, std::chrono::minutes(2));
  ToolResult result;
  // Any end other than ProcessEnd::Exited is reported as -1, whatever outcome.code holds.
  result.exitCode = outcome.end == host::ProcessEnd::Exited ? outcome.code : -1;
  result.out = specline_test::ReadBytes(process.outputFile);
  result.err = specline_test::ReadBytes(process.errorFile);
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, const Environment& environment) {
  return RunProgram(ToolPath(), args, environment);
}

fs::path ToolPath() {
  return SPECLINE_HOST_TOOL;
}

fs::path DataPath(const std::string& name) {
  return fs::path(SPECLINE_TEST_DATA) / "host" / name;
}

// Only line breaks are counted, so "a\nb" gives 1: a last line without a break is not counted.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace host_test
