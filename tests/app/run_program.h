// Starts a program as the host does and waits for it, with a time limit so that a program that
// waits for a user can never hang the tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The program's file name, and the program as built: in the build's bin folder, beside the test.
#ifdef _WIN32
inline constexpr const char* kProgramFile = "specline.exe";
#else
inline constexpr const char* kProgramFile = "specline";
#endif
std::filesystem::path BuiltProgram();

struct ProgramRun {
  bool finished = false;  // false: it was still running at the time limit and was killed
  int exitCode = -1;
};

struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;  // nullopt: removed
};

// The program runs in `workingFolder` with the given arguments. It never gets a display: DISPLAY
// and WAYLAND_DISPLAY are removed from its environment before `changes` apply.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::u16string>& args,
                      const std::filesystem::path& workingFolder,
                      const std::vector<EnvironmentChange>& changes = {},
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(60));

#ifndef _WIN32
struct ProgramUser {
  unsigned uid;
  unsigned gid;
};

// An ordinary user (nobody), for what the program does without root's rights.
inline constexpr ProgramUser kOrdinaryUser{65534, 65534};

// Whether the tests run as root, which may hand files and runs to another user.
bool RunningAsRoot();

// RunProgram with the rights of `user` instead of the tests' own (root's): before the program
// starts, the child gives up its supplementary groups and takes the group and the user. A child
// that cannot ends with exit code 126 without starting the program.
ProgramRun RunProgramAs(const ProgramUser& user, const std::filesystem::path& program,
                        const std::vector<std::u16string>& args,
                        const std::filesystem::path& workingFolder,
                        const std::vector<EnvironmentChange>& changes = {},
                        std::chrono::milliseconds timeLimit = std::chrono::seconds(60));

// RunProgram (RunProgramAs with `user`) in two halves, for a test that acts while the program
// runs (stops and continues it, say): the start gives the process id, or -1 when there is no
// process; the wait is the rest of RunProgram, time limit and all.
int StartProgram(const ProgramUser* user, const std::filesystem::path& program,
                 const std::vector<std::u16string>& args,
                 const std::filesystem::path& workingFolder,
                 const std::vector<EnvironmentChange>& changes = {});
ProgramRun WaitForProgram(int pid, std::chrono::milliseconds timeLimit = std::chrono::seconds(60));
#endif
