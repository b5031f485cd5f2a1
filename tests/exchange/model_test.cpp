// The exchange object's model: what a new object holds, the entity index and common attributes,
// and the growth of the counted arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/inspector.h"

namespace {

using exchange_test::Parse;
using I = TJGdataInspector;

// The font name that a new object holds as w_Font, and that S_Init restores; it is checked below
// both by this constant and by its code points.
const std::u16string kDefaultFont = u"<ＭＳ ゴシック>";

// Every host-facing value of a fresh object, checked one by one, so that a changed constructor
// default shows up here first.
TEST(ExchangeModel, NewObjectHoldsTheDefaultDrawingContext) {
  const TJGdata d;
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.Jikukaku, 0.0);
  EXPECT_TRUE(d.ZumenFile.empty());
  for (const double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(d.ZumenXsize, 1189.0);
  EXPECT_EQ(d.ZumenYsize, 841.0);
  // Only slots 1 to 10 of Mojisyu are checked; slot 0 is not looked at.
  for (size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(d.Mojisyu[k].w, 3.0) << k;
    EXPECT_EQ(d.Mojisyu[k].h, 3.0) << k;
    EXPECT_EQ(d.Mojisyu[k].d, 0.0) << k;
    EXPECT_EQ(d.Mojisyu[k].col, 2) << k;
  }
  for (const int32_t v : d.RGB) EXPECT_EQ(v, 0);
  EXPECT_FALSE(d.Zusun);
  EXPECT_EQ(d.AreaX1, 0.0);
  EXPECT_EQ(d.AreaY1, 0.0);
  EXPECT_EQ(d.AreaX2, 0.0);
  EXPECT_EQ(d.AreaY2, 0.0);
  EXPECT_EQ(d.CurLGrp, 0);
  EXPECT_EQ(d.CurLay, 0);
  EXPECT_EQ(d.CurCol, 1);
  EXPECT_EQ(d.CurLtp, 1);
  EXPECT_EQ(d.CurWid, 0);
  EXPECT_EQ(d.CurMjs, 1);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.CurMjsH, 2.0);
  EXPECT_EQ(d.CurMjsD, 0.0);
  EXPECT_EQ(d.CurMjsC, 1);
  EXPECT_TRUE(d.CurFont.empty());
  EXPECT_FALSE(d.WidF);
  EXPECT_EQ(d.aCol, 0);
  EXPECT_EQ(d.aSCol, 0);
}

TEST(ExchangeModel, NewObjectHasFixedTablesAndNoPickedPoints) {
  const TJGdata d;
  ASSERT_EQ(d.LGrpStat.size(), 16u);
  ASSERT_EQ(d.LGrpName.size(), 16u);
  ASSERT_EQ(d.LayStat.size(), 256u);
  ASSERT_EQ(d.LayName.size(), 256u);
  for (size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(d.LGrpStat[k], 0);
    EXPECT_TRUE(d.LGrpName[k].empty());
  }
  for (size_t k = 0; k < 256; ++k) {
    EXPECT_EQ(d.LayStat[k], 0);
    EXPECT_TRUE(d.LayName[k].empty());
  }
  // The point slots are 100, but point numbers run from 1 to 99 (see
  // SetPickedPathTakesNinetyNinePoints), so slot 0 stays unused; every slot starts cleared.
  ASSERT_EQ(d.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : d.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(d.IPointN, 0);
}

TEST(ExchangeModel, NewObjectHasNoEntitiesAndAnEmptyBuffer) {
  const TJGdata d;
  EXPECT_EQ(d.EntN, 0);
  EXPECT_TRUE(d.EntNo.empty());
  // KindCount gives each kind's counter and its array's length; both are zero because a fresh
  // object allocates no block until its first entity arrives.
  for (int32_t yn = 1; yn <= 15; ++yn) {
    const auto [count, length] = exchange_test::KindCount(d, yn);
    EXPECT_EQ(count, 0) << yn;
    EXPECT_EQ(length, 0u) << yn;
  }
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());
  EXPECT_EQ(d.t_PLineN, 0);
  EXPECT_TRUE(d.t_PLine.empty());
}

