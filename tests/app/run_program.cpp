/*
 * Starts the program under test as a child process and waits for it under a time limit, with one
 * implementation for Windows and one for POSIX systems. On Windows, RunProgram quotes the
 * arguments into one command line, creates the process in the working folder and waits on its
 * handle, terminating it at the limit. On POSIX, Start builds argv and an environment without
 * DISPLAY and WAYLAND_DISPLAY before forking; the child may take another user's rights, then
 * changes folder and execs. WaitForProgram then polls the child until it exits, or kills it at the
 * deadline. RunProgram, RunProgramAs and StartProgram are thin entries over these two halves.
 */
#include "tests/app/run_program.h"

#include <thread>

#include "platform/program_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// Declared by hand because Start copies the whole current environment from it.
extern char** environ;
#endif

#ifdef _WIN32

namespace {

// One argument in the quoting that CommandLineToArgvW and the C runtime undo.
std::wstring Quoted(const std::wstring& arg) {
  // An argument with no space, tab or quote passes unchanged; an empty one needs the quotes to
  // count as an argument at all.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  // Backslashes are held back in this count, because how many to write depends on what follows
  // them.
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else if (c == L'"') {
      // Before a quote, each held backslash is doubled and one more escapes the quote: a\"b
      // becomes a\\\"b.
      out.append(backslashes * 2 + 1, L'\\');
      out.push_back(c);
      backslashes = 0;
    } else {
      out.append(backslashes, L'\\');
      out.push_back(c);
      backslashes = 0;
    }
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::u16string>& args,
                      const std::filesystem::path& workingFolder,
                      const std::vector<EnvironmentChange>& changes,
                      std::chrono::milliseconds timeLimit) {
  (void)changes;  // no display variables to mind on Windows
  std::wstring commandLine = Quoted(program.wstring());
  for (const std::u16string& arg : args) {
    commandLine += L' ';
    commandLine += Quoted(std::wstring(arg.begin(), arg.end()));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workingFolder.c_str(), &startup, &process)) {
    // A process that cannot be created gives the default run: not finished, exit code -1.
    return {};
  }
  CloseHandle(process.hThread);
  ProgramRun run;
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeLimit.count())) ==
      WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.finished = true;
    run.exitCode = static_cast<int>(code);
  } else {
    // At the time limit the process is terminated and waited for, so the run reports not finished
    // and nothing of it outlives the call.
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hProcess);
  return run;
}

#else

namespace {

pid_t Start(const ProgramUser* user, const std::filesystem::path& program,
            const std::vector<std::u16string>& args, const std::filesystem::path& workingFolder,
            const std::vector<EnvironmentChange>& changes) {
  // Everything the child needs is built before fork: only async-signal-safe calls after it.
  std::vector<std::string> argStrings{program.string()};
  for (const std::u16string& arg : args) argStrings.push_back(std::filesystem::path(arg).string());
  std::vector<std::string> envStrings;
  auto removed = [&](std::string_view entry) {
    // The name is everything before the first '='. A listed name is dropped here, so a change
    // replaces the inherited entry rather than adding a second one.
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY") return true;
    for (const EnvironmentChange& change : changes) {
      if (name == change.name) return true;
    }
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e) {
    if (!removed(*e)) envStrings.emplace_back(*e);
  }
  for (const EnvironmentChange& change : changes) {
    // A change without a value only removes its name.
    if (change.value) envStrings.push_back(change.name + "=" + *change.value);
  }
  std::vector<char*> argv, envp;
  // The pointers point into argStrings and envStrings, which must not change again before execve.
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string folder = workingFolder.string();

  const pid_t pid = fork();
  // Zero is the child; a negative result is a failed fork, reported to the caller as -1.
  if (pid <= 0) {
    if (pid < 0) return -1;
    // Groups are dropped and the group taken before the user, because after setuid the child no
    // longer has the rights to change its groups.
    if (user != nullptr &&
        (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
      _exit(126);
    }
    // When chdir or execve fails, the child ends with 127; _exit keeps it from running the
    // parent's exit handlers.
    if (chdir(folder.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

ProgramRun Run(const ProgramUser* user, const std::filesystem::path& program,
               const std::vector<std::u16string>& args, const std::filesystem::path& workingFolder,
               const std::vector<EnvironmentChange>& changes, std::chrono::milliseconds timeLimit) {
  return WaitForProgram(Start(user, program, args, workingFolder, changes), timeLimit);
}

}  // namespace

ProgramRun WaitForProgram(int pid, std::chrono::milliseconds timeLimit) {
  // No process (Start's -1) gives an unfinished run without waiting.
  if (pid <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  ProgramRun run;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.finished = true;
      // A child killed by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
      // gives 137.
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return run;
    }
    // A waitpid error returns an unfinished run without killing anything.
    if (done < 0) return run;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waiting after the kill reaps the child, so no zombie is left.
      waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::u16string>& args,
                      const std::filesystem::path& workingFolder,
                      const std::vector<EnvironmentChange>& changes,
                      std::chrono::milliseconds timeLimit) {
  return Run(nullptr, program, args, workingFolder, changes, timeLimit);
}

int StartProgram(const ProgramUser* user, const std::filesystem::path& program,
                 const std::vector<std::u16string>& args,
                 const std::filesystem::path& workingFolder,
                 const std::vector<EnvironmentChange>& changes) {
  return Start(user, program, args, workingFolder, changes);
}

ProgramRun RunProgramAs(const ProgramUser& user, const std::filesystem::path& program,
                        const std::vector<std::u16string>& args,
                        const std::filesystem::path& workingFolder,
                        const std::vector<EnvironmentChange>& changes,
                        std::chrono::milliseconds timeLimit) {
  return Run(&user, program, args, workingFolder, changes, timeLimit);
}

#endif

std::filesystem::path BuiltProgram() {
  // The program under test is looked for in the folder of the running test executable.
  return std::filesystem::path(FolderOf(ProgramFullPath())) / kProgramFile;
}

#ifndef _WIN32
bool RunningAsRoot() {
  return ::geteuid() == 0;
}
#endif
