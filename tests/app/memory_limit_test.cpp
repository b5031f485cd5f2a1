// The real program on a machine short of memory: started by a shell that limits its address
// space (RLIMIT_AS). A request of millions of empty lines
// still draws its picked points; one too large to load at all is answered with "hq" alone, never
// with a reply that passes for the drawing asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/app/run_program.h"
#include "tests/app/scratch.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;

constexpr std::size_t kMegabyte = 1024 * 1024;

const std::string kTwoPoints = scratch::CrLfLines({"hp1 0 0", "hp2 100 0"});
// The host's context (the defaults: the request names none), then the segment between the points.
const std::string kDrawnReply = scratch::CrLfLines({"lg0", "ly0", "lc1", "lt1", "0 0 100 0"});

std::string Repeat(std::string_view piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

class ProgramShortOfMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform_test::kAddressSpaceLimitHolds) {
      GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for itself, so a "
                      "limit on it (RLIMIT_AS) cannot stand for a machine short of memory";
    }
    fs::copy_file(BuiltProgram(), folder / kProgramFile);
    WriteBytes(folder / "specline.dat",
               ReadBytes(fs::path(SPECLINE_TEST_DATA) / "app" / "plain_path.dat"));
  }

  // Runs "specline 2" on the request with at most that many megabytes of address space;
  // answers the reply.
  std::string RunOn(const std::string& request, int megabytes) {
    WriteBytes(folder / "JWC_TEMP.TXT", request);
    const std::u16string program = (folder / kProgramFile).u16string();
    const std::string script =
        "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\" 2";
    const ProgramRun run =
        RunProgram("/bin/sh", {u"-c", std::u16string(script.begin(), script.end()), program},
                   elsewhere.path(), {}, std::chrono::minutes(2));
    EXPECT_TRUE(run.finished) << "the program did not end by itself";
    EXPECT_EQ(run.exitCode, 0);
    return ReadBytes(folder / "JWC_TEMP.TXT");
  }

  TestFolder folder{u"specline-memory"};
  TestFolder elsewhere{u"specline-cwd"};
};

// 60 MB of each kind of line break after the points, 30 to 60 million empty lines, in 1 GB.
TEST_F(ProgramShortOfMemory, MillionsOfEmptyLinesStillDrawThePoints) {
  for (const std::string_view lineBreak : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(lineBreak.size() == 2 ? "CR LF" : lineBreak == "\n" ? "LF" : "CR");
    EXPECT_EQ(RunOn(kTwoPoints + Repeat(lineBreak, 60 * kMegabyte), 1024), kDrawnReply);
  }
}

// Five million line entities after the points take over 300 MB as entities, in 256 MB.
TEST_F(ProgramShortOfMemory, ARequestTooLargeToLoadIsAnsweredWithHq) {
  EXPECT_EQ(RunOn(kTwoPoints + Repeat("1 2 3 4\n", 40 * kMegabyte), 256), "hq\r\n");
}

}  // namespace
