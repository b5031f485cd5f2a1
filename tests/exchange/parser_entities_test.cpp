// The parser's entity lines: circles, arcs, texts, points, marks, blocks, solids and lines, the
// curve groups and dimensions they form, and the picked points and their ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/inspector.h"

namespace {

using exchange_test::Parse;
using exchange_test::Utf8;
using I = TJGdataInspector;

// ---- Picked points ----

TEST(ExchangePickedPoints, NumbersOneAndTwoFillTheirSlots) {
  TJGdata d;
  // The number after "hp" is the slot index. With no suffix the state is 0. IPointN counts the
  // stored points, and untouched slots keep flg false.
  Parse(d, {u"hp1 10 20", u"hp2 30.5 -40"});
  EXPECT_TRUE(d.IPoints[1].flg);
  EXPECT_EQ(d.IPoints[1].x, 10.0);
  EXPECT_EQ(d.IPoints[1].y, 20.0);
  EXPECT_EQ(d.IPoints[1].sta, 0);
  EXPECT_TRUE(d.IPoints[2].flg);
  EXPECT_EQ(d.IPoints[2].x, 30.5);
  EXPECT_EQ(d.IPoints[2].y, -40.0);
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_FALSE(d.IPoints[0].flg);
  EXPECT_FALSE(d.IPoints[3].flg);
}

// A picked-point line, the slot it should fill, and the state its suffix gives.
struct SuffixCase {
  std::u16string line;
  size_t slot;
  int32_t state;
};

TEST(ExchangePickedPoints, SuffixGivesTheState) {
  // The suffix after the number gives the state: none is 0, "-" is 1, "ln" is 2, "ci" is 3 and
  // "ch" is 4. Two-digit numbers up to 99 work, and a value after x and y is ignored.
  const std::vector<SuffixCase> cases = {
      {u"hp3 1 2", 3, 0},   {u"hp4- 1 2", 4, 1},    {u"hp5ln 1 2", 5, 2},    {u"hp6ci 1 2", 6, 3},
      {u"hp7ch 1 2", 7, 4}, {u"hp99ln 1 2", 99, 2}, {u"hp12- 1 2 3", 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    EXPECT_TRUE(d.IPoints[c.slot].flg);
    EXPECT_EQ(d.IPoints[c.slot].sta, c.state);
    EXPECT_EQ(d.IPoints[c.slot].x, 1.0);
    EXPECT_EQ(d.IPoints[c.slot].y, 2.0);
    EXPECT_EQ(d.IPointN, 1);
  }
}

TEST(ExchangePickedPoints, NumbersOutsideOneToNinetyNineChangeNothing) {
  const TJGdata fresh;
  TJGdata d;
  // Slot 0, 100 and negatives, a non-number, a missing number, and too few values ("hp1 5") each
  // leave the model as a fresh one.
  Parse(d, {u"hp0 1 2", u"hp100 1 2", u"hp-1 1 2", u"hpx 1 2", u"hp 1 2", u"hp1 5"});
  EXPECT_EQ(exchange_test::DumpModel(d), exchange_test::DumpModel(fresh));
}

TEST(ExchangePickedPoints, ARepeatedNumberReplacesAndCountsAgain) {
  TJGdata d;
  // The second "hp1" line overwrites slot 1, yet IPointN rises to 2, so it counts accepted lines,
  // not distinct slots.
  Parse(d, {u"hp1 1 2", u"hp1ln 5 6"});
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[1].x, 5.0);
  EXPECT_EQ(d.IPoints[1].sta, 2);
}

TEST(ExchangePickedPoints, TieGoesToTheNextEntityOnly) {
  // An "hhp" line and the tie number it should set. A suffix after the digits is ignored, and a
  // missing or non-numeric number gives 0.
  struct TieCase {
    std::u16string line;
    int32_t number;
  };
  const std::vector<TieCase> cases = {
      {u"hhp3", 3}, {u"hhp12ch", 12}, {u"hhp4ci", 4}, {u"hhp5ln", 5}, {u"hhp", 0}, {u"hhpx", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    EXPECT_EQ(I::w_IPNo(d), c.number);
    // The first circle takes the tie and clears it, so the second circle gets 0.
    Parse(d, {u"ci 0 0 1", u"ci 0 0 2"});
    EXPECT_EQ(d.EntCirc[0].att.IPNo, c.number);
    EXPECT_EQ(d.EntCirc[1].att.IPNo, 0);
  }
}

// ---- Curve groups ----

TEST(ExchangeCurves, LinesOfAGroupShareItsNumber) {
  TJGdata d;
  // "pl" opens a group, and its lines get the group's number. "#" closes it, so the third line
  // gets 0. A second "pl" opens group 2.
  Parse(d, {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"1 1 0 1", u"pl", u"0 0 2 2"});
  ASSERT_EQ(d.EntLineN, 4);
  EXPECT_EQ(d.EntLine[0].CrvNo, 1);
  EXPECT_EQ(d.EntLine[1].CrvNo, 1);
  EXPECT_EQ(d.EntLine[2].CrvNo, 0);
  EXPECT_EQ(d.EntLine[3].CrvNo, 2);
}

// A line placed between two lines of a group, and the CrvNo of the line after it.
struct GroupCase {
  std::u16string between;
  int32_t crvNo;  // of the line after it
};

TEST(ExchangeCurves, WhatClosesAGroupAndWhatDoesNot) {
  // Attribute lines, "#", texts, circles, points and solids close the group. Names, z bits, "hp",
  // "hhp", "hk", unknown lines and other lines leave it open.
  const std::vector<GroupCase> cases = {
      {u"lg1", 0},     {u"ly1", 0},        {u"lc3", 0},      {u"lt2", 0},
      {u"lw1", 0},     {u"cn\"$Font", 0},  {u"cn2", 0},      {u"cc1", 0},
      {u"pn3", 0},     {u"#", 0},          {u"ci 0 0 1", 0}, {u"ch 0 0 1 0 \"t", 0},
      {u"pt 1 1", 0},  {u"sl 0 0 1 1", 0}, {u"lgnName", 1},  {u"lynName", 1},
      {u"z1", 1},      {u"hp1 0 0", 1},    {u"hhp1", 1},     {u"hk 5", 1},
      {u"unknown", 1}, {u"0 0 3 3", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.between));
    TJGdata d;
    Parse(d, {u"pl", u"0 0 1 1", c.between, u"0 0 2 2"});
    // The line in between may itself be a line ("0 0 3 3"), so the count is at least two and the
    // last line is the one checked.
    ASSERT_GE(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[0].CrvNo, 1);
    EXPECT_EQ(d.EntLine[d.EntLineN - 1].CrvNo, c.crvNo);
  }
}

// ---- Dimensions ----

TEST(ExchangeDimensions, MsgALineAndCsMakeOneDimension) {
  TJGdata d;
  // After "msg" the next line is held pending instead of being stored. "cs" then turns it and its
  // text into one dimension, entity kind 7, with no line or text entity. The text's width 3.0 and
  // colour 2 come from the host's kind-3 entry, and no is 2, the index of "cs".
  Parse(d, {u"lc4", u"cn3", u"cc2", u"msg", u"0 0 100 0", u"cs 40 -2 1 0 \"100"});
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_EQ(d.EntTextN, 0);
  ASSERT_EQ(d.EntDimN, 1);
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0].yn, 7);
  const TJwwEntDim& dim = d.EntDim[0];
  EXPECT_EQ(dim.att.Col, 4);
  EXPECT_EQ(dim.lin.x1, 0.0);
  EXPECT_EQ(dim.lin.y1, 0.0);
  EXPECT_EQ(dim.lin.x2, 100.0);
  EXPECT_EQ(dim.lin.y2, 0.0);
  EXPECT_EQ(dim.lin.CrvNo, 0);
  EXPECT_EQ(dim.lin.att.Col, 4);
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.cc, 2);
  EXPECT_EQ(dim.txt.cn, 3);
  EXPECT_EQ(dim.txt.mw, 3.0);
  EXPECT_EQ(dim.txt.att.Col, 2);  // the colour of text kind 3
  EXPECT_EQ(dim.txt.x1, 40.0);
  EXPECT_EQ(dim.txt.y1, -2.0);
  EXPECT_EQ(dim.txt.x2, 1.0);
  EXPECT_EQ(dim.txt.y2, 0.0);
  EXPECT_EQ(dim.txt.st, u"100");
  EXPECT_FALSE(I::w_DimFl(d));
}

