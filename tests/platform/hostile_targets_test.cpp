// Saving over what a user, another program or the machine has put in the file's place: a
// read-only file, a folder that may not be written, a device, a pipe, a file held open by a
// scanner, and the temporary files of runs that were killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/filebytes.h"
#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::SaveTextLines;
using platform::detail::IsStaleTemporaryOf;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using Lines = std::vector<std::u16string>;
using namespace std::chrono_literals;

constexpr bool kReplaceReadOnly = true;

// --- a read-only target ------------------------------------------------------------------------

void MakeReadOnly(const fs::path& file) {
#ifdef _WIN32
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
#else
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
}

// The exchange file gets the reply even when its user made it read-only; a settings file so
// protected is kept.
TEST(HostileTarget, ReadOnlyFileIsReplacedOnlyWhenAsked) {
  const TestFolder folder;
  const fs::path kept = folder.path() / "specline.dat";
  const fs::path replaced = folder.path() / "JWC_TEMP.TXT";
  WriteBytes(kept, "old\r\n");
  WriteBytes(replaced, "old\r\n");
  MakeReadOnly(kept);
  MakeReadOnly(replaced);
  EXPECT_FALSE(SaveTextLines(kept.u16string(), Lines{u"new"}, false));
  EXPECT_TRUE(SaveTextLines(replaced.u16string(), Lines{u"new"}, false, kReplaceReadOnly));
  EXPECT_EQ(ReadBytes(kept), "old\r\n");
  EXPECT_EQ(ReadBytes(replaced), "new\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT", u"specline.dat"}));
}

// --- temporary files of killed runs --------------------------------------------------------------

TEST(StaleTemporary, OnlyOurNamesOfProcessesThatAreGone) {
#ifdef _WIN32
  const std::string alive = std::to_string(GetCurrentProcessId());
#else
  const std::string alive = std::to_string(getpid());
#endif
  // 4294967 exceeds every process id the systems hand out (Linux's limit is 4194304).
  const std::string gone = "4294967";
  const fs::path target = fs::path("folder") / "JWC_TEMP.TXT";
  struct Case {
    std::string name;
    bool stale;
  };
  const Case cases[] = {
      {"JWC_TEMP.TXT." + gone + "-0-123456.tmp", true},
      {"JWC_TEMP.TXT." + gone + "-17-0.tmp", true},
      {"JWC_TEMP.TXT." + alive + "-0-123456.tmp", false},  // a run still writing
      {"JWC_TEMP.TXT." + gone + "-0-123456.tmp.bak", false},
      {"JWC_TEMP.TXT." + gone + "-0.tmp", false},
      {"JWC_TEMP.TXT." + gone + "-0-12x.tmp", false},
      {"JWC_TEMP.TXT.-1-2.tmp", false},
      {"JWC_TEMP.TXT." + gone + "-0-1.TMP", false},
      {"JWC_TEMP.TXT", false},
      {"specline.dat." + gone + "-0-1.tmp", false},  // another target's
      {"XJWC_TEMP.TXT." + gone + "-0-1.tmp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStaleTemporaryOf(target, fs::path("folder") / c.name), c.stale) << c.name;
  }
}

TEST(StaleTemporary, TheNextSaveRemovesThem) {
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  WriteBytes(target, "old\r\n");
  WriteBytes(folder.path() / "JWC_TEMP.TXT.4294967-0-1.tmp", "piece of a killed run");
  WriteBytes(folder.path() / "JWC_TEMP.TXT.4294967-0-1.tmp.keep", "not ours");
  ASSERT_TRUE(SaveTextLines(target.u16string(), Lines{u"new"}, false));
  EXPECT_EQ(folder.entries(),
            (std::vector<std::u16string>{u"JWC_TEMP.TXT", u"JWC_TEMP.TXT.4294967-0-1.tmp.keep"}));
}

#ifdef _WIN32
// --- a scanner that holds the file -----------------------------------------------------------

// A virus scanner or an indexer opens the file for a moment, allowing others to read and delete
// it. The replace waits for it instead of failing, so nothing is lost.
TEST(HostileTarget, FileHeldForAMomentByAScannerIsReplaced) {
  const TestFolder folder;
  const fs::path file = folder.path() / "specline.dat";
  WriteBytes(file, "old\r\n");
  const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread scanner([held] {
    std::this_thread::sleep_for(300ms);
    CloseHandle(held);
  });
  const bool saved = SaveTextLines(file.u16string(), Lines{u"new"}, false);
  scanner.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"specline.dat"}));
}
#else
// --- folders that may not be written -------------------------------------------------------------