// Apart from the attributes, the only non-zero default is x2 = 1, which gives the pending line a
// length of 1 along x.
TEST(ExchangeModel, NewObjectHasThePendingDimensionLineOfUnitLength) {
  const TJGdata d;
  const TJwwEntLine& s = d.EntSunLine;
  EXPECT_EQ(s.att.IPNo, 0);
  EXPECT_EQ(s.att.LGrp, 0);
  EXPECT_EQ(s.att.Lay, 0);
  EXPECT_EQ(s.att.Col, 1);
  EXPECT_EQ(s.att.Ltp, 1);
  EXPECT_EQ(s.att.Wid, 0);
  EXPECT_EQ(s.att.Attr, 0);
  EXPECT_EQ(s.CrvNo, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);
}

// All ten w_Flg flags start true. The w_ values match the host's Cur defaults in the first test,
// except that w_Font holds the default font where CurFont is empty.
TEST(ExchangeModel, NewObjectHasTheInitialAttributeState) {
  const TJGdata d;
  EXPECT_TRUE(I::w_FlgLGrp(d));
  EXPECT_TRUE(I::w_FlgLay(d));
  EXPECT_TRUE(I::w_FlgCol(d));
  EXPECT_TRUE(I::w_FlgLtp(d));
  EXPECT_TRUE(I::w_FlgWid(d));
  EXPECT_TRUE(I::w_FlgMjs(d));
  EXPECT_TRUE(I::w_FlgMbs(d));
  EXPECT_TRUE(I::w_FlgFont(d));
  EXPECT_TRUE(I::w_FlgPCol(d));
  EXPECT_TRUE(I::w_FlgSCol(d));
  EXPECT_EQ(I::w_IPNo(d), 0);
  EXPECT_EQ(I::w_LGrp(d), 0);
  EXPECT_EQ(I::w_Lay(d), 0);
  EXPECT_EQ(I::w_Col(d), 1);
  EXPECT_EQ(I::w_Ltp(d), 1);
  EXPECT_EQ(I::w_Wid(d), 0);
  EXPECT_EQ(I::w_Mjs(d), 1);
  EXPECT_EQ(I::w_MjsW(d), 2.0);
  EXPECT_EQ(I::w_MjsH(d), 2.0);
  EXPECT_EQ(I::w_MjsD(d), 0.0);
  EXPECT_EQ(I::w_MjsC(d), 1);
  EXPECT_EQ(I::w_Mbs(d), 0);
  EXPECT_EQ(I::w_Font(d), kDefaultFont);
  // The default font: full-width M and S, a half-width blank, four katakana.
  EXPECT_EQ(I::w_Font(d), std::u16string(u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>"));
  EXPECT_EQ(I::w_Attr(d), 0);
  EXPECT_EQ(I::w_CrvNo(d), 0);
  EXPECT_FALSE(I::w_CrvFl(d));
  EXPECT_FALSE(I::w_DimFl(d));
  EXPECT_EQ(I::w_PtCol(d), 1);
  EXPECT_EQ(I::w_SlCol(d), 0);
}

// The parse touches RGB, layer groups, layer names, a picked point, a line entity and more.
// SendMem fills the output buffer, so DataInit has state of every kind to clear.
TEST(ExchangeModel, DataInitRestoresTheDefaultsButLeavesRgb) {
  TJGdata d;
  Parse(d, {u"hrgb 1 2 3 4 5 6 7 8", u"lg5 1", u"lynName", u"hp3 1 2", u"0 0 1 1", u"bz",
            u"hzs 10 20", u"z2", u"hhp3"});
  d.SendMem(u"x");
  d.DataInit();
  const TJGdata fresh;
  // before is a fresh object's dump. after is first taken while RGB still holds 1 to 8, and it is
  // taken again once RGB is zeroed; only that second dump is compared.
  std::string before = exchange_test::DumpModel(fresh);
  std::string after = exchange_test::DumpModel(d);
  // RGB is no field of DataInit: the values listed by the host stay.
  EXPECT_EQ(d.RGB[0], 1);
  EXPECT_EQ(d.RGB[7], 8);
  d.RGB.fill(0);
  after = exchange_test::DumpModel(d);
  EXPECT_EQ(after, before);
  // DataInit empties the buffer itself, not only its count.
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());
}

TEST(ExchangeModel, SetEntAttrCopiesTheCurrentAttributesAsTheyStand) {
  TJGdata d;
  I::w_IPNo(d) = 7;
  I::w_LGrp(d) = 3;
  I::w_Lay(d) = 12;
  I::w_Col(d) = 5;
  I::w_Ltp(d) = 4;
  I::w_Wid(d) = 9;
  I::w_Attr(d) = 17;
  // A default-built target, so that every field checked below can only have come from SetEntAttr.
  TJwwEntAttr at;
  d.SetEntAttr(at);
  EXPECT_EQ(at.IPNo, 7);
  EXPECT_EQ(at.LGrp, 3);
  EXPECT_EQ(at.Lay, 12);
  EXPECT_EQ(at.Col, 5);
  EXPECT_EQ(at.Ltp, 4);
  EXPECT_EQ(at.Wid, 9);
  EXPECT_EQ(at.Attr, 17);
  // Clearing the bits and the tie after an entity is the caller's business.
  EXPECT_EQ(I::w_Attr(d), 17);
  EXPECT_EQ(I::w_IPNo(d), 7);
}

TEST(ExchangeModel, SetEntNoAppendsInArrivalOrder) {
  TJGdata d;
  d.SetEntNo(kEntText, 0);
  d.SetEntNo(kEntLine, 0);
  d.SetEntNo(kEntLine, 1);
  // Three entries are counted, but the first call already allocated a whole block of 1000 index
  // slots.
  ASSERT_EQ(d.EntN, 3);
  ASSERT_EQ(d.EntNo.size(), 1000u);
  EXPECT_EQ(d.EntNo[0].yn, 4);
  EXPECT_EQ(d.EntNo[0].no, 0);
  EXPECT_EQ(d.EntNo[1].yn, 1);
  EXPECT_EQ(d.EntNo[1].no, 0);
  EXPECT_EQ(d.EntNo[2].yn, 1);
  EXPECT_EQ(d.EntNo[2].no, 1);
}

TEST(ExchangeModel, ATextThenALineGiveTheIndexTextFirst) {
  TJGdata d;
  // Each kind counts its own entities from 0, while the index keeps the order of arrival across
  // kinds.
  Parse(d, {u"ch 0 0 1 0 \"a", u"0 0 5 5"});
  ASSERT_EQ(d.EntN, 2);
  EXPECT_EQ(d.EntNo[0].yn, 4);
  EXPECT_EQ(d.EntNo[0].no, 0);
  EXPECT_EQ(d.EntNo[1].yn, 1);
  EXPECT_EQ(d.EntNo[1].no, 0);
}

// Lines and circles alternately: both kinds and the index grow in blocks of 1000 together.
TEST(ExchangeModel, CountedArraysGrowInBlocksOfAThousand) {
  TJGdata d;
  // 1000 lines fill the first block exactly, and nothing grows yet.
  for (int k = 0; k < 1000; ++k) Parse(d, {u"0 0 1 1"});
  EXPECT_EQ(d.EntLineN, 1000);
  EXPECT_EQ(d.EntLine.size(), 1000u);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  Parse(d, {u"0 0 2 2"});
  EXPECT_EQ(d.EntLineN, 1001);
  // The 1001st line grows both EntLine and EntNo by one block. The earlier entries are kept, as
  // the check on slot 999 shows.
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntLine[1000].x2, 2.0);
  EXPECT_EQ(d.EntLine[999].x2, 1.0);
  // 999 circles bring EntN to 2000, filling EntNo exactly. EntCirc gets its first block of 1000,
  // holding 999 circles.
  for (int k = 0; k < 999; ++k) Parse(d, {u"ci 0 0 1"});
  EXPECT_EQ(d.EntN, 2000);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntCirc.size(), 1000u);
  Parse(d, {u"ci 0 0 1"});
  EXPECT_EQ(d.EntN, 2001);
  // The 1000th circle overflows only the index, to 3000; it fits in the circle block, which stays
  // at 1000.
  EXPECT_EQ(d.EntNo.size(), 3000u);
  EXPECT_EQ(d.EntCircN, 1000);
  EXPECT_EQ(d.EntCirc.size(), 1000u);
  exchange_test::ExpectInvariants(d);
}