TEST(ExchangeDimensions, WithoutALineTheDefaultPendingLineIsUsed) {
  TJGdata d;
  // With no line after "msg", the dimension uses the pending line the model starts with, which
  // runs from x1 0 to x2 1.
  Parse(d, {u"msg", u"cs 1 2 1 0 x"});
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].lin.x1, 0.0);
  EXPECT_EQ(d.EntDim[0].lin.x2, 1.0);
  EXPECT_EQ(d.EntDim[0].txt.st, u"x");
}

TEST(ExchangeDimensions, TheLastLineAfterMsgIsTheDimensionLine) {
  TJGdata d;
  // Each later line replaces the pending one, and the first line is never stored. The lc and z
  // lines in between keep the announcement, and the pending line takes the colour and the bits in
  // force, so the text gets no bits.
  Parse(d, {u"msg", u"0 0 1 0", u"lc6", u"z1", u"5 5 9 5", u"cs 1 2 1 0 x"});
  EXPECT_EQ(d.EntLineN, 0);
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].lin.x1, 5.0);
  EXPECT_EQ(d.EntDim[0].lin.x2, 9.0);
  EXPECT_EQ(d.EntDim[0].lin.att.Col, 6);
  EXPECT_EQ(d.EntDim[0].lin.att.Attr, 1);
  EXPECT_EQ(d.EntDim[0].txt.att.Attr, 0);  // the line took the bits
  // The pending line stays after the dimension.
  EXPECT_EQ(d.EntSunLine.x1, 5.0);
}

