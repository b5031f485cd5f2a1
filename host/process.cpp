/*
 * Starts a program from an argument vector with posix_spawn (or posix_spawnp when searchPath is
 * set) and waits for it against a deadline. Standard input comes from /dev/null, output and error
 * are redirected, and the environment is the inherited one merged with the overrides. The child
 * gets a process group of its own, so StopGroup can kill it together with its children. While
 * RunProcess waits, StopSignals routes SIGINT and SIGTERM to a flag, and the polling loop reads
 * that flag to stop the group.
 */
#include "host/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <thread>

#include "host/host_error.h"

extern char** environ;

namespace host {
namespace {

// Cleared when StopSignals is constructed, set only by OnStopSignal, and read by the wait loop in
// RunProcess.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void OnStopSignal(int) {
  g_stopRequested = 1;
}

// Installs the stop handlers for the time of one wait and puts the old ones back afterwards.
class StopSignals {
 public:
  // The flag is reset first, so a request left over from an earlier wait cannot stop this one.
  StopSignals() {
    g_stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Duplicate names in environ keep their first value, and entries without '=' are dropped.
// Overrides replace a value in place, and new names go at the end. Example: PATH=/bin and HOME=/h,
// with overrides {HOME,/x} and {WINEPREFIX,/p}, give PATH=/bin, HOME=/x, WINEPREFIX=/p.
std::vector<std::string> BuildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::map<std::string, std::string> variables;
  std::vector<std::string> order;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const size_t eq = text.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = text.substr(0, eq);
    if (variables.emplace(name, text.substr(eq + 1)).second) order.push_back(name);
  }
  for (const auto& [name, value] : overrides) {
    if (variables.find(name) == variables.end()) order.push_back(name);
    variables[name] = value;
  }
  std::vector<std::string> result;
  result.reserve(order.size());
  for (const std::string& name : order) result.push_back(name + "=" + variables[name]);
  return result;
}

// The pointers point into the strings' own buffers, so texts must outlive the pointers and stay
// unchanged. The final nullptr ends the array, as posix_spawn requires.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Any status that is not a signal death is read as an exit.
ProcessOutcome OutcomeOf(int status) {
  if (WIFSIGNALED(status)) return {ProcessEnd::Signalled, WTERMSIG(status)};
  return {ProcessEnd::Exited, WEXITSTATUS(status)};
}

// A negative pid targets the process group whose id is pid, which setpgroup(0) made equal to the
// child's pid. The child is then reaped so it does not stay a zombie.
void StopGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

std::string DescribeSignal(int signal) {
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) +
         (name != nullptr ? " (" + std::string(name) + ")" : "");
}

ProcessOutcome RunProcess(const ProcessSpec& what, std::chrono::milliseconds timeout) {
  if (what.argv.empty()) throw HostError("no program to run");

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (what.outputFile.empty()) {
    // Without an output file, the child's stdout becomes the tool's stderr. File actions run in
    // order, so this dup2 happens before any errorFile open.
    posix_spawn_file_actions_adddup2(actions.get(), STDERR_FILENO, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, what.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (!what.errorFile.empty()) {
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, what.errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (!what.workingDirectory.empty()) {
    // This runs after the opens above, so relative output and error paths resolve against the
    // tool's own directory.
    posix_spawn_file_actions_addchdir_np(actions.get(), what.workingDirectory.c_str());
  }

  // Its own process group, so that a program that overruns goes together with its children.
  SpawnAttributes attributes;
  posix_spawnattr_setpgroup(attributes.get(), 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  // Ignored dispositions survive exec, so this resets these three signals to their defaults in the
  // child.
  posix_spawnattr_setsigdefault(attributes.get(), &defaults);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argv = what.argv;
  std::vector<std::string> env = BuildEnvironment(what.environment);
  const std::vector<char*> argvPointers = PointersTo(argv);
  const std::vector<char*> envPointers = PointersTo(env);

  // The handlers are installed before the spawn, so an interrupt that arrives before the loop
  // starts still stops the child. The child is in its own group, so a terminal's Ctrl-C reaches
  // only the tool.
  StopSignals stopSignals;
  pid_t pid = 0;
  // rc holds the error number itself; errno is not set.
  const int rc = what.searchPath
                     ? posix_spawnp(&pid, argv[0].c_str(), actions.get(), attributes.get(),
                                    argvPointers.data(), envPointers.data())
                     : posix_spawn(&pid, argv[0].c_str(), actions.get(), attributes.get(),
                                   argvPointers.data(), envPointers.data());
  if (rc != 0) {
    throw HostError("cannot run '" + what.argv[0] + "': " + std::strerror(rc));
  }

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(1);
  // Polling waits 1, 2, 4, 8 and 16 ms, then 20 ms each round. Short programs are answered
  // quickly, and long ones are checked often enough.
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A result of 0 means the child is still running.
    if (done == pid) return OutcomeOf(status);
    if (done == -1 && errno != EINTR) {
      throw HostError(std::string("waiting for the program failed: ") + std::strerror(errno));
    }
    if (g_stopRequested != 0) {
      StopGroup(pid);
      throw HostError("interrupted; the program was stopped");
    }
    // A zero or negative timeout stops the program at the first poll that finds it still running.
    if (std::chrono::steady_clock::now() >= deadline) {
      StopGroup(pid);
      return {ProcessEnd::TimedOut, 0};
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace host