// The user may write the file but not the folder: no temporary file can be made beside it, so
// the file is rewritten in place rather than left as it was.
TEST(HostileTarget, WritableFileInAFolderThatMayNotBeWritten) {
  const TestFolder folder;
  const fs::path mine = folder.path() / "shut";
  fs::create_directory(mine);
  const fs::path file = mine / "JWC_TEMP.TXT";
  WriteBytes(file, std::string(5000, 'o'));  // longer than the new content: it must be cut
  platform_test::GiveToOrdinaryUser(mine);
  platform_test::GiveToOrdinaryUser(file);
  fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::optional<bool> saved =
      platform_test::InChild([&] { return SaveTextLines(file.u16string(), Lines{u"new"}, false); },
                             platform_test::ChildRights::OrdinaryUser);
  EXPECT_EQ(saved, std::optional<bool>(true));
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 1);
}

// A shared folder with the sticky bit (as /tmp): the user may make files there but not rename
// over a file that another user owns, even one the user may write.
TEST(HostileTarget, AnotherUsersWritableFileInAStickyFolder) {
  if (!platform_test::RunningAsRoot()) GTEST_SKIP() << "needs a second user: run as root";
  const TestFolder folder;
  const fs::path shared = folder.path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path file = shared / "JWC_TEMP.TXT";
  WriteBytes(file, "old\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);  // owned by root, writable by all
  const std::optional<bool> saved =
      platform_test::InChild([&] { return SaveTextLines(file.u16string(), Lines{u"new"}, false); },
                             platform_test::ChildRights::OrdinaryUser);
  EXPECT_EQ(saved, std::optional<bool>(true));
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 0u);  // still the other user's file, not a new one
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

// --- devices and pipes ---------------------------------------------------------------------------

// "ln -s /dev/null specline.dat" keeps a user's settings from being stored. The device must stay
// a device: saving writes into it. A null device of the test's own stands in for /dev/null.
TEST(HostileTarget, LinkToADeviceWritesIntoTheDevice) {
  if (!platform_test::RunningAsRoot()) GTEST_SKIP() << "mknod needs root";
  const TestFolder folder;
  fs::create_directory(folder.path() / "devs");
  const fs::path device = folder.path() / "devs" / "fakenull";
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink(fs::path("devs") / "fakenull", folder.path() / "specline.dat");
  EXPECT_TRUE(SaveTextLines(folder.file(u"specline.dat"), Lines{u"50", u"50"}, true));
  EXPECT_TRUE(SaveTextLines(folder.file(u"devs/fakenull"), Lines{u"hq"}, false, kReplaceReadOnly));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "specline.dat"));
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"devs", u"specline.dat"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "devs"), fs::directory_iterator()),
            1);
}

// A pipe without a reader: the save fails at once instead of waiting for one (the host waits for
// us), and the pipe stays. Reading one without a writer ends at once too.
TEST(HostileTarget, PipeWithoutAPartnerNeverWaits) {
  const TestFolder folder;
  const fs::path pipe = folder.path() / "JWC_TEMP.TXT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  EXPECT_FALSE(SaveTextLines(pipe.u16string(), Lines{u"hq"}, false, kReplaceReadOnly));
  const platform::LoadedText loaded = platform::LoadTextLines(pipe.u16string());
  EXPECT_TRUE(loaded.lines.empty());
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(folder.entries(), (std::vector<std::u16string>{u"JWC_TEMP.TXT"}));
}

// With a reader at the other end, the lines go through the pipe.
TEST(HostileTarget, PipeWithAReaderGetsTheLines) {
  const TestFolder folder;
  const fs::path pipe = folder.path() / "JWC_TEMP.TXT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes(pipe); });  // opens, then reads to the end
  // The reader must be there before the save, which does not wait for one.
  bool saved = false;
  for (int i = 0; i < 500 && !saved; ++i) {
    saved = SaveTextLines(pipe.u16string(), Lines{u"hq"}, false);
    if (!saved) std::this_thread::sleep_for(10ms);
  }
  if (!saved) {
    const int unblock = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // let the reader end
    if (unblock >= 0) ::close(unblock);
  }
  reader.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(received, "hq\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// A socket, or anything else that is neither a file nor a device, is left alone.
TEST(HostileTarget, FolderInTheFilesPlaceIsLeftAlone) {
  const TestFolder folder;
  fs::create_directory(folder.path() / "JWC_TEMP.TXT");
  EXPECT_FALSE(SaveTextLines(folder.file(u"JWC_TEMP.TXT"), Lines{u"hq"}, false, kReplaceReadOnly));
  EXPECT_TRUE(fs::is_directory(folder.path() / "JWC_TEMP.TXT"));
}
#endif

}  // namespace