TEST(ExchangeModel, OutputBufferGrowsInBlocksOfAThousand) {
  TJGdata d;
  // The first line allocates a whole block of 1000 slots.
  d.SendMem(u"first");
  EXPECT_EQ(d.t_MemN, 1);
  EXPECT_EQ(d.t_Mem.size(), 1000u);
  for (int k = 2; k <= 1000; ++k) d.SendMem(exchange_test::Ascii("line " + std::to_string(k)));
  EXPECT_EQ(d.t_MemN, 1000);
  EXPECT_EQ(d.t_Mem.size(), 1000u);
  d.SendMem(u"last");
  EXPECT_EQ(d.t_MemN, 1001);
  EXPECT_EQ(d.t_Mem.size(), 2000u);
  EXPECT_EQ(d.t_Mem[0], u"first");
  EXPECT_EQ(d.t_Mem[999], u"line 1000");
  EXPECT_EQ(d.t_Mem[1000], u"last");
  EXPECT_TRUE(d.t_Mem[1001].empty());
}

// Commands() is what SaveTempFile writes: the lines counted by t_MemN, however the public count
// and the buffer's capacity stand.
TEST(ExchangeModel, CommandsAreTheCountedLinesWithinTheBuffer) {
  struct Case {
    const char* name;
    int32_t count;             // t_MemN set by hand after three lines were sent
    std::vector<std::u16string> expected;
  };
  // Each case sends three lines and then overrides t_MemN. The result follows the count, clipped
  // to between zero and the buffer's length.
  const Case kCases[] = {
      {"AsSent", 3, {u"a", u"b", u"c"}},
      {"CountBelowTheLines", 2, {u"a", u"b"}},
      {"NoneCounted", 0, {}},
      {"NegativeCount", -5, {}},
      // the capacity is 1000 lines: a count past it stops at the buffer's end
      {"CountPastTheBuffer", 1500, {}},
  };
  for (const Case& c : kCases) {
    TJGdata d;
    for (const char16_t* line : {u"a", u"b", u"c"}) d.SendMem(line);
    d.t_MemN = c.count;
    const auto commands = d.Commands();
    // A count of 1500 is cut to the 1000-slot buffer: the three sent lines come first, then empty
    // slots.
    if (c.count > 1000) {
      ASSERT_EQ(commands.size(), 1000u) << c.name;
      EXPECT_EQ(commands[2], u"c") << c.name;
      EXPECT_TRUE(commands[999].empty()) << c.name;
    } else {
      EXPECT_EQ(std::vector<std::u16string>(commands.begin(), commands.end()), c.expected)
          << c.name;
    }
  }
  // With no buffer allocated at all, the result is empty.
  const TJGdata fresh;
  EXPECT_TRUE(fresh.Commands().empty());
}

