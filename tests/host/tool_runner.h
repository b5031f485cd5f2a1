// Starting specline-host (and other programs) from the tests, with their output captured.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace host_test {

struct ToolResult {
  int exitCode = -1;  // -1 when the tool did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the program with the arguments (argv[1] ...), waiting at most two minutes.
ToolResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const Environment& environment = {},
                      const std::filesystem::path& workingDirectory = {});

// specline-host itself.
ToolResult RunTool(const std::vector<std::string>& args, const Environment& environment = {});

std::filesystem::path ToolPath();
std::filesystem::path DataPath(const std::string& name);  // tests/data/host/<name>

// The number of lines of the text (each ended by a line break).
int LineCount(const std::string& text);

}  // namespace host_test