TEST(ExchangeDimensions, OtherTextsAndEntitiesEndTheAnnouncement) {
  TJGdata d;
  // A "ch" text ends the announcement and the pending line is dropped. The next line is stored
  // normally, and the later "cs" makes a plain text with no 2. A circle or "#" also ends it.
  Parse(d, {u"msg", u"0 0 1 0", u"ch 1 2 1 0 x", u"0 0 2 0", u"cs 1 2 1 0 y"});
  EXPECT_EQ(d.EntDimN, 0);
  EXPECT_EQ(d.EntTextN, 2);
  EXPECT_EQ(d.EntText[1].no, 2);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].x2, 2.0);

  TJGdata e;
  Parse(e, {u"msg", u"ci 0 0 1", u"0 0 3 0"});
  EXPECT_EQ(e.EntLineN, 1);
  TJGdata f;
  Parse(f, {u"msg", u"#", u"0 0 3 0"});
  EXPECT_EQ(f.EntLineN, 1);
}

TEST(ExchangeDimensions, PlCancelsAndMsgClosesTheGroup) {
  TJGdata d;
  // "pl" cancels the announcement and opens group 1. The second "msg" closes that group and
  // announces again. After "cs" the next line is stored ungrouped.
  Parse(d, {u"msg", u"pl", u"0 0 1 0", u"msg", u"0 0 2 0", u"cs 1 1 1 0 t", u"0 0 3 0"});
  ASSERT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].CrvNo, 1);
  EXPECT_EQ(d.EntLine[1].CrvNo, 0);
  EXPECT_EQ(d.EntLine[1].x2, 3.0);
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].lin.x2, 2.0);
}

// ---- Circles, arcs, points, marks, blocks ----

