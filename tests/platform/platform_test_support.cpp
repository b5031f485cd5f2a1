#include "tests/platform/platform_test_support.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "platform/textfile.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform_test {

namespace fs = std::filesystem;

std::vector<std::u16string> HandedOutLines(const fs::path& file) {
  std::vector<std::u16string> lines;
  platform::TextFileLines(file.u16string()).ForEachLine([&](std::u16string_view line) {
    lines.emplace_back(line);
  });
  return lines;
}

bool RunningAsRoot() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() == 0;
#endif
}

#ifndef _WIN32

namespace {

constexpr uid_t kOrdinaryUser = 65534;  // nobody
constexpr gid_t kOrdinaryGroup = 65534;

// Gives up root's rights for good: the supplementary groups, then the group, then the user.
bool BecomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGroup) != 0 ||
      ::setuid(kOrdinaryUser) != 0) {
    return false;
  }
  return ::geteuid() == kOrdinaryUser && ::setuid(0) != 0;
}

}  // namespace

std::optional<bool> InChild(const std::function<bool()>& check, ChildRights rights) {
  constexpr int kPassed = 0;
  constexpr int kFailed = 1;
  constexpr int kBroken = 2;
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    // _exit: the child must not run the tests' exit handlers or flush their buffers twice.
    if (rights == ChildRights::OrdinaryUser && !BecomeOrdinaryUser()) ::_exit(kBroken);
    try {
      ::_exit(check() ? kPassed : kFailed);
    } catch (...) {
      ::_exit(kBroken);
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == kPassed) return true;
  if (WEXITSTATUS(status) == kFailed) return false;
  return std::nullopt;
}

namespace {

// The bytes of address space this process has mapped (the first figure of /proc/self/statm, in
// pages); 0 when it cannot tell.
std::size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  if (!(statm >> pages)) return 0;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

std::optional<bool> InChildWithRoom(std::size_t room, const std::function<bool()>& check) {
  return InChild([&] {
    const std::size_t inUse = AddressSpaceInUse();
    if (inUse == 0) throw std::runtime_error("the address space in use is unknown");
    const rlimit limit{inUse + room, inUse + room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) throw std::runtime_error("no address space limit");
    return check();
  });
}

void GiveToOrdinaryUser(const fs::path& path) {
  if (!RunningAsRoot()) return;
  if (::lchown(path.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) {
    throw std::runtime_error("cannot hand a test file to the ordinary user");
  }
}

#endif

}  // namespace platform_test
