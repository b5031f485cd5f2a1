/*
 * Gives each test its own scratch folder, removed with everything in it when the TestFolder goes,
 * plus plain byte reads and writes of the files there. Outside Windows it also runs a check in a
 * forked child, as user and group 65534 if asked, and turns the child's exit code into true, false
 * or nothing.
 */
#include "test_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform_test {

namespace fs = std::filesystem;

TestFolder::TestFolder() {
  static std::atomic<unsigned> counter{0};
  // The steady-clock count and a counter shared by every folder of the process keep names apart,
  // even for two folders made in the same tick.
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = fs::temp_directory_path() /
          ("specline-platform-" + std::to_string(ticks) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

TestFolder::~TestFolder() {
  // The error_code overloads keep the destructor from throwing; whatever cannot be removed stays
  // behind.
  std::error_code error;
  // A test may have left a file read-only; make everything writable so it can go.
  for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

std::u16string TestFolder::file(std::u16string_view name) const {
  return (path_ / fs::path(std::u16string(name))).u16string();
}

std::vector<std::u16string> TestFolder::entries() const {
  std::vector<std::u16string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().u16string());
  }
  // directory_iterator gives no set order, so sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // flush reports a failed open or write, which are otherwise silent, as an exception.
  if (!out.flush()) throw std::runtime_error("cannot write test file");
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  // The final setuid(0) must fail: that proves root's rights cannot be taken back.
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
  // A wait cut short by a signal is retried; any other failure gives nothing.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child ended by a signal, exit code 2 (broken) and any other code all give nothing.
  if (!WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == kPassed) return true;
  if (WEXITSTATUS(status) == kFailed) return false;
  return std::nullopt;
}

void GiveToOrdinaryUser(const fs::path& path) {
  if (!RunningAsRoot()) return;
  if (::lchown(path.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) {
    throw std::runtime_error("cannot hand a test file to the ordinary user");
  }
}

#endif

}  // namespace platform_test