// A bare point type with only x and y, enough to build a path for SetPickedPath.
struct XY {
  double x, y;
};

// SetPickedPath leaves the picked points as the "hp" lines of the same path would.
TEST(ExchangeModel, SetPickedPathFillsTheSlotsAsHpLinesWould) {
  TJGdata d;
  // The repeated point {3, -4} is kept in a slot of its own and is not merged, so IPointN is 3.
  d.SetPickedPath(std::vector<XY>{{1.5, 2.0}, {3.0, -4.0}, {3.0, -4.0}});
  TJGdata parsed;
  // The same points parsed as hp lines; slot by slot, every field of all 100 slots must agree.
  Parse(parsed, {u"hp1 1.5 2", u"hp2 3 -4", u"hp3 3 -4"});
  ASSERT_EQ(d.IPoints.size(), parsed.IPoints.size());
  for (size_t k = 0; k < d.IPoints.size(); ++k) {
    EXPECT_EQ(d.IPoints[k].flg, parsed.IPoints[k].flg) << k;
    EXPECT_EQ(d.IPoints[k].x, parsed.IPoints[k].x) << k;
    EXPECT_EQ(d.IPoints[k].y, parsed.IPoints[k].y) << k;
    EXPECT_EQ(d.IPoints[k].sta, parsed.IPoints[k].sta) << k;
  }
  EXPECT_EQ(d.IPointN, 3);
  EXPECT_TRUE(d.IPoints[3].flg);
  EXPECT_FALSE(d.IPoints[4].flg);
}

TEST(ExchangeModel, SetPickedPathReplacesTheWholePath) {
  TJGdata d;
  // Slots 1, 2 and 7 are set, and slot 2 also gets a status from hp2ln. The new path of one point
  // must clear slots 2 and 7 entirely, status included.
  Parse(d, {u"hp1 9 9", u"hp2ln 8 8", u"hp7 7 7"});
  d.SetPickedPath(std::vector<XY>{{1.0, 1.0}});
  EXPECT_EQ(d.IPointN, 1);
  EXPECT_TRUE(d.IPoints[1].flg);
  EXPECT_EQ(d.IPoints[1].x, 1.0);
  for (const size_t k : {2, 7}) {
    EXPECT_FALSE(d.IPoints[k].flg) << k;
    EXPECT_EQ(d.IPoints[k].x, 0.0) << k;
    EXPECT_EQ(d.IPoints[k].sta, 0) << k;
  }
  // An empty path clears every point, but the slot array keeps its size of 100.
  d.SetPickedPath(std::vector<XY>{});
  EXPECT_EQ(d.IPointN, 0);
  EXPECT_FALSE(d.IPoints[1].flg);
  EXPECT_EQ(d.IPoints.size(), 100u);
}

