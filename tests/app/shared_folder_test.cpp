// The program in a folder that several users share: everyone may write it, and its sticky bit
// lets only a file's owner remove or rename it, as a program folder shared on one machine may be.
// Another user plants links named like the program's files, to the victim's private files; the
// victim's batch run must write nothing through them, and delete nothing. Root plays both users:
// the victim is user 65534, the other user 65533.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/run_program.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

constexpr ProgramUser kVictim{65534, 65534};
constexpr uid_t kOtherUser = 65533;

void Own(const fs::path& path, uid_t user, gid_t group) {
  ASSERT_EQ(::lchown(path.c_str(), user, group), 0) << path;
}

TEST(SharedFolder, LinksAnotherUserPlantedAreNotWrittenThrough) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs two other users: run as root";
  const specline_test::TestFolder top(u"specline-shared");
  const specline_test::TestFolder elsewhere(u"specline-cwd");
  fs::permissions(top.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = top / "shared";
  const fs::path home = top / "home";
  fs::create_directory(shared);
  fs::create_directory(home);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path program = shared / "specline";
  fs::copy_file(BuiltProgram(), program);

  // The victim's private files.
  const fs::path notes = home / "notes.txt";
  const fs::path plans = home / "plans.txt";
  for (const fs::path& file : {notes, plans}) {
    WriteBytes(file, "private\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    Own(file, kVictim.uid, kVictim.gid);
  }
  fs::permissions(home, fs::perms::owner_all);
  Own(home, kVictim.uid, kVictim.gid);

  // The other user's links where the program keeps its settings and finds the host's request.
  const fs::path settings = shared / "specline.dat";
  const fs::path exchange = shared / "JWC_TEMP.TXT";
  fs::create_symlink(notes, settings);
  fs::create_symlink(plans, exchange);
  Own(settings, kOtherUser, kOtherUser);
  Own(exchange, kOtherUser, kOtherUser);

  const ProgramRun run = RunProgramAs(kVictim, program, {u"2"}, elsewhere.path());
  ASSERT_TRUE(run.finished) << "the program did not end by itself";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadBytes(notes), "private\n");
  EXPECT_EQ(ReadBytes(plans), "private\n");
  ASSERT_TRUE(fs::is_symlink(settings));
  ASSERT_TRUE(fs::is_symlink(exchange));
  EXPECT_EQ(fs::read_symlink(settings), notes);
  EXPECT_EQ(fs::read_symlink(exchange), plans);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 2);
}

}  // namespace
