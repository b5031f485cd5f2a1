// Requests far larger than what they ask for. Loading one costs about its own size, however many
// lines it has; one that does not fit in memory at all leaves nothing of itself behind, and says
// so, so that the batch run answers "hq" instead of a reply drawn from part of it. Each case runs
// in a child process whose address space may grow only so far (RLIMIT_AS).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

using platform::FileError;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;

constexpr std::size_t kMegabyte = 1024 * 1024;
// What a load may take beyond the file's own bytes: far less than a string for each of millions
// of lines, or the entities of millions of lines.
constexpr std::size_t kWorkingRoom = 48 * kMegabyte;

constexpr std::string_view kTwoPoints = "hp1 0 0\r\nhp2 100 0\r\n";

std::string Repeat(std::string_view piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

bool HoldsTheTwoPoints(const TJGdata& d) {
  return d.IPointN == 2 && d.IPoints[1].flg && d.IPoints[1].x == 0.0 && d.IPoints[1].y == 0.0 &&
         d.IPoints[2].flg && d.IPoints[2].x == 100.0 && d.IPoints[2].y == 0.0;
}

class ExchangeMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform_test::kAddressSpaceLimitHolds) {
      GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for itself, so a "
                      "limit on it (RLIMIT_AS) cannot stand for a machine short of memory";
    }
  }

  // Writes the request and loads it in a child with room for its bytes and kWorkingRoom more;
  // `check` judges the loaded object there.
  std::optional<bool> LoadInChild(const std::string& bytes,
                                  const std::function<bool(TJGdata&)>& check) {
    WriteBytes(dir / "JWC_TEMP.TXT", bytes);
    return platform_test::InChildWithRoom(bytes.size() + kWorkingRoom, [&] {
      TJGdata d;
      d.OpenTempFile(file);
      return check(d);
    });
  }

  TestFolder dir;
  std::u16string file = dir.file(u"JWC_TEMP.TXT");
};

struct BreakCase {
  const char* name;
  std::string_view lineBreak;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class LineBreakRequest : public ExchangeMemory, public testing::WithParamInterface<BreakCase> {};

// Two picked points, then 40 MB of nothing but line breaks: 20 to 40 million empty lines.
TEST_P(LineBreakRequest, LoadsWithinItsOwnSize) {
  const std::string bytes = std::string(kTwoPoints) + Repeat(GetParam().lineBreak, 40 * kMegabyte);
  const std::optional<bool> loaded = LoadInChild(bytes, [&](TJGdata& d) {
    const bool points =
        HoldsTheTwoPoints(d) && !d.LoadCutShort() && d.LastFileError() == FileError::ok;
    // The room is tight: the same file kept as a list of lines does not fit in it.
    return points && !platform::LoadTextLines(file).ok;
  });
  EXPECT_EQ(loaded, std::optional<bool>(true));
}

INSTANTIATE_TEST_SUITE_P(Breaks, LineBreakRequest,
                         testing::Values(BreakCase{"Lf", "\n"}, BreakCase{"Cr", "\r"},
                                         BreakCase{"CrLf", "\r\n"}),
                         platform_test::CaseName<BreakCase>);

// Three million line entities after the points: more than the room holds. The object goes back to
// its defaults, the reply's encoding aside; the reply then written is "hq" alone, and a load that
// fits afterwards is whole again.
TEST_F(ExchangeMemory, RunningOutWhileParsingLeavesNothingOfTheRequest) {
  const std::string bytes =
      "\xEF\xBB\xBF" + std::string(kTwoPoints) + Repeat("1 2 3 4\n", 24 * kMegabyte);
  WriteBytes(dir / "small.txt", std::string(kTwoPoints));
  const std::optional<bool> asExpected = LoadInChild(bytes, [&](TJGdata& d) {
    const bool cutShort = d.LoadCutShort() && d.LastFileError() == FileError::not_readable;
    const bool defaults = d.IPointN == 0 && !d.IPoints[1].flg && d.EntN == 0 && d.EntLineN == 0;
    const bool utf8 = d.MojiCode;
    d.SaveTempFile(file);
    d.OpenTempFile(dir.file(u"small.txt"));
    return cutShort && defaults && utf8 && !d.LoadCutShort() && HoldsTheTwoPoints(d);
  });
  EXPECT_EQ(asExpected, std::optional<bool>(true));
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "\xEF\xBB\xBFhq\r\n");
}

// One text of 40 MB after the points: as UTF-16 it takes twice the room, more than there is.
TEST_F(ExchangeMemory, RunningOutWhileLoadingALongLineLeavesNothingOfTheRequest) {
  const std::string bytes =
      std::string(kTwoPoints) + "ch 0 0 1 0 \"" + std::string(40 * kMegabyte, 'x') + "\r\n";
  const std::optional<bool> asExpected = LoadInChild(bytes, [&](TJGdata& d) {
    return d.LoadCutShort() && d.LastFileError() == FileError::not_readable && d.IPointN == 0 &&
           d.EntTextN == 0 && !d.MojiCode;
  });
  EXPECT_EQ(asExpected, std::optional<bool>(true));
}

}  // namespace
