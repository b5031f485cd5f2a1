// The program killed at any moment of a run that writes a large reply and the settings file:
// each file is always the old one or the new one, never torn, and a scratch file that a killed
// run left behind is cleared away by a later run in that folder, once it is surely a leftover.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generator/SpecialLine.h"
#include "platform/filebytes.h"
#include "platform/program_path.h"
#include "tests/common/test_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

std::string Data(const std::string& name) {
  return ReadBytes(fs::path(SPECLINE_TEST_DATA) / "app" / name);
}

// 99 picked points some 1400 apart and preset 1 a zigzag with pitch 20: some 7000 repeats in
// all, a reply of about a megabyte, so the write takes long enough to be hit.
std::string LargeRequest() {
  std::string request;
  for (int k = 1; k <= 99; ++k) {
    request += "hp" + std::to_string(k) + " " + std::to_string(k * 1000) + " " +
               std::to_string(k % 2 == 0 ? 0 : 1000) + "\r\n";
  }
  return request;
}

// Settings in another form than the program writes (LF line ends, no byte-order mark), so the
// old and the new file can be told apart; preset 1 is pattern 6 (the zigzag) with pitch 20.
std::string OldSettings() {
  std::string settings = "50\n50\n1\n6\n20\n1\n";
  for (int k = 2; k <= kPresetCount; ++k) settings += "0\n10\n10\n";
  return settings;
}

// Starts the program in its folder and kills it after `delay` (never when delay is negative).
// True when it ended by itself.
bool RunAndKill(const fs::path& program, std::chrono::microseconds delay) {
  const std::string path = program.string();
  char arg0[] = "specline";
  char arg1[] = "2";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
  }
  waitpid(pid, &status, 0);
  return WIFEXITED(status);
}

// Sets a file's last write back by two hours.
void MakeOld(const fs::path& file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - 2h);
}

std::vector<fs::path> ScratchFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "JWC_TEMP.TXT" && name != "specline" && name != "specline.dat") {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(KilledRun, FilesAreOldOrNewNeverTorn) {
  specline_test::TestFolder folder(u"specline-kill");
  const fs::path program = folder / "specline";
  fs::copy_file(fs::path(FolderOf(ProgramFullPath())) / "specline", program);
  const fs::path exchange = folder / "JWC_TEMP.TXT";
  const fs::path settings = folder / "specline.dat";
  const std::string request = LargeRequest();
  const std::string oldSettings = OldSettings();

  // The files of a run that ends by itself.
  WriteBytes(exchange, request);
  WriteBytes(settings, oldSettings);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunAndKill(program, -1us));
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const std::string reply = ReadBytes(exchange);
  const std::string newSettings = ReadBytes(settings);
  ASSERT_GT(reply.size(), 500000u);
  ASSERT_NE(newSettings, oldSettings);

  // Kill moments spread over the whole run and a little beyond.
  constexpr int kRuns = 80;
  int oldReplies = 0, newReplies = 0, leftBehind = 0;
  for (int i = 0; i < kRuns; ++i) {
    WriteBytes(exchange, request);
    WriteBytes(settings, oldSettings);
    RunAndKill(program, runTime * i * 5 / (4 * kRuns));
    const std::string afterReply = ReadBytes(exchange);
    const std::string afterSettings = ReadBytes(settings);
    ASSERT_TRUE(afterReply == request || afterReply == reply)
        << "run " << i << ": the exchange file is torn (" << afterReply.size() << " bytes)";
    ASSERT_TRUE(afterSettings == oldSettings || afterSettings == newSettings)
        << "run " << i << ": the settings file is torn (" << afterSettings.size() << " bytes)";
    (afterReply == reply ? newReplies : oldReplies)++;
    leftBehind += static_cast<int>(ScratchFiles(folder.path()).size());
  }
  RecordProperty("old_replies", oldReplies);
  RecordProperty("new_replies", newReplies);
  RecordProperty("scratch_files_seen", leftBehind);

  // A scratch file may be a slow run's for a while. Once old enough, a run that ends by itself
  // leaves nothing of the killed ones behind.
  for (const fs::path& leftover : ScratchFiles(folder.path())) MakeOld(leftover);
  WriteBytes(exchange, request);
  ASSERT_TRUE(RunAndKill(program, -1us));
  EXPECT_EQ(ReadBytes(exchange), reply);
  EXPECT_EQ(ScratchFiles(folder.path()), std::vector<fs::path>{});
}

// A process id that is free: a child that has ended and been waited for.
std::string DeadProcess() {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  return std::to_string(gone);
}

