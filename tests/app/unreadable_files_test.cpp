// The real program, run by an ordinary user who may not read its exchange file or its settings
// file: it goes on as if the file were missing. Root reads any file, so when the tests run as
// root the program runs as user and group 65534 ("nobody"), from a folder of theirs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

std::string Data(const std::string& name) {
  return ReadBytes(fs::path(SPECLINE_TEST_DATA) / "app" / name);
}

// When the tests run as root, hands `path` to the ordinary user, so that its mode bits decide
// what the program may do with it, as with a user's own files.
void GiveToOrdinaryUser(const fs::path& path) {
  if (!RunningAsRoot()) return;
  ASSERT_EQ(::lchown(path.c_str(), kOrdinaryUser.uid, kOrdinaryUser.gid), 0) << path;
}

// The user the program runs as.
uid_t RunnerUid() {
  return RunningAsRoot() ? kOrdinaryUser.uid : ::geteuid();
}

std::optional<struct stat> StatusOf(const fs::path& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
  return status;
}

// What a file beside the program holds after the run, and its mode bits; nullopt: it is gone.
struct FileAfter {
  std::string bytes;
  fs::perms mode;
};

class OrdinaryUserRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(BuiltProgram(), folder / kProgramFile);
    // The program writes its files beside itself, so the folder must be the user's.
    GiveToOrdinaryUser(folder.path());
  }

  // A file of the user's beside the program, with the given mode.
  void Place(const fs::path& file, std::string_view bytes, fs::perms mode) {
    WriteBytes(file, bytes);
    GiveToOrdinaryUser(file);
    fs::permissions(file, mode);
  }

  // A batch run along all picked points; it must end by itself with exit code 0.
  void RunPolyline() {
    const fs::path program = folder / kProgramFile;
    const ProgramRun run = RunningAsRoot()
                               ? RunProgramAs(kOrdinaryUser, program, {u"2"}, elsewhere.path())
                               : RunProgram(program, {u"2"}, elsewhere.path());
    ASSERT_TRUE(run.finished) << "the program did not end by itself";
    EXPECT_EQ(run.exitCode, 0);
  }

  // Checks a file after the run against what it should be; every file beside the program is the
  // user's, those the run wrote as well as those placed for it.
  void ExpectFile(const fs::path& file, const std::optional<FileAfter>& expected) {
    const std::optional<struct stat> status = StatusOf(file);
    if (!expected) {
      EXPECT_FALSE(status) << file << " should be gone";
      return;
    }
    ASSERT_TRUE(status) << file << " is missing";
    EXPECT_TRUE(S_ISREG(status->st_mode));
    EXPECT_EQ(status->st_uid, RunnerUid());
    EXPECT_EQ(status->st_mode & 07777u, static_cast<unsigned>(expected->mode));
    EXPECT_EQ(ReadBytes(file), expected->bytes);
  }

  specline_test::TestFolder folder{u"specline-user"};
  specline_test::TestFolder elsewhere{u"specline-cwd"};
  fs::path exchange = folder / "JWC_TEMP.TXT";
  fs::path settings = folder / kSettingsFile;
};

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kWriteOnly = fs::perms::owner_write;
constexpr fs::perms kNoAccess = fs::perms::none;

// ---- The exchange file -----------------------------------------------------------------------

