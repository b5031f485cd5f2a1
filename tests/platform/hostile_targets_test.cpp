// Saving over what a user, another program or the machine has put in the file's place: a
// read-only file, a folder that may not be written, a device, a pipe, a file held open by a
// scanner, and the temporary files of runs that were killed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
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

// A leftover is removed only when its writer is surely gone: written by a process of this machine
// and of this run's set of processes (on Linux its PID namespace), which no longer runs, and at
// least an hour ago. Another namespace's, another machine's or another Wine server's process
// number means nothing here, and a young file may be a slow run's.
struct LeftoverCase {
  const char* name;
  std::string file;          // its name beside JWC_TEMP.TXT
  std::chrono::minutes age;  // how long ago it was last written (negative: in the future)
  bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Pid() {
#ifdef _WIN32
  return std::to_string(GetCurrentProcessId());
#else
  return std::to_string(getpid());
#endif
}

// 4294967 exceeds every process id the systems hand out (Linux's limit is 4194304).
const std::string kGone = "4294967";

// "<machine>-<space>-" of the names this process makes, or of another space or machine.
std::string Here() {
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  return me.machine + "-" + me.space + "-";
}
std::string OtherSpace() {
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  return me.machine + "-" + std::to_string(std::stoull(me.space) + 1) + "-";
}
std::string OtherMachine() {
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  std::string machine = me.machine;
  machine[0] = machine[0] == '0' ? '1' : '0';
  return machine + "-" + me.space + "-";
}

std::vector<LeftoverCase> LeftoverCases() {
  using std::chrono::minutes;
  const minutes old(61), young(59), fresh(0), future(-120);
  const std::string mine = "JWC_TEMP.TXT." + Here();
  return {
      {"DeadOldHere", mine + kGone + "-0-123456.tmp", old, true},
      {"DeadOldHereAnotherCounter", mine + kGone + "-17-0.tmp", minutes(24 * 60), true},
      {"DeadYoungHere", mine + kGone + "-0-123456.tmp", young, false},  // a slow run, maybe
      {"DeadFreshHere", mine + kGone + "-0-123456.tmp", fresh, false},
      {"DeadWrittenInTheFuture", mine + kGone + "-0-123456.tmp", future, false},
      {"AliveOldHere", mine + Pid() + "-0-123456.tmp", old, false},  // a run still writing
      // The process number is another namespace's, another Wine server's, another machine's.
      {"DeadOldOtherSpace", "JWC_TEMP.TXT." + OtherSpace() + kGone + "-0-1.tmp", old, false},
      {"DeadOldOtherMachine", "JWC_TEMP.TXT." + OtherMachine() + kGone + "-0-1.tmp", old, false},
      // The older form of the names, which tells no writer.
      {"OlderFormOfName", "JWC_TEMP.TXT." + kGone + "-0-123456.tmp", old, false},
      // Not a name of ours.
      {"ExtraEnding", mine + kGone + "-0-123456.tmp.bak", old, false},
      {"FieldMissing", mine + kGone + "-0.tmp", old, false},
      {"NotANumber", mine + kGone + "-0-12x.tmp", old, false},
      {"NoProcessNumber", mine + "-1-2.tmp", old, false},
      {"UpperCaseEnding", mine + kGone + "-0-1.TMP", old, false},
      {"AnotherTargets", "specline.dat." + Here() + kGone + "-0-1.tmp", old, false},
      {"LongerTargetName", "X" + mine + kGone + "-0-1.tmp", old, false},
  };
}

class Leftover : public testing::TestWithParam<LeftoverCase> {};

// The rule itself, and a real save in a folder holding the leftover, which removes it or not.
TEST_P(Leftover, IsRemovedOnlyWhenItsWriterIsSurelyGone) {
  const LeftoverCase& c = GetParam();
  const TestFolder folder;
  const fs::path target = folder.path() / "JWC_TEMP.TXT";
  const fs::path leftover = folder.path() / c.file;
  WriteBytes(target, "old\r\n");
  WriteBytes(leftover, "piece of another run");
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - c.age);
  EXPECT_EQ(IsStaleTemporaryOf(target, leftover), c.removed);
  ASSERT_TRUE(SaveTextLines(target.u16string(), Lines{u"new"}, false));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  EXPECT_EQ(fs::exists(leftover), !c.removed);
  if (!c.removed) {
    EXPECT_EQ(ReadBytes(leftover), "piece of another run");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Leftover, testing::ValuesIn(LeftoverCases()),
                         platform_test::CaseName<LeftoverCase>);

// The names this process makes carry its machine and its set of processes, as the rule reads
// them.
TEST(Leftover, NamesCarryTheWriter) {
  const platform::detail::WriterIdentity& me = platform::detail::ThisWriter();
  EXPECT_EQ(me.machine.size(), 8u);
  EXPECT_EQ(me.machine.find_first_not_of("0123456789abcdef"), std::string::npos) << me.machine;
#ifdef _WIN32
  // Under Wine each server has process numbers of its own; Windows has one set per machine.
  const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  if (wine) {
    EXPECT_NE(me.space, "0");
  } else {
    EXPECT_EQ(me.space, "0");
  }
  EXPECT_EQ(me.space.find_first_not_of("0123456789"), std::string::npos) << me.space;
#else
  // The namespace's number as the system shows it: "pid:[4026531836]".
  const std::string ns = fs::read_symlink("/proc/self/ns/pid").string();
  EXPECT_EQ("pid:[" + me.space + "]", ns);
#endif
  const std::string name =
      platform::detail::TemporaryNameFor(fs::path("JWC_TEMP.TXT"), 0).filename().string();
  EXPECT_EQ(name.rfind("JWC_TEMP.TXT." + Here() + Pid() + "-", 0), 0u) << name;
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

// --- links planted in shared folders -----------------------------------------------------------

// Whether a link is followed, by the rule alone: only in a folder with the sticky bit that others
// may write is the owner of a link asked for.
struct LinkRuleCase {
  const char* name;
  unsigned long linkOwner;
  unsigned long folderOwner;
  unsigned long folderMode;
  unsigned long follower;
  bool followed;
};

void PrintTo(const LinkRuleCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkRule : public testing::TestWithParam<LinkRuleCase> {};

TEST_P(LinkRule, FollowsOnlyLinksNoStrangerPlanted) {
  const LinkRuleCase& c = GetParam();
  EXPECT_EQ(platform::detail::MayFollowLink(c.linkOwner, c.folderOwner, S_IFDIR | c.folderMode,
                                            c.follower),
            c.followed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkRule,
    testing::Values(
        // user 1000 follows a link of user 2000's
        LinkRuleCase{"PrivateFolder", 2000, 1000, 0700, 1000, true},
        LinkRuleCase{"SharedFolderWithoutStickyBit", 2000, 0, 0777, 1000, true},
        LinkRuleCase{"StickyFolderOnlyItsOwnerWrites", 2000, 0, 01755, 1000, true},
        LinkRuleCase{"StickyFolderAllMayWrite", 2000, 0, 01777, 1000, false},
        LinkRuleCase{"StickyFolderItsGroupMayWrite", 2000, 0, 01775, 1000, false},
        LinkRuleCase{"StickyFolderOthersMayWrite", 2000, 0, 01707, 1000, false},
        // the follower's own link, or the folder owner's, who may replace anything there anyway
        LinkRuleCase{"OwnLinkInStickyFolder", 1000, 0, 01777, 1000, true},
        LinkRuleCase{"FolderOwnersLink", 0, 0, 01777, 1000, true},
        LinkRuleCase{"LinkOfTheOwnerOfItsFolder", 2000, 2000, 01777, 1000, true},
        // root is no exception
        LinkRuleCase{"RootFollowsAStrangersLink", 2000, 1000, 01777, 0, false}),
    platform_test::CaseName<LinkRuleCase>);

// The same with real files: another user plants settings and exchange file links to the victim's
// private files in a shared folder. Saving through a link not followed fails and leaves the link
// and the file it names as they were: nothing written through it, in place or not, and nothing
// deleted. Root plays both users: the test's root is the victim, user 65534 the other user.
struct PlantedLinkCase {
  const char* name;
  fs::perms folderMode;
  bool folderIsTheOthers;  // else root's
  bool linkIsTheOthers;    // else root's
  bool followed;
};

void PrintTo(const PlantedLinkCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantedLink : public testing::TestWithParam<PlantedLinkCase> {};

TEST_P(PlantedLink, IsFollowedOnlyWhenNoStrangerCouldHavePlantedIt) {
  if (!platform_test::RunningAsRoot()) GTEST_SKIP() << "needs a second user: run as root";
  const PlantedLinkCase& c = GetParam();
  const TestFolder folder;
  const fs::path shared = folder.path() / "shared";
  const fs::path mine = folder.path() / "mine";
  fs::create_directory(shared);
  fs::create_directory(mine);
  fs::permissions(mine, fs::perms::owner_all);
  const fs::path notes = mine / "notes.txt";
  const fs::path plans = mine / "plans.txt";
  for (const fs::path& file : {notes, plans}) {
    WriteBytes(file, "private\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  }
  const fs::path settings = shared / "specline.dat";
  const fs::path exchange = shared / "JWC_TEMP.TXT";
  fs::create_symlink(notes, settings);
  fs::create_symlink(plans, exchange);
  if (c.linkIsTheOthers) {
    platform_test::GiveToOrdinaryUser(settings);
    platform_test::GiveToOrdinaryUser(exchange);
  }
  if (c.folderIsTheOthers) platform_test::GiveToOrdinaryUser(shared);
  fs::permissions(shared, c.folderMode);

  const Lines quit{u"hq"};
  const bool settingsSaved = SaveTextLines(settings.u16string(), Lines{u"50", u"50"}, true);
  const bool replySaved =
      platform::SaveReplyLines(exchange.u16string(), Lines{u"lg0"}, false, quit);
  EXPECT_EQ(settingsSaved, c.followed);
  EXPECT_EQ(replySaved, c.followed);
  EXPECT_EQ(ReadBytes(notes), c.followed ? "\xEF\xBB\xBF"
                                           "50\r\n50\r\n"
                                         : "private\n");
  EXPECT_EQ(ReadBytes(plans), c.followed ? "lg0\r\n" : "private\n");
  EXPECT_EQ(fs::read_symlink(settings), notes);
  EXPECT_EQ(fs::read_symlink(exchange), plans);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 2);
}

constexpr fs::perms kSharedBySticky = fs::perms::all | fs::perms::sticky_bit;

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedLink,
    testing::Values(
        PlantedLinkCase{"OthersLinkInStickyFolderAllMayWrite", kSharedBySticky, false, true, false},
        PlantedLinkCase{"OthersLinkInStickyFolderItsGroupMayWrite",
                        fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                            fs::perms::others_exec | fs::perms::sticky_bit,
                        false, true, false},
        PlantedLinkCase{"OwnLinkInStickyFolder", kSharedBySticky, false, false, true},
        PlantedLinkCase{"LinkOfTheFoldersOwner", kSharedBySticky, true, true, true},
        PlantedLinkCase{"OthersLinkWithoutStickyBit", fs::perms::all, false, true, true}),
    platform_test::CaseName<PlantedLinkCase>);

// --- rewriting in place --------------------------------------------------------------------------

// Where no new file may be made beside the target, it is rewritten in place; a write stopped at a
// chosen byte (the file size limit, as a full disk or a kill would stop it) shows what that
// leaves. The target is cut to nothing first, so it never holds the reply followed by the rest of
// the request, which the host would read as commands. A reply (the exchange file) that cannot be
// written anyhow is deleted, or else cut to "hq". The user's own read-only reply file is made
// writable for that; a kept file (settings) is not.
struct InPlaceCase {
  const char* name;
  bool reply;  // SaveReplyLines, else SaveTextLines keeping a read-only file
  bool utf8Bom;
  fs::perms fileMode;
  bool folderWritable;
  rlim_t sizeLimit;  // 0: none
  bool saved;
  std::optional<std::string> after;  // the file's bytes; nothing: deleted
  fs::perms modeAfter;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

// A request of 9000 bytes and a reply of 10000, each recognisable in any piece.
const std::string kRequest = [] {
  std::string request;
  for (int k = 0; k < 1000; ++k) request += "hp1 0 0\r\n";
  return request;
}();
const Lines kReplyLines(100, std::u16string(98, u'x'));
const std::string kReply = [] {
  std::string reply;
  for (int k = 0; k < 100; ++k) reply += std::string(98, 'x') + "\r\n";
  return reply;
}();

class InPlace : public testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlace, NeverMixesTheNewBytesWithTheOld) {
  const InPlaceCase& c = GetParam();
  const TestFolder folder;
  const fs::path box = folder.path() / "box";
  fs::create_directory(box);
  const fs::path file = box / "JWC_TEMP.TXT";
  WriteBytes(file, kRequest);
  platform_test::GiveToOrdinaryUser(box);
  platform_test::GiveToOrdinaryUser(file);
  fs::permissions(file, c.fileMode);
  fs::permissions(
      box, c.folderWritable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
  const std::optional<bool> asExpected = platform_test::InChild(
      [&] {
        if (c.sizeLimit != 0) {
          const rlimit limit{c.sizeLimit, c.sizeLimit};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
          ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        }
        const Lines quit{u"hq"};
        const bool saved =
            c.reply ? bool(platform::SaveReplyLines(file.u16string(), kReplyLines, c.utf8Bom, quit))
                    : bool(SaveTextLines(file.u16string(), kReplyLines, c.utf8Bom));
        return saved == c.saved;
      },
      platform_test::ChildRights::OrdinaryUser);
  fs::permissions(box, fs::perms::owner_all);
  EXPECT_EQ(asExpected, std::optional<bool>(true));
  if (!c.after) {
    EXPECT_FALSE(fs::exists(file));
  } else {
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadBytes(file), *c.after);
    EXPECT_EQ(fs::status(file).permissions(), c.modeAfter);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(box), fs::directory_iterator()), c.after ? 1 : 0);
}

constexpr fs::perms kReadWriteFile =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr rlim_t kStopAt = 4096;

INSTANTIATE_TEST_SUITE_P(
    Table, InPlace,
    testing::Values(
        // A settings file: what was written before the stop, the start of the new bytes.
        InPlaceCase{"KeptFileStoppedHalfWay", false, false, kReadWriteFile, false, kStopAt, false,
                    kReply.substr(0, kStopAt), kReadWriteFile},
        InPlaceCase{"KeptReadOnlyFileIsKept", false, false, kReadOnlyFile, false, 0, false,
                    kRequest, kReadOnlyFile},
        InPlaceCase{"ReplyInPlace", true, false, kReadWriteFile, false, 0, true, kReply,
                    kReadWriteFile},
        // The user's own read-only file, where it may not be replaced: made writable again.
        InPlaceCase{"ReadOnlyReplyInPlace", true, false, kReadOnlyFile, false, 0, true, kReply,
                    kReadWriteFile},
        // Stopped half-way, and it cannot be deleted either: "hq" in the reply's encoding.
        InPlaceCase{"ReplyStoppedHalfWayEndsAsHq", true, false, kReadWriteFile, false, kStopAt,
                    false, "hq\r\n", kReadWriteFile},
        InPlaceCase{"ReplyStoppedHalfWayEndsAsHqUtf8", true, true, kReadWriteFile, false, kStopAt,
                    false, "\xEF\xBB\xBFhq\r\n", kReadWriteFile},
        InPlaceCase{"ReadOnlyReplyStoppedHalfWayEndsAsHq", true, false, kReadOnlyFile, false,
                    kStopAt, false, "hq\r\n", kReadWriteFile},
        // A folder that may be written: the new file is stopped, the old one deleted.
        InPlaceCase{"ReplyStoppedInAWritableFolderIsDeleted", true, false, kReadWriteFile, true,
                    kStopAt, false, std::nullopt, kReadWriteFile}),
    platform_test::CaseName<InPlaceCase>);

// Another user's read-only exchange file in a folder the user may not write can be neither
// written nor deleted: it stays, and the save says so.
TEST(InPlace, AnotherUsersReadOnlyReplyIsBeyondReach) {
  if (!platform_test::RunningAsRoot()) GTEST_SKIP() << "needs a second user: run as root";
  const TestFolder folder;
  const fs::path box = folder.path() / "box";
  fs::create_directory(box);
  const fs::path file = box / "JWC_TEMP.TXT";
  WriteBytes(file, kRequest);
  fs::permissions(file, kReadOnlyFile);  // root's
  fs::permissions(box, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  const std::optional<bool> saved = platform_test::InChild(
      [&] {
        const Lines quit{u"hq"};
        return bool(platform::SaveReplyLines(file.u16string(), kReplyLines, false, quit));
      },
      platform_test::ChildRights::OrdinaryUser);
  EXPECT_EQ(saved, std::optional<bool>(false));
  EXPECT_EQ(ReadBytes(file), kRequest);
  EXPECT_EQ(fs::status(file).permissions(), kReadOnlyFile);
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