TEST(ExchangeEntities, CircleArcPointMarkBlockFields) {
  TJGdata d;
  // "ci" with three values is a circle (kind 2), and with seven an arc (3). "pt" with two values
  // is a point (5), and with five a mark (6). "BL" is a block (8) named by its third value, with
  // extra fields ignored. The point gets the default point colour 1.
  Parse(d, {u"ci 1 2 3", u"ci 4 5 6 10 200 0.5 30", u"pt -1 -2", u"pt 7 8 2 45 3",
            u"BL 9 10 \u30D6\u30ED\u30C3\u30AF more"});
  ASSERT_EQ(d.EntN, 5);
  EXPECT_EQ(d.EntCirc[0].cx, 1.0);
  EXPECT_EQ(d.EntCirc[0].cy, 2.0);
  EXPECT_EQ(d.EntCirc[0].cr, 3.0);
  const TJwwEntArc& a = d.EntArc[0];
  EXPECT_EQ(a.cx, 4.0);
  EXPECT_EQ(a.cy, 5.0);
  EXPECT_EQ(a.cr, 6.0);
  EXPECT_EQ(a.sa, 10.0);
  EXPECT_EQ(a.ea, 200.0);
  EXPECT_EQ(a.he, 0.5);
  EXPECT_EQ(a.ka, 30.0);
  EXPECT_EQ(d.EntPnt[0].px, -1.0);
  EXPECT_EQ(d.EntPnt[0].py, -2.0);
  EXPECT_EQ(d.EntPnt[0].att.Col, 1);
  const TJwwEntMark& m = d.EntMark[0];
  EXPECT_EQ(m.px, 7.0);
  EXPECT_EQ(m.py, 8.0);
  EXPECT_EQ(m.bai, 2.0);
  EXPECT_EQ(m.ang, 45.0);
  EXPECT_EQ(m.cod, 3);
  EXPECT_EQ(d.EntBlk[0].px, 9.0);
  EXPECT_EQ(d.EntBlk[0].py, 10.0);
  EXPECT_EQ(d.EntBlk[0].nam, u"\u30D6\u30ED\u30C3\u30AF");
  // EntNo keeps the entity kinds in reading order, and each no here is 0.
  const std::vector<int32_t> kinds = {2, 3, 5, 6, 8};
  for (size_t k = 0; k < kinds.size(); ++k) {
    EXPECT_EQ(d.EntNo[k].yn, kinds[k]);
    EXPECT_EQ(d.EntNo[k].no, 0);
  }
}

TEST(ExchangeEntities, EveryEntityButALineResetsTheParseState) {
  // The lines below each make exactly one entity other than a line.
  const std::vector<std::u16string> entities = {
      u"ci 0 0 1",
      u"ci 0 0 1 0 90 1 0",
      u"ch 0 0 1 0 x",
      u"pt 0 0",
      u"pt 0 0 1 0 1",
      u"BL 0 0 b",
      u"sl 0 0 1 1",
      u"sl 0 0 1 1 2 0",
      u"sl 0 0 1 0 1 1 0 1",
      u"sc 0 0 1 1 0 0 360 0",
      u"se 0 0 1 1 0 0 360 0",
      u"so 0 0 2 1 0 0 360 1",
      u"sg 0 0 2 1 0 0 360 1",
  };
  for (const auto& line : entities) {
    SCOPED_TRACE(Utf8(line));
    TJGdata d;
    // "pl", "z1" and "hhp2" open a group, set a bit and set a tie, and the entity clears all
    // three. The later "msg" shows the entity also ends a dimension announcement.
    Parse(d, {u"pl", u"z1", u"hhp2", line});
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(I::w_Attr(d), 0);
    EXPECT_EQ(I::w_IPNo(d), 0);
    EXPECT_FALSE(I::w_CrvFl(d));
    Parse(d, {u"msg", line});
    EXPECT_FALSE(I::w_DimFl(d));
  }
}

TEST(ExchangeEntities, ALineKeepsGroupAndAnnouncement) {
  TJGdata d;
  // A line takes the bits and the tie and clears them, but the group stays open. After "msg" a
  // line leaves the announcement standing.
  Parse(d, {u"pl", u"z1", u"hhp2", u"0 0 1 1"});
  EXPECT_EQ(I::w_Attr(d), 0);
  EXPECT_EQ(I::w_IPNo(d), 0);
  EXPECT_TRUE(I::w_CrvFl(d));
  EXPECT_EQ(d.EntLine[0].att.Attr, 1);
  EXPECT_EQ(d.EntLine[0].att.IPNo, 2);
  Parse(d, {u"msg", u"0 0 1 1"});
  EXPECT_TRUE(I::w_DimFl(d));
}