// "<machine>-<namespace>-" of the scratch files that processes of this machine and PID namespace
// make.
std::string Here() {
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  return me.machine + "-" + me.space + "-";
}

// A scratch file that a killed run left behind is removed by the next run once it is an hour
// old; one that only looks alike, that belongs to a process still running or to a process of
// another PID namespace, or that is younger, stays.
TEST(KilledRun, OnlyOurOwnDeadScratchFilesAreRemoved) {
  specline_test::TestFolder folder(u"specline-leftover");
  const fs::path program = folder / "specline";
  fs::copy_file(fs::path(FolderOf(ProgramFullPath())) / "specline", program);
  WriteBytes(folder / "JWC_TEMP.TXT", Data("request_five.txt"));

  const std::string dead = DeadProcess();
  const std::string alive = std::to_string(getpid());
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  const std::string otherNamespace = me.machine + "-" + std::to_string(std::stoull(me.space) + 1);
  const std::vector<std::string> removed = {"JWC_TEMP.TXT." + Here() + dead + "-0-123456.tmp",
                                            "specline.dat." + Here() + dead + "-3-7.tmp"};
  const std::vector<std::string> kept = {
      "JWC_TEMP.TXT." + Here() + alive + "-0-123456.tmp",  // a run still going
      "JWC_TEMP.TXT." + otherNamespace + "-" + dead + "-0-1.tmp",
      "JWC_TEMP.TXT." + dead + "-0-123456.tmp",  // the older form, which tells no namespace
      "JWC_TEMP.TXT.backup.tmp",                 // not a name we make
      "JWC_TEMP.TXT." + Here() + dead + "-0-12x.tmp",
      "other.txt." + Here() + dead + "-0-1.tmp",  // not one of our two files
  };
  const std::string young = "JWC_TEMP.TXT." + Here() + dead + "-1-1.tmp";
  for (const std::string& name : removed) WriteBytes(folder / name, "piece");
  for (const std::string& name : kept) WriteBytes(folder / name, "piece");
  WriteBytes(folder / young, "piece");
  for (const std::string& name : removed) MakeOld(folder / name);
  for (const std::string& name : kept) MakeOld(folder / name);

  ASSERT_TRUE(RunAndKill(program, -1us));
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(folder / young));
}

// Runs the program as the child's first process in a PID namespace of its own, as a container
// would; nothing when the namespace cannot be made.
std::optional<bool> RunInOwnPidNamespace(const fs::path& program) {
  int ready[2];
  if (pipe(ready) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    const char made = unshare(CLONE_NEWPID) == 0 ? 1 : 0;
    if (write(ready[1], &made, 1) != 1 || made == 0) _exit(2);
    _exit(RunAndKill(program, -1us) ? 0 : 1);
  }
  close(ready[1]);
  char made = 0;
  const bool told = read(ready[0], &made, 1) == 1;
  close(ready[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!told || made == 0) return std::nullopt;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run in another PID namespace (a container sharing the folder) cannot tell whether the
// writers of this namespace still run: the process ids in their scratch files mean nothing there.
// It keeps them, even a slow live writer's old one; a run here removes only the dead one's.
TEST(KilledRun, RunInAnotherPidNamespaceKeepsThisOnesScratchFiles) {
  specline_test::TestFolder folder(u"specline-namespace");
  const fs::path program = folder / "specline";
  fs::copy_file(fs::path(FolderOf(ProgramFullPath())) / "specline", program);
  const fs::path exchange = folder / "JWC_TEMP.TXT";
  WriteBytes(exchange, Data("request_five.txt"));
  // This test process stands for a live writer, named as it names its scratch files.
  const fs::path live = platform::detail::TemporaryNameFor(exchange, 0);
  const fs::path dead = folder / ("JWC_TEMP.TXT." + Here() + DeadProcess() + "-0-1.tmp");
  for (const fs::path& file : {live, dead}) {
    WriteBytes(file, "piece");
    MakeOld(file);
  }

  const std::optional<bool> finished = RunInOwnPidNamespace(program);
  if (!finished) GTEST_SKIP() << "no PID namespace could be made (needs root or a user namespace)";
  EXPECT_TRUE(*finished);
  EXPECT_NE(ReadBytes(exchange), Data("request_five.txt"));  // the reply was written
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(dead));

  WriteBytes(exchange, Data("request_five.txt"));
  ASSERT_TRUE(RunAndKill(program, -1us));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(dead));
}

}  // namespace
