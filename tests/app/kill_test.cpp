// The program killed at any moment of a run that writes a large reply and the settings file:
// each file is always the old one or the new one, never torn, and a scratch file that a killed
// run left behind is cleared away by the next run in that folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "generator/SpecialLine.h"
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

  // A run that ends by itself leaves nothing of the killed ones behind.
  WriteBytes(exchange, request);
  ASSERT_TRUE(RunAndKill(program, -1us));
  EXPECT_EQ(ReadBytes(exchange), reply);
  EXPECT_EQ(ScratchFiles(folder.path()), std::vector<fs::path>{});
}

// A scratch file that a killed run left behind is removed by the next run; one that only looks
// alike, or that belongs to a process still running, stays.
TEST(KilledRun, OnlyOurOwnDeadScratchFilesAreRemoved) {
  specline_test::TestFolder folder(u"specline-leftover");
  const fs::path program = folder / "specline";
  fs::copy_file(fs::path(FolderOf(ProgramFullPath())) / "specline", program);
  WriteBytes(folder / "JWC_TEMP.TXT", Data("request_five.txt"));

  // A process id that is free: a child that has ended and been waited for.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(getpid());
  const std::vector<std::string> removed = {"JWC_TEMP.TXT." + dead + "-0-123456.tmp",
                                            "specline.dat." + dead + "-3-7.tmp"};
  const std::vector<std::string> kept = {
      "JWC_TEMP.TXT." + alive + "-0-123456.tmp",  // a run still going
      "JWC_TEMP.TXT.backup.tmp",                  // not a name we make
      "JWC_TEMP.TXT." + dead + "-0-12x.tmp",
      "other.txt." + dead + "-0-1.tmp",  // not one of our two files
  };
  for (const std::string& name : removed) WriteBytes(folder / name, "piece");
  for (const std::string& name : kept) WriteBytes(folder / name, "piece");

  ASSERT_TRUE(RunAndKill(program, -1us));
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
