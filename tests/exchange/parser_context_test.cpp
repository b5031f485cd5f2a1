// The parser's drawing-context lines: file name, axis angle, scales, sheet, text kinds, paper
// size, area, colour list, and what becomes of such a keyword line with too few fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/exchange/exchange_test_support.h"

namespace {

using exchange_test::Parse;
using exchange_test::Utf8;

TEST(ExchangeContext, FileNameIsFieldZeroFromItsSixthCharacter) {
  TJGdata d;
  Parse(d, {u"file=C:\\\u56F3\u9762 \u30D5\u30A9\u30EB\u30C0\\a.jww"});
  EXPECT_EQ(d.ZumenFile, u"C:\\\u56F3\u9762 \u30D5\u30A9\u30EB\u30C0\\a.jww");
  Parse(d, {u"file="});
  EXPECT_EQ(d.ZumenFile, u"");
  // "file=" anywhere in field 0 counts; the name is still taken from the sixth character.
  Parse(d, {u"xfile=abc"});
  EXPECT_EQ(d.ZumenFile, u"=abc");
}

TEST(ExchangeContext, AxisAngle) {
  TJGdata d;
  Parse(d, {u"hk 12.5"});
  EXPECT_EQ(d.Jikukaku, 12.5);
  Parse(d, {u"hk"});
  EXPECT_EQ(d.Jikukaku, 12.5);
  Parse(d, {u"hk x"});
  EXPECT_EQ(d.Jikukaku, 0.0);
}

TEST(ExchangeContext, LayerGroupScalesNeedAllSixteen) {
  TJGdata d;
  Parse(d, {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"});
  for (const double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  Parse(d, {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0.5"});
  for (size_t k = 0; k < 15; ++k) EXPECT_EQ(d.LGrpScale[k], static_cast<double>(k + 1)) << k;
  EXPECT_EQ(d.LGrpScale[15], 0.5);
}

TEST(ExchangeContext, SheetSize) {
  TJGdata d;
  Parse(d, {u"hzs 594 420"});
  EXPECT_EQ(d.ZumenXsize, 594.0);
  EXPECT_EQ(d.ZumenYsize, 420.0);
  Parse(d, {u"hzs 1"});
  EXPECT_EQ(d.ZumenXsize, 594.0);
}

TEST(ExchangeContext, TextKindsTakeTenValuesEach) {
  TJGdata d;
  Parse(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5",
            u"hcd 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5", u"hcc 11 12 13 14 15 16 17 18 19 20"});
  for (size_t k = 1; k <= 10; ++k) {
    const double kd = static_cast<double>(k);
    EXPECT_EQ(d.Mojisyu[k].w, kd) << k;
    EXPECT_EQ(d.Mojisyu[k].h, kd + 0.5) << k;
    EXPECT_EQ(d.Mojisyu[k].d, kd / 2) << k;
    EXPECT_EQ(d.Mojisyu[k].col, static_cast<int32_t>(10 + k)) << k;
  }
  // Nine values are too few; nothing changes.
  Parse(d, {u"hcw 9 9 9 9 9 9 9 9 9", u"hcc 1 1 1 1 1 1 1 1 1"});
  EXPECT_EQ(d.Mojisyu[1].w, 1.0);
  EXPECT_EQ(d.Mojisyu[1].col, 11);
}

TEST(ExchangeContext, PaperSizeLengths) {
  TJGdata d;
  Parse(d, {u"bz 1 2 3"});  // four fields, but "bz" takes any number
  EXPECT_TRUE(d.Zusun);
  EXPECT_EQ(d.EntN, 0);
}

TEST(ExchangeContext, Area) {
  TJGdata d;
  Parse(d, {u"hn -10 -20 30.25 40"});
  EXPECT_EQ(d.AreaX1, -10.0);
  EXPECT_EQ(d.AreaY1, -20.0);
  EXPECT_EQ(d.AreaX2, 30.25);
  EXPECT_EQ(d.AreaY2, 40.0);
  EXPECT_EQ(d.EntN, 0);
}

TEST(ExchangeContext, ColourListFromEightValues) {
  TJGdata d;
  Parse(d, {u"hrgb 0 255 65280 16711680 1 2 3"});  // seven values: too few
  for (const int32_t v : d.RGB) EXPECT_EQ(v, 0);
  Parse(d, {u"hrgb 0 255 65280 16711680 1 2 3 4"});
  const std::vector<int32_t> expected = {0, 255, 65280, 16711680, 1, 2, 3, 4};
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(d.RGB[k], expected[k]) << k;
  EXPECT_EQ(d.RGB[8], 0);
}

// A colour list longer than the table fills all 356 entries and drops the rest.
TEST(ExchangeContext, ColourListBeyondTheTableIsDropped) {
  std::u16string line = u"hrgb";
  for (int k = 1; k <= 500; ++k) {
    line += u' ';
    line += exchange_test::Ascii(std::to_string(k));
  }
  TJGdata d;
  Parse(d, {line});
  for (size_t k = 0; k < d.RGB.size(); ++k) EXPECT_EQ(d.RGB[k], static_cast<int32_t>(k + 1));
  EXPECT_EQ(d.EntN, 0);
}

struct FallThroughCase {
  std::u16string line;
  double x1, y1, x2, y2;
};

// A keyword line with too few fields goes on down the table; with exactly four fields it ends as
// a line whose non-numeric fields read as 0.
TEST(ExchangeContext, ShortKeywordLinesOfFourFieldsAreLines) {
  const std::vector<FallThroughCase> cases = {
      {u"hn 1 2 3", 0, 1, 2, 3},
      {u"hrgb 5 6 7", 0, 5, 6, 7},
      {u"hcw 1 2 3", 0, 1, 2, 3},
      {u"hs 4 5 6", 0, 4, 5, 6},
      {u"sl 1 2 3", 0, 1, 2, 3},
      {u"pt 5 6 ", 0, 5, 6, 0},   // a blank at the end makes the fourth field
      {u"CI 1 2 3", 0, 1, 2, 3},  // keywords are case-sensitive
      {u"bl 1 2 3", 0, 1, 2, 3},
      {u"a b c d", 0, 0, 0, 0},
      {u"1.5 -2 3e2 4", 1.5, -2, 300, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    ASSERT_EQ(d.EntLineN, 1);
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntLine[0].x1, c.x1);
    EXPECT_EQ(d.EntLine[0].y1, c.y1);
    EXPECT_EQ(d.EntLine[0].x2, c.x2);
    EXPECT_EQ(d.EntLine[0].y2, c.y2);
  }
}

// Short keyword lines without four fields, and unknown keywords, change nothing at all.
TEST(ExchangeContext, OtherShortOrUnknownLinesAreIgnored) {
  const TJGdata fresh;
  TJGdata d;
  Parse(d, {u"hn 1 2",
            u"hk",
            u"hzs 1",
            u"hcw 1 2 3 4",
            u"hp1 5",
            u"pt 1 2 3 4",
            u"BL 1 2",
            u"sl 0 0 1 1 2",
            u"sl 0 0 1 1 2 2 3",
            u"sc 1 2 3 4 5 6 7",
            u"so 1",
            u"sg",
            u"se 1 2",
            u"ch 1 2 3 4",
            u"hq",
            u"unknown",
            u"x y",
            u"a b c d e",
            u"ci 1 2 3 4 5 6",
            u"z0",
            u"z6",
            u"z10",
            u"PL",
            u"msgx"});
  EXPECT_EQ(exchange_test::DumpModel(d), exchange_test::DumpModel(fresh));
}

}  // namespace