// ---- Texts ----

TEST(ExchangeTexts, KeywordGivesTheTextLineCode) {
  // A text keyword's position in this list is the no its text stores: "ch" is 0 through "c2",
  // which is 9.
  const std::vector<std::u16string> keywords = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                u"cp", u"ct", u"ck", u"cz", u"c2"};
  TJGdata d;
  for (const auto& keyword : keywords) Parse(d, {keyword + u" 1 2 3 4 t"});
  ASSERT_EQ(d.EntTextN, 10);
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(d.EntText[static_cast<size_t>(k)].no, k) << k;
}

TEST(ExchangeTexts, TextKindOneToTenTakesTheHostsSizes) {
  TJGdata d;
  Parse(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
            u"hcd 21 22 23 24 25 26 27 28 29 30", u"hcc 31 32 33 34 35 36 37 38 39 40", u"lc5",
            u"cn3", u"cc4", u"cn\"$F", u"ch 10 20 1 0 \"\u58C1\u306E\u6587\u5B57 x"});
  ASSERT_EQ(d.EntTextN, 1);
  const TJwwEntText& t = d.EntText[0];
  EXPECT_EQ(t.no, 0);
  EXPECT_EQ(t.cc, 4);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 3.0);
  EXPECT_EQ(t.mh, 13.0);
  EXPECT_EQ(t.md, 23.0);
  EXPECT_EQ(t.att.Col, 33);
  EXPECT_EQ(t.x1, 10.0);
  EXPECT_EQ(t.y1, 20.0);
  EXPECT_EQ(t.x2, 1.0);
  EXPECT_EQ(t.y2, 0.0);
  EXPECT_EQ(t.fo, u"F");
  EXPECT_EQ(t.st, u"\u58C1\u306E\u6587\u5B57 x");
}

// A text-kind line and the kind, sizes and colour a following text should take.
struct FreeKindCase {
  std::u16string kindLine;
  int32_t cn;
  double mw, mh, md;
  int32_t col;
};

TEST(ExchangeTexts, OtherKindsTakeTheFreeSizes) {
  // Kinds outside 1 to 10 take the free sizes, which default to 2, 2, 0 and colour 1 unless "cn0"
  // gives four values. "cn10" is a host kind and takes its entry. With no font line each text
  // takes the font string shown below.
  const std::vector<FreeKindCase> cases = {
      {u"cn0 2.5 3 0.5 4", 0, 2.5, 3.0, 0.5, 4},
      {u"cn0", 0, 2.0, 2.0, 0.0, 1},    // the defaults of the free kind
      {u"cn11", 11, 2.0, 2.0, 0.0, 1},  // beyond the host's ten kinds
      {u"cn-1", -1, 2.0, 2.0, 0.0, 1},
      {u"cn10", 10, 3.0, 3.0, 0.0, 2},  // the last of the host's kinds
      {u"cn", 0, 2.0, 2.0, 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.kindLine));
    TJGdata d;
    Parse(d, {c.kindLine, u"ch 0 0 1 0 t"});
    ASSERT_EQ(d.EntTextN, 1);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.cn, c.cn);
    EXPECT_EQ(t.mw, c.mw);
    EXPECT_EQ(t.mh, c.mh);
    EXPECT_EQ(t.md, c.md);
    EXPECT_EQ(t.att.Col, c.col);
    EXPECT_EQ(t.fo, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
  }
}

// ---- Solids ----

struct SolidCase {
  std::u16string line;
  int32_t kind;                 // 9, 10 or 11
  std::vector<double> corners;  // x1, y1, x2, y2, ...
};

// Returns the corners of the first solid of the given kind: two points for kEntSld2, three for
// kEntSld3, and four for any other kind. The caller must have made at least one solid of that
// kind.
std::vector<double> CornersOf(const TJGdata& d, int32_t kind) {
  if (kind == kEntSld2) {
    const auto& s = d.EntSld2[0];
    return {s.x1, s.y1, s.x2, s.y2};
  }
  if (kind == kEntSld3) {
    const auto& s = d.EntSld3[0];
    return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
  }
  const auto& s = d.EntSld4[0];
  return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
}