// Points 1 to 99 are taken, as the parser reads no higher number.
TEST(ExchangeModel, SetPickedPathTakesNinetyNinePoints) {
  std::vector<XY> path;
  // 120 points are given; only the first 99 are taken. The last of them, x = 99, lands in slot 99.
  for (int k = 1; k <= 120; ++k) path.push_back({static_cast<double>(k), 0.0});
  TJGdata d;
  d.SetPickedPath(path);
  EXPECT_EQ(d.IPointN, 99);
  EXPECT_EQ(d.IPoints.size(), 100u);
  EXPECT_FALSE(d.IPoints[0].flg);
  EXPECT_TRUE(d.IPoints[99].flg);
  EXPECT_EQ(d.IPoints[99].x, 99.0);
}

TEST(ExchangeModel, SInitResetsTheWrittenAttributeStateOnly) {
  TJGdata d;
  // The lines change the written attribute state: layer group, layer, colour, line type, width,
  // text settings, font, the picked-point tie, the attribute bits and the curve state.
  Parse(d, {u"lg4", u"ly5", u"lc10 255", u"lt3", u"lw2", u"cn0 1 2 3 4", u"cc6", u"cn\"$Font",
            u"pn4", u"z2", u"hhp9", u"pl"});
  // These four flags are cleared by hand so that S_Init is seen to set every flag back to true.
  I::w_FlgMbs(d) = false;
  I::w_FlgFont(d) = false;
  I::w_FlgPCol(d) = false;
  I::w_FlgSCol(d) = false;
  // These guards show that the parse did set the curve state. Its survival below then proves that
  // S_Init leaves it alone, rather than that it was never set.
  ASSERT_EQ(I::w_CrvNo(d), 1);
  ASSERT_TRUE(I::w_CrvFl(d));
  I::w_DimFl(d) = true;

  d.S_Init();

  // Every written flag and value returns to the defaults of NewObjectHasTheInitialAttributeState.
  EXPECT_TRUE(I::w_FlgLGrp(d));
  EXPECT_TRUE(I::w_FlgLay(d));
  EXPECT_TRUE(I::w_FlgCol(d));
  EXPECT_TRUE(I::w_FlgLtp(d));
  EXPECT_TRUE(I::w_FlgWid(d));
  EXPECT_TRUE(I::w_FlgMjs(d));
  EXPECT_TRUE(I::w_FlgMbs(d));
  EXPECT_TRUE(I::w_FlgFont(d));
  EXPECT_TRUE(I::w_FlgPCol(d));
  EXPECT_TRUE(I::w_FlgSCol(d));
  EXPECT_EQ(I::w_LGrp(d), 0);
  EXPECT_EQ(I::w_Lay(d), 0);
  EXPECT_EQ(I::w_Col(d), 1);
  EXPECT_EQ(I::w_Ltp(d), 1);
  EXPECT_EQ(I::w_Wid(d), 0);
  EXPECT_EQ(I::w_Mjs(d), 1);
  EXPECT_EQ(I::w_MjsW(d), 2.0);
  EXPECT_EQ(I::w_MjsH(d), 2.0);
  EXPECT_EQ(I::w_MjsD(d), 0.0);
  EXPECT_EQ(I::w_MjsC(d), 1);
  EXPECT_EQ(I::w_Mbs(d), 0);
  EXPECT_EQ(I::w_Font(d), kDefaultFont);
  EXPECT_EQ(I::w_PtCol(d), 1);
  EXPECT_EQ(I::w_SlCol(d), 0);
  // The tie, the bits and the curve and dimension state are the parser's and stay.
  EXPECT_EQ(I::w_IPNo(d), 9);
  EXPECT_EQ(I::w_Attr(d), 2);
  EXPECT_EQ(I::w_CrvNo(d), 1);
  EXPECT_TRUE(I::w_CrvFl(d));
  EXPECT_TRUE(I::w_DimFl(d));
  // The host's current values are not part of the written state.
  EXPECT_EQ(d.CurLGrp, 4);
  EXPECT_EQ(d.CurCol, 10);
  EXPECT_EQ(d.CurFont, u"Font");
  EXPECT_TRUE(d.WidF);
}

}  // namespace
