// The real program's batch run while another run stores its settings: the host started the
// batch run, it loaded its presets, and before it closes a dialog's OK (played here by the test)
// stores other presets. The batch run is stopped (SIGSTOP) as soon as it has read the settings
// file, so that the other run's save surely comes between its start and its close, and goes on
// afterwards. Root reads any file, so when the tests run as root the program runs as user and
// group 65534 ("nobody"), from a folder of theirs, as in unreadable_files_test.cpp.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "generator/SpecialLine.h"
#include "tests/app/run_program.h"
#include "tests/app/scratch.h"
#include "tests/common/test_cases.h"
#include "tests/common/test_files.h"

namespace {

using specline_test::CaseName;

namespace fs = std::filesystem;
using scratch::CrLfLines;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

constexpr const char* kSettingsFile = "specline.dat";

void GiveToOrdinaryUser(const fs::path& path) {
  if (!RunningAsRoot()) return;
  ASSERT_EQ(::lchown(path.c_str(), kOrdinaryUser.uid, kOrdinaryUser.gid), 0) << path;
}

// A settings file in the program's form: window at left, top; `no` chosen; every preset the
// picked path itself (pattern -1) with pitch and width 10, except preset 3's pitch.
std::string Settings(int left, int top, int no, std::string_view pitch3) {
  std::string text = scratch::kUtf8Bom +
                     CrLfLines({std::to_string(left), std::to_string(top), std::to_string(no)});
  for (int k = 1; k <= kPresetCount; ++k) {
    text += CrLfLines({"-1", k == 3 ? pitch3 : "10", "10"});
  }
  return text;
}

// At the start: preset 1 chosen. The other run's OK: preset 3 chosen, its pitch 77.
const std::string kAtStart = Settings(50, 50, 1, "10");
const std::string kOtherOk = Settings(400, 300, 3, "77");
const std::string kOtherMoved = Settings(400, 300, 1, "10");

// A request that takes the program a while to read: two picked points, then many lines it
// ignores. The reply is the default context and the path itself, drawn with the presets loaded
// at the start.
std::string SlowRequest() {
  std::string request = CrLfLines({"hp1 0 0", "hp2 10 0"});
  const std::string filler = CrLfLines({"zz"});
  request.reserve(request.size() + filler.size() * 1'000'000);
  for (int i = 0; i < 1'000'000; ++i) request += filler;
  return request;
}
const std::string kReply = CrLfLines({"lg0", "ly0", "lc1", "lt1", "0 0 10 0"});

enum class Meanwhile { Nothing, OtherStoredOk, OtherMovedItsWindow, Deleted, OtherOkUnreadable };

struct BatchCase {
  const char* name;
  Meanwhile meanwhile;
  std::optional<std::string> after;  // the settings file after the run; nullopt: none
  fs::perms mode;                    // and its mode bits
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;

class BatchMeetsOtherRun : public ::testing::TestWithParam<BatchCase> {
 protected:
  void SetUp() override {
    fs::copy_file(BuiltProgram(), folder / kProgramFile);
    GiveToOrdinaryUser(folder.path());
  }

  void Place(const fs::path& file, std::string_view bytes, fs::perms mode) {
    WriteBytes(file, bytes);
    GiveToOrdinaryUser(file);
    fs::permissions(file, mode);
  }

  // Waits until the program has read its settings file and closed it.
  bool WaitForSettingsRead(int watch) {
    std::array<char, 4096> buffer{};
    for (;;) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 60'000) != 1) return false;
      const ssize_t got = ::read(watch, buffer.data(), buffer.size());
      if (got <= 0) return false;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if (event->len > 0 && std::string_view(event->name) == kSettingsFile) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  specline_test::TestFolder folder{u"specline-batch"};
  specline_test::TestFolder elsewhere{u"specline-cwd"};
  fs::path exchange = folder / "JWC_TEMP.TXT";
  fs::path settings = folder / kSettingsFile;
};

TEST_P(BatchMeetsOtherRun, WritesNoPresetsOverAnotherRunsOk) {
  const BatchCase& c = GetParam();
  const std::string request = SlowRequest();
  Place(exchange, request, kReadWrite);
  Place(settings, kAtStart, kReadWrite);

  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_CLOSE_NOWRITE), 0);
  const int pid = StartProgram(RunningAsRoot() ? &kOrdinaryUser : nullptr, folder / kProgramFile,
                               {u"2"}, elsewhere.path());
  ASSERT_GT(pid, 0);
  const bool read = WaitForSettingsRead(watch);
  ::kill(pid, SIGSTOP);
  ::close(watch);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  if (!WIFSTOPPED(status)) {
    FAIL() << "the program ended before it could be stopped";
  }
  const bool stillTheRequest = ReadBytes(exchange) == request;
  if (!read || !stillTheRequest) {
    ::kill(pid, SIGKILL);
    WaitForProgram(pid);
    FAIL() << (read ? "the program had written its reply before it could be stopped; the request "
                      "should take it longer"
                    : "the program was not seen reading its settings file");
  }

  switch (c.meanwhile) {
    case Meanwhile::Nothing:
      break;
    case Meanwhile::OtherStoredOk:
      Place(settings, kOtherOk, kReadWrite);
      break;
    case Meanwhile::OtherMovedItsWindow:
      Place(settings, kOtherMoved, kReadWrite);
      break;
    case Meanwhile::Deleted:
      fs::remove(settings);
      break;
    case Meanwhile::OtherOkUnreadable:  // stored, then made write-only
      Place(settings, kOtherOk, fs::perms::owner_write);
      break;
  }
  ::kill(pid, SIGCONT);
  const ProgramRun run = WaitForProgram(pid);
  ASSERT_TRUE(run.finished) << "the program did not end by itself";
  EXPECT_EQ(run.exitCode, 0);

  // The reply is drawn with the presets the batch run loaded, whatever came after.
  EXPECT_EQ(ReadBytes(exchange), kReply);
  if (!c.after) {
    EXPECT_FALSE(fs::exists(settings));
    return;
  }
  ASSERT_TRUE(fs::exists(settings));
  EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, c.mode);
  fs::permissions(settings, fs::perms::owner_read, fs::perm_options::add);  // for a test not root
  EXPECT_EQ(ReadBytes(settings), *c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, BatchMeetsOtherRun,
    ::testing::Values(
        // alone: written as always, with the presets and position loaded
        BatchCase{"alone", Meanwhile::Nothing, kAtStart, kReadWrite},
        BatchCase{"other_ok_kept", Meanwhile::OtherStoredOk, kOtherOk, kReadWrite},
        // the same presets with another window's position: written as always
        BatchCase{"other_window_moved", Meanwhile::OtherMovedItsWindow, kAtStart, kReadWrite},
        BatchCase{"deleted_stays_deleted", Meanwhile::Deleted, std::nullopt, kReadWrite},
        // it cannot tell what the file holds now, and keeps it
        BatchCase{"unreadable_now_kept", Meanwhile::OtherOkUnreadable, kOtherOk,
                  fs::perms::owner_write}),
    CaseName<BatchCase>);

}  // namespace