TEST(ExchangeSolids, CoincidingCornersMakeTheSimplerSolid) {
  // Corners within 1e-12 of each other count as one point. In "sl 0 0 1e-13 0 5 5" the second
  // corner merges with the first, leaving the two-point solid (0,0)-(5,5), while 2e-12 keeps three
  // corners.
  const std::vector<SolidCase> cases = {
      {u"sl 0 0 1 0", 9, {0, 0, 1, 0}},
      // three points
      {u"sl 0 0 0 0 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 5 5 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5", 10, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 1e-13 0 5 5", 9, {0, 0, 5, 5}},  // within 1e-12: the same point
      {u"sl 0 0 2e-12 0 5 5", 10, {0, 0, 2e-12, 0, 5, 5}},
      {u"sl 5 5 0 0 5 5", 10, {5, 5, 0, 0, 5, 5}},  // first and third alike: no rule
      // four points, rules 1 to 7 in order
      {u"sl 1 1 1 1 1 1 4 4", 9, {1, 1, 4, 4}},
      {u"sl 0 0 2 2 2 2 2 2", 9, {0, 0, 2, 2}},
      {u"sl 0 0 0 0 3 3 3 3", 9, {0, 0, 3, 3}},
      {u"sl 0 0 1 0 1 1 0 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 0 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 0 2 2", 10, {0, 0, 1, 0, 2, 2}},
      {u"sl 0 0 0 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 0 1", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 1 1 0 1 ", 11, {0, 0, 1, 0, 1, 1, 0, 1}},  // nine fields or more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    // "lc10 255" sets the packed colour 255, and every kind of solid stores it in Color.
    Parse(d, {u"lc10 255", c.line});
    ASSERT_EQ(d.EntN, 1);
    ASSERT_EQ(d.EntNo[0].yn, c.kind);
    EXPECT_EQ(CornersOf(d, c.kind), c.corners);
    // The colour is read from the array that matches the solid's kind.
    const int32_t color = c.kind == 9    ? d.EntSld2[0].Color
                          : c.kind == 10 ? d.EntSld3[0].Color
                                         : d.EntSld4[0].Color;
    EXPECT_EQ(color, 255);
  }
}

TEST(ExchangeSolids, CircularAndRingSolids) {
  TJGdata d;
  // "sc", "se", "so" and "sg" make kinds 12 to 15. In each, the first seven values go to cx, cy,
  // cr, he, ka, sa and da in that order. The eighth is fl for "sc" and "se" and ri for "so" and
  // "sg". The solids checked here carry the packed colour 65280.
  Parse(d, {u"lc10 65280", u"sc 1 2 3 4 5 6 7 8", u"se 9 10 11 12 13 14 15 100",
            u"so 1 2 3 4 5 6 7 0.5", u"sg 8 7 6 5 4 3 2 1.5"});
  ASSERT_EQ(d.EntN, 4);
  EXPECT_EQ(d.EntNo[0].yn, 12);
  EXPECT_EQ(d.EntNo[1].yn, 13);
  EXPECT_EQ(d.EntNo[2].yn, 14);
  EXPECT_EQ(d.EntNo[3].yn, 15);
  const TJwwEntSldC& c = d.EntSldC[0];
  EXPECT_EQ(c.Color, 65280);
  EXPECT_EQ(std::vector<double>({c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
            std::vector<double>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(c.fl, 8);
  const TJwwEntSldC& e = d.EntSldE[0];
  EXPECT_EQ(std::vector<double>({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}),
            std::vector<double>({9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(e.fl, 100);
  const TJwwEntSldD& o = d.EntSldO[0];
  EXPECT_EQ(std::vector<double>({o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da}),
            std::vector<double>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(o.ri, 0.5);
  EXPECT_EQ(o.Color, 65280);
  const TJwwEntSldD& g = d.EntSldG[0];
  EXPECT_EQ(std::vector<double>({g.cx, g.cy, g.cr, g.he, g.ka, g.sa, g.da}),
            std::vector<double>({8, 7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(g.ri, 1.5);
}

}  // namespace