struct ExchangeCase {
  const char* name;
  fs::perms mode;
  std::optional<FileAfter> after;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableExchangeFile : public OrdinaryUserRun,
                               public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(UnreadableExchangeFile, ReadAsIfMissing) {
  // Five picked points in a context of the host's own: layer group 2, layer 5, colour 3, line
  // type 2, width 4.
  Place(exchange, Data("request_five.txt"), GetParam().mode);
  Place(settings, Data("plain_path.dat"), kReadWrite);
  RunPolyline();
  ExpectFile(exchange, GetParam().after);
  // The settings were read and written back as usual.
  ExpectFile(settings, FileAfter{Data("plain_path.dat"), kReadWrite});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UnreadableExchangeFile,
    ::testing::Values(
        // Read: the host's context, then the path through the five points.
        ExchangeCase{"Readable", kReadWrite,
                     FileAfter{CrLfLines({"lg2", "ly5", "lc3", "lt2", "lw4", "0 0 10 0",
                                          "10 0 10 10", "10 10 0 10", "0 10 0 20"}),
                               kReadWrite}},
        // Not read: the attribute commands of the default context (no width, since no width
        // line was read) and no entity, since no point was picked. The exchange file is the
        // program's own and the host reads the reply in it: its owner may read and write it.
        ExchangeCase{"WriteOnly", kWriteOnly,
                     FileAfter{CrLfLines({"lg0", "ly0", "lc1", "lt1"}), kReadWrite}},
        ExchangeCase{"NoAccess", kNoAccess,
                     FileAfter{CrLfLines({"lg0", "ly0", "lc1", "lt1"}), kReadWrite}}),
    CaseName<ExchangeCase>);

// ---- The settings file -----------------------------------------------------------------------

// One segment from (1000, 0) to (1100, 0), in the default context. Far from the origin the
// rounding of cos(pi/2) in the sideways offsets vanishes, so the coordinates are exact.
const std::string kOneSegment = CrLfLines({"hp1 1000 0", "hp2 1100 0"});
const std::string kDefaultContext = CrLfLines({"lg0", "ly0", "lc1", "lt1"});

struct SettingsCase {
  const char* name;
  fs::perms mode;
  std::string reply;
  std::optional<FileAfter> after;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableSettingsFile : public OrdinaryUserRun,
                               public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(UnreadableSettingsFile, DefaultPresets) {
  Place(exchange, kOneSegment, kReadWrite);
  Place(settings, Data("plain_path.dat"), GetParam().mode);
  RunPolyline();
  ExpectFile(exchange, FileAfter{GetParam().reply, kReadWrite});
  ExpectFile(settings, GetParam().after);
}

// Without any settings file the run uses the same defaults as with an unreadable one.
TEST_F(OrdinaryUserRun, NoSettingsFileDrawsTheDefaultPreset) {
  Place(exchange, kOneSegment, kReadWrite);
  RunPolyline();
  ExpectFile(exchange, FileAfter{kDefaultContext + CrLfLines({"1000 5 1100 5", "1000 -5 1100 -5"}),
                                 kReadWrite});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UnreadableSettingsFile,
    ::testing::Values(
        // Read: preset 1 has no pattern, so the segment itself is drawn; the file is written
        // back as it was.
        SettingsCase{"Readable", kReadWrite, kDefaultContext + CrLfLines({"1000 0 1100 0"}),
                     FileAfter{Data("plain_path.dat"), kReadWrite}},
        // Not read: preset 1 is 二重線 (a double line) of width 10, so two lines 5 to either
        // side of the segment, the left one first. The file may hold an earlier run's presets,
        // so it is kept as it was, not overwritten with the defaults, and not deleted.
        SettingsCase{"WriteOnly", kWriteOnly,
                     kDefaultContext + CrLfLines({"1000 5 1100 5", "1000 -5 1100 -5"}),
                     FileAfter{Data("plain_path.dat"), kWriteOnly}},
        SettingsCase{"NoAccess", kNoAccess,
                     kDefaultContext + CrLfLines({"1000 5 1100 5", "1000 -5 1100 -5"}),
                     FileAfter{Data("plain_path.dat"), kNoAccess}}),
    CaseName<SettingsCase>);

// ---- A folder the user may not write -----------------------------------------------------------

// The files beside the program may be written, the folder may not: no temporary file can be made
// there, so both files are rewritten in place rather than left as they were (the host would read
// its own request back as the reply).
TEST_F(OrdinaryUserRun, FolderThatMayNotBeWrittenStillGetsBothFiles) {
  // The same run in the folder as it is gives the reply to expect.
  Place(exchange, Data("request_five.txt"), kReadWrite);
  Place(settings, Data("values_lf.dat"), kReadWrite);
  RunPolyline();
  const std::string reply = ReadBytes(exchange);
  ASSERT_EQ(reply.rfind(CrLfLines({"lg2", "ly5", "lc3", "lt2", "lw4"}), 0), 0u) << reply;

  Place(exchange, Data("request_five.txt"), kReadWrite);
  Place(settings, Data("values_lf.dat"), kReadWrite);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  RunPolyline();
  fs::permissions(folder.path(), fs::perms::owner_all);
  ExpectFile(exchange, FileAfter{reply, kReadWrite});
  ExpectFile(settings, FileAfter{Data("values_saved.dat"), kReadWrite});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

// A read-only exchange file of the user's in a folder the user may not write: it can be neither
// replaced nor deleted, so it is made writable again for its owner and the reply is written in
// place; the host must never read its own request back as the reply. A read-only settings file
// stays as its user made it.
TEST_F(OrdinaryUserRun, ReadOnlyExchangeFileInAFolderThatMayNotBeWrittenGetsTheReply) {
  constexpr fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  Place(exchange, Data("request_five.txt"), kReadOnly);
  Place(settings, Data("plain_path.dat"), kReadOnly);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  RunPolyline();
  fs::permissions(folder.path(), fs::perms::owner_all);
  ExpectFile(exchange, FileAfter{CrLfLines({"lg2", "ly5", "lc3", "lt2", "lw4", "0 0 10 0",
                                            "10 0 10 10", "10 10 0 10", "0 10 0 20"}),
                                 kReadOnly | fs::perms::owner_write});
  ExpectFile(settings, FileAfter{Data("plain_path.dat"), kReadOnly});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

}  // namespace
