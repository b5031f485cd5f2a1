// Where the program keeps its files: always beside itself, whatever its folder is called and
// wherever it was started from, and nowhere at all when the system cannot say where it lives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/run_program.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

std::string Data(const std::string& name) {
  return ReadBytes(fs::path(SPECLINE_TEST_DATA) / "app" / name);
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A folder whose name is not UTF-8 (made on an older system, say): the program still finds its
// files beside itself, and the folder it was started from stays untouched.
TEST(ProgramFolder, NameThatIsNotUtf8) {
  specline_test::TestFolder scratchFolder(u"specline-folder");
  const fs::path folder = scratchFolder.path() / fs::path(std::string("caf\xE9 dir"));
  fs::create_directory(folder);
  fs::copy_file(BuiltProgram(), folder / "specline");
  WriteBytes(folder / "JWC_TEMP.TXT", Data("request_five.txt"));
  WriteBytes(folder / "specline.dat", Data("plain_path.dat"));
  specline_test::TestFolder elsewhere(u"specline-cwd");
  WriteBytes(elsewhere / "JWC_TEMP.TXT", "someone else's\r\n");

  const ProgramRun run = RunProgram(folder / "specline", {u"2"}, elsewhere.path());
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.TXT"), Data("reply_five_2.txt"));
  EXPECT_EQ(ReadBytes(folder / "specline.dat"), Data("plain_path.dat"));
  EXPECT_EQ(Entries(folder),
            (std::vector<std::string>{"JWC_TEMP.TXT", "specline", "specline.dat"}));
  EXPECT_EQ(Entries(elsewhere.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  EXPECT_EQ(ReadBytes(elsewhere / "JWC_TEMP.TXT"), "someone else's\r\n");
}

// Works inside `folder` for as long as it lives: paths beyond the system's 4096 bytes can only
// be reached relative to a nearer folder.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(before_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path before_;
};

// A full path longer than the system will tell (4096 bytes): the program cannot know its folder,
// so it touches no file at all, neither beside itself nor where it was started from.
TEST(ProgramFolder, PathTooLongToBeToldTouchesNothing) {
  specline_test::TestFolder top(u"specline-deep");
  // Two halves of 12 folders with names of 200 bytes: each half can be named, the whole cannot.
  fs::path near, far;
  for (int level = 0; level < 12; ++level) {
    near /= std::string(200, static_cast<char>('a' + level));
    far /= std::string(200, static_cast<char>('m' + level));
  }
  const fs::path start = top.path() / near;  // where the program is started from
  fs::create_directories(start);
  ASSERT_GT((start / far).native().size(), 4096u);
  const std::string request = Data("request_five.txt");
  WriteBytes(start / "JWC_TEMP.TXT", request);
  {
    WorkingFolder inStart(start);
    fs::create_directories(far);
    fs::copy_file(BuiltProgram(), far / "specline");
    WriteBytes(far / "JWC_TEMP.TXT", request);
  }

  const ProgramRun run = RunProgram(far / "specline", {u"2"}, start);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadBytes(start / "JWC_TEMP.TXT"), request);
  EXPECT_EQ(Entries(start), (std::vector<std::string>{"JWC_TEMP.TXT", far.begin()->string()}));
  WorkingFolder inStart(start);
  EXPECT_EQ(ReadBytes(far / "JWC_TEMP.TXT"), request);
  EXPECT_EQ(Entries(far), (std::vector<std::string>{"JWC_TEMP.TXT", "specline"}));
  fs::remove_all(*far.begin());  // too deep for the scratch folder to remove by full paths
}

// "ln -s /dev/null specline.dat" is how a user keeps settings from being stored. The device must
// stay a device (as root, replacing it would break the machine's /dev/null). A null device of
// the test's own stands in for it, so the machine's own is never at risk.
TEST(ProgramFolder, SettingsLinkedToADeviceLeaveTheDevice) {
  if (!RunningAsRoot()) GTEST_SKIP() << "mknod needs root (as the test run of CI has)";
  specline_test::TestFolder folder(u"specline-device");
  fs::copy_file(BuiltProgram(), folder / "specline");
  fs::create_directory(folder / "devs");
  const fs::path device = folder / "devs" / "fakenull";
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink(fs::path("devs") / "fakenull", folder / "specline.dat");
  WriteBytes(folder / "JWC_TEMP.TXT", Data("request_five.txt"));
  specline_test::TestFolder elsewhere(u"specline-cwd");

  const ProgramRun run = RunProgram(folder / "specline", {u"2"}, elsewhere.path());
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(folder / "specline.dat"));
  EXPECT_EQ(Entries(folder / "devs"), std::vector<std::string>{"fakenull"});
  // Nothing read from the device: the reply is that of a run without settings.
  specline_test::TestFolder plain(u"specline-plain");
  fs::copy_file(BuiltProgram(), plain / "specline");
  WriteBytes(plain / "JWC_TEMP.TXT", Data("request_five.txt"));
  ASSERT_TRUE(RunProgram(plain / "specline", {u"2"}, elsewhere.path()).finished);
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.TXT"), ReadBytes(plain / "JWC_TEMP.TXT"));
}

}  // namespace
