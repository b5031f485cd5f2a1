// Starting a program with an argument vector (never through a shell), waiting for it with a
// time limit, and stopping it when it overruns.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct ProcessSpec {
  // argv[0] is the program: a path, or a bare name looked up in PATH when searchPath is set.
  std::vector<std::string> argv;
  bool searchPath = false;
  // Variables set over the inherited environment.
  std::vector<std::pair<std::string, std::string>> environment;
  std::filesystem::path workingDirectory;  // empty: the tool's own
  // Where the program's standard output and error go; empty: standard error of the tool, so
  // that nothing the program prints mixes with a reply written to standard output.
  std::filesystem::path outputFile;
  std::filesystem::path errorFile;
};

enum class ProcessEnd { Exited, Signalled, TimedOut };

struct ProcessOutcome {
  ProcessEnd end = ProcessEnd::Exited;
  int code = 0;  // exit code, or signal number
};

// Runs the program to its end. A program that cannot be started is a HostError; one that runs
// longer than the timeout is killed together with its process group and reported as TimedOut.
// SIGINT and SIGTERM received while waiting stop the program too, then raise a HostError.
ProcessOutcome RunProcess(const ProcessSpec& what, std::chrono::milliseconds timeout);

// "signal 9 (Killed)" and the like.
std::string DescribeSignal(int signal);

}  // namespace host
