// In-memory editing: the A_ setters, the adders with current and explicit attributes, and how
// the setters and the attribute commands see each other's values.
#include <gtest/gtest.h>

#include "tests/commands/command_test_util.h"
#include "tests/exchange/inspector.h"

namespace {

using commands_test::Lines;
using commands_test::WritingObject;
using I = TJGdataInspector;

// Builds an attribute set in the field order IPNo, LGrp, Lay, Col, Ltp, Wid, Attr, so that an
// expected set reads as one call such as Attr(4, 2, 3, 5, 6, 7, 17).
TJwwEntAttr Attr(int32_t ipno, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                 int32_t attr) {
  TJwwEntAttr a;
  a.IPNo = ipno;
  a.LGrp = lgrp;
  a.Lay = lay;
  a.Col = col;
  a.Ltp = ltp;
  a.Wid = wid;
  a.Attr = attr;
  return a;
}

// Compares all seven fields with EXPECT rather than ASSERT, so a mismatch reports every differing
// field instead of stopping at the first one.
void ExpectAttr(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  EXPECT_EQ(a.IPNo, b.IPNo);
  EXPECT_EQ(a.LGrp, b.LGrp);
  EXPECT_EQ(a.Lay, b.Lay);
  EXPECT_EQ(a.Col, b.Col);
  EXPECT_EQ(a.Ltp, b.Ltp);
  EXPECT_EQ(a.Wid, b.Wid);
  EXPECT_EQ(a.Attr, b.Attr);
}

// ---- Setters and the write state -------------------------------------------------------------

TEST(Setters, SetterThenCommandRightAfterInitStillWrites) {
  // Right after S_Init every attribute is forced, so the command writes even though the setter has
  // already stored colour 5 in memory.
  auto d = WritingObject();
  d->A_Col(5, 0);
  d->S_Col(5, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lc5"}));
}

// S_Col(1, 0) writes lc1 and clears the force. The setter then moves the stored colour to 5, so
// S_Col(5, 0) finds nothing new to write. Group 7 and layer 8 behave the same way, which leaves
// only the first three commands in the buffer.
TEST(Setters, SetterThenCommandOfSameValueIsSilent) {
  auto d = WritingObject();
  d->S_Col(1, 0);
  d->A_Col(5, 0);
  d->S_Col(5, 0);
  d->S_LGrp(2);
  d->S_Lay(3);
  d->A_LGrp(7);
  d->A_Lay(8);
  d->S_LGrp(7);  // silent: so the layer is not forced either
  d->S_Lay(8);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lc1", "lg2", "ly3"}));
}

// Calls every A_ setter once on a fresh writing object. None of them buffers a line (t_MemN stays
// 0), and all ten force flags raised by S_Init are still up afterwards.
TEST(Setters, NoSetterTouchesForceFlagsOrWrites) {
  auto d = WritingObject();
  d->A_LGrp(1);
  d->A_Lay(1);
  d->A_Col(3, 0);
  d->A_Ltp(3, 0);
  d->A_Wid(3);
  d->A_Mjs(2, 0, 0, 0, 0, 0);
  d->A_Mbs(2);
  d->A_Font(u"<F>");
  d->A_PCol(3, 0);
  d->A_SCol(5);
  d->A_SColRGB(1, 1, 1);
  d->A_Attr(3);
  EXPECT_EQ(d->t_MemN, 0);
  EXPECT_TRUE(I::w_FlgLGrp(*d) && I::w_FlgLay(*d) && I::w_FlgCol(*d) && I::w_FlgLtp(*d) &&
              I::w_FlgWid(*d) && I::w_FlgMjs(*d) && I::w_FlgMbs(*d) && I::w_FlgFont(*d) &&
              I::w_FlgPCol(*d) && I::w_FlgSCol(*d));
}

// On a plain object with no write state, the group and layer setters store 40 and -3 exactly as
// given, with no clamping.
TEST(Setters, GroupAndLayerWithoutRangeTest) {
  TJGdata d;
  d.A_LGrp(40);
  d.A_Lay(-3);
  EXPECT_EQ(I::w_LGrp(d), 40);
  EXPECT_EQ(I::w_Lay(d), -3);
}

// One row of the colour table: the argument, the mode, the colour expected in storage and the
// screen colour expected in aCol.
struct ColourSetterCase {
  int32_t col, mode, stored, screen;
};

class ColourSetter : public testing::TestWithParam<ColourSetterCase> {};

// Runs each row through both A_Col and A_PCol, each on its own object with current colour 6, so
// the line colour and the point colour are held to the same conversion.
TEST_P(ColourSetter, StoresConvertedAndScreenColour) {
  TJGdata d;
  d.CurCol = 6;
  d.A_Col(GetParam().col, GetParam().mode);
  EXPECT_EQ(I::w_Col(d), GetParam().stored);
  EXPECT_EQ(d.aCol, GetParam().screen);

  TJGdata p;
  p.CurCol = 6;
  p.A_PCol(GetParam().col, GetParam().mode);
  EXPECT_EQ(I::w_PtCol(p), GetParam().stored);
  EXPECT_EQ(p.aCol, GetParam().screen);
}

// Mode 0 rows store the argument and leave aCol at 0. In mode 1, colour 0 takes the current colour
// 6 while 12 is stored as 103. Mode 2 stores 102 as given, with screen colour 255.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourSetter,
    testing::Values(ColourSetterCase{2, 0, 2, 0}, ColourSetterCase{12, 1, 103, 65280},
                    ColourSetterCase{0, 1, 6, 16711680}, ColourSetterCase{1, 1, 1, 12632064},
                    ColourSetterCase{11, 0, 11, 0}, ColourSetterCase{102, 2, 102, 255}));

// In mode 1 the stored line type differs from the argument (19 gives 31, 10 gives 11). In mode 0,
// 19 is stored as given.
TEST(Setters, LineTypeModeOne) {
  TJGdata d;
  d.A_Ltp(19, 1);
  EXPECT_EQ(I::w_Ltp(d), 31);
  d.A_Ltp(10, 1);
  EXPECT_EQ(I::w_Ltp(d), 11);
  d.A_Ltp(19, 0);
  EXPECT_EQ(I::w_Ltp(d), 19);
}

// Without a width line (WidF false), -1 takes the current width 7. Both 30001 and -5 fall to 0.
// 30000 is the largest value stored as given.
TEST(Setters, WidthRulesWithoutWidthLine) {
  TJGdata d;
  ASSERT_FALSE(d.WidF);
  d.CurWid = 7;
  d.A_Wid(-1);
  EXPECT_EQ(I::w_Wid(d), 7);
  d.A_Wid(30001);
  EXPECT_EQ(I::w_Wid(d), 0);
  d.A_Wid(30000);
  EXPECT_EQ(I::w_Wid(d), 30000);
  d.A_Wid(-5);
  EXPECT_EQ(I::w_Wid(d), 0);
}

// With kind 3 in mode 0 every argument is stored. The expected screen colour 49344 is 192 + 192 ×
// 256, the same packing R + G × 256 + B × 65536 that the RGB setter follows further down.
TEST(Setters, TextKindStoresEverythingForEveryKind) {
  TJGdata d;
  d.A_Mjs(3, 1.5, 2.5, 0.5, 4, 0);
  EXPECT_EQ(I::w_Mjs(d), 3);
  EXPECT_EQ(I::w_MjsW(d), 1.5);
  EXPECT_EQ(I::w_MjsH(d), 2.5);
  EXPECT_EQ(I::w_MjsD(d), 0.5);
  EXPECT_EQ(I::w_MjsC(d), 4);
  EXPECT_EQ(d.aCol, 49344);  // colour 4: 192, 192, 0
}

// Kind 11 is out of range and the current kind 0 is the free one. So the kind, width, height,
// spacing and colour all come from the Cur fields, and the arguments 9, 9, 9 and 12 are ignored.
TEST(Setters, TextKindOutOfRangeTakesCurrentFreeKind) {
  TJGdata d;
  d.CurMjs = 0;
  d.CurMjsW = 1.25;
  d.CurMjsH = 3.5;
  d.CurMjsD = 0.75;
  d.CurMjsC = 3;
  d.A_Mjs(11, 9, 9, 9, 12, 1);
  EXPECT_EQ(I::w_Mjs(d), 0);
  EXPECT_EQ(I::w_MjsW(d), 1.25);
  EXPECT_EQ(I::w_MjsH(d), 3.5);
  EXPECT_EQ(I::w_MjsD(d), 0.75);
  EXPECT_EQ(I::w_MjsC(d), 3);
  EXPECT_EQ(d.aCol, 49152);
}

// When the current kind is a numbered one (5), the out-of-range kind -1 becomes 5 but the size and
// colour arguments are kept. Colour 10 in mode 1 is stored as 101, and aCol stays 0.
TEST(Setters, TextKindOutOfRangeWithNumberedCurrentKeepsArguments) {
  TJGdata d;
  d.CurMjs = 5;
  d.A_Mjs(-1, 1, 2, 3, 10, 1);
  EXPECT_EQ(I::w_Mjs(d), 5);
  EXPECT_EQ(I::w_MjsW(d), 1.0);
  EXPECT_EQ(I::w_MjsC(d), 101);
  EXPECT_EQ(d.aCol, 0);
}

// A_Mbs keeps 8 and turns 9 into 0. A font of "<>" or an empty font takes CurFont, while any other
// font is stored as given. A_SCol keeps 0 .. 16777215 and turns -1 and 16777216 into 0.
TEST(Setters, CcFontRgbAndAttr) {
  TJGdata d;
  d.A_Mbs(9);
  EXPECT_EQ(I::w_Mbs(d), 0);
  d.A_Mbs(8);
  EXPECT_EQ(I::w_Mbs(d), 8);
  d.CurFont = u"<Host>";
  d.A_Font(u"<>");
  EXPECT_EQ(I::w_Font(d), u"<Host>");
  d.A_Font(u"<Mine>");
  EXPECT_EQ(I::w_Font(d), u"<Mine>");
  d.A_Font(u"");
  EXPECT_EQ(I::w_Font(d), u"<Host>");

  d.A_SCol(-1);
  EXPECT_EQ(I::w_SlCol(d), 0);
  EXPECT_EQ(d.aSCol, 0);
  d.A_SCol(16777215);
  EXPECT_EQ(I::w_SlCol(d), 16777215);
  d.A_SCol(16777216);
  EXPECT_EQ(d.aSCol, 0);
  // Packs R + G × 256 + B × 65536: (1, 2, 3) gives 1 + 512 + 196608 = 197121, both stored and
  // shown.
  d.A_SColRGB(1, 2, 3);
  EXPECT_EQ(I::w_SlCol(d), 197121);
  EXPECT_EQ(d.aSCol, 197121);
  // Components outside 0 .. 255 count as 0, so (300, 2, -3) leaves only 2 × 256 = 512.
  d.A_SColRGB(300, 2, -3);
  EXPECT_EQ(d.aSCol, 512);
}

// The table expects 0 .. 15 to be kept, bits above 16 to be dropped (32 gives 0, 63 gives 23), and
// bit 8 to be cleared when bit 16 is set (24 gives 16, 31 gives 23). One object is reused, so each
// call replaces the previous value.
TEST(Setters, AttrBits) {
  TJGdata d;
  const std::pair<int32_t, int32_t> table[] = {{0, 0},   {5, 5},   {8, 8},  {24, 16},
                                               {31, 23}, {63, 23}, {32, 0}, {15, 15}};
  for (const auto& [att, stored] : table) {
    d.A_Attr(att);
    EXPECT_EQ(I::w_Attr(d), stored) << att;
  }
}

// ---- Adders with the current attributes ------------------------------------------------------

// Distinct current attributes, so that every copied field shows.
void SetCurrent(TJGdata& d) {
  // IPNo has no setter, so it is written through the inspector. The point colour 8 differs from
  // the line colour 5, which lets a test tell which of the two an entity took.
  I::w_IPNo(d) = 4;
  d.A_LGrp(2);
  d.A_Lay(3);
  d.A_Col(5, 0);
  d.A_Ltp(6, 0);
  d.A_Wid(7);
  d.A_Attr(17);
  d.A_PCol(8, 0);
  d.A_SCol(12345);
  d.A_Mbs(4);
  d.A_Font(u"<F>");
}

// A_Line copies the seven current attributes and appends an index entry of kind 1 pointing at slot
// 0 of EntLine. CrvNo starts at 0.
TEST(Adders, LineTakesCurrentAttributesAndIndexEntry) {
  TJGdata d;
  SetCurrent(d);
  d.A_Line(1, 2, 3, 4);
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0].yn, 1);
  EXPECT_EQ(d.EntNo[0].no, 0);
  ASSERT_EQ(d.EntLineN, 1);
  const TJwwEntLine& e = d.EntLine[0];
  ExpectAttr(e.att, Attr(4, 2, 3, 5, 6, 7, 17));
  EXPECT_EQ(e.CrvNo, 0);
  EXPECT_EQ(e.x1, 1.0);
  EXPECT_EQ(e.y1, 2.0);
  EXPECT_EQ(e.x2, 3.0);
  EXPECT_EQ(e.y2, 4.0);
}

// The value set by A_Attr stays in force for every later adder, so the second line still carries
// 2.
TEST(Adders, AttrStaysInForce) {
  TJGdata d;
  d.A_Attr(2);
  d.A_Line(0, 0, 1, 0);
  d.A_Line(0, 0, 2, 0);
  EXPECT_EQ(d.EntLine[1].att.Attr, 2);
}

// Endpoints 5e-11 apart are closer than the tolerance 1e-10, so neither the index nor the line
// array grows.
TEST(Adders, ZeroLineAddsNothing) {
  TJGdata d;
  d.A_Line(1, 1, 1 + 5e-11, 1);
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntLineN, 0);
  d.A_Line(1, 1, 1 + 1e-10, 1);  // exactly the tolerance apart: a line
  EXPECT_EQ(d.EntLineN, 1);
}

// A point is kept at any coordinate, even -1e300. Its colour is the point colour 8 rather than the
// line colour 5, its line type is the current 6, and its index kind is 5.
TEST(Adders, PointAnywhereWithPointColour) {
  TJGdata d;
  SetCurrent(d);
  d.A_Ten(-1e300, 0);
  ASSERT_EQ(d.EntPntN, 1);
  EXPECT_EQ(d.EntPnt[0].att.Col, 8);
  EXPECT_EQ(d.EntPnt[0].att.Ltp, 6);
  EXPECT_EQ(d.EntPnt[0].px, -1e300);
  EXPECT_EQ(d.EntNo[0].yn, 5);
}

TEST(Adders, MarkReplacesScaleAndCode) {
  TJGdata d;
  SetCurrent(d);
  d.A_Mark(1, 2, 0, 30, 20);
  d.A_Mark(1, 2, -0.5, 30, -7);
  ASSERT_EQ(d.EntMarkN, 2);
  EXPECT_EQ(d.EntMark[0].bai, 1.0);
  EXPECT_EQ(d.EntMark[0].cod, -3);
  EXPECT_EQ(d.EntMark[0].ang, 30.0);
  EXPECT_EQ(d.EntMark[0].att.Col, 8);
  EXPECT_EQ(d.EntMark[1].bai, -0.5);
  EXPECT_EQ(d.EntMark[1].cod, -7);
}

// A radius of 1e-10 drops both the circle and the arc, while 2e-10 is kept. An arc flatness of 0
// or -1e-10 is stored as 1 and its tilt 45 is left as given. Arcs have index kind 3, and index
// entry 3 points at arc slot 2.
TEST(Adders, CircleAndArcBounds) {
  TJGdata d;
  d.A_Circle(0, 0, 1e-10);
  d.A_Arc(0, 0, 1e-10, 0, 90, 1, 0);
  EXPECT_EQ(d.EntN, 0);
  d.A_Circle(0, 0, 2e-10);
  d.A_Arc(1, 2, 3, 10, 20, 0, 45);      // flat: kept as circular
  d.A_Arc(1, 2, 3, 10, 20, -1e-10, 0);  // flat within the tolerance too
  d.A_Arc(1, 2, 3, 10, 20, 0.5, 0);
  ASSERT_EQ(d.EntCircN, 1);
  ASSERT_EQ(d.EntArcN, 3);
  EXPECT_EQ(d.EntArc[0].he, 1.0);
  EXPECT_EQ(d.EntArc[0].ka, 45.0);
  EXPECT_EQ(d.EntArc[0].sa, 10.0);
  EXPECT_EQ(d.EntArc[0].ea, 20.0);
  EXPECT_EQ(d.EntArc[1].he, 1.0);
  EXPECT_EQ(d.EntArc[2].he, 0.5);
  EXPECT_EQ(d.EntNo[1].yn, 3);
  EXPECT_EQ(d.EntNo[3].no, 2);
}

// Numbered kind 3 takes width, height, spacing and colour from Mojisyu[3] instead of from the
// A_Mjs arguments. cc 4 comes from A_Mbs, the font and group come from the current set, kind 12 is
// stored as 0, and the string keeps its blanks.
TEST(Adders, TextWithNumberedKindTakesTheKindTable) {
  TJGdata d;
  SetCurrent(d);
  d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.25, 7};
  d.A_Mjs(3, 1, 1, 1, 1, 0);
  d.A_Text(12, 1, 2, 3, 4, u" x ");
  ASSERT_EQ(d.EntTextN, 1);
  const TJwwEntText& t = d.EntText[0];
  EXPECT_EQ(t.no, 0);
  EXPECT_EQ(t.cc, 4);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 4.5);
  EXPECT_EQ(t.mh, 5.5);
  EXPECT_EQ(t.md, 0.25);
  EXPECT_EQ(t.att.Col, 7);
  EXPECT_EQ(t.att.LGrp, 2);
  EXPECT_EQ(t.fo, u"<F>");
  EXPECT_EQ(t.st, u" x ");
  EXPECT_EQ(t.x2, 3.0);
}

// With the free kind 0, the text takes the A_Mjs sizes and colour 4. Text kind 9 is stored as
// given, and -1 becomes 0.
TEST(Adders, TextWithFreeKindTakesFreeSizes) {
  TJGdata d;
  d.A_Mjs(0, 2.5, 3.0, 0.5, 4, 0);
  d.A_Text(9, 0, 0, 1, 0, u"x");
  d.A_Text(-1, 0, 0, 1, 0, u"x");
  ASSERT_EQ(d.EntTextN, 2);
  EXPECT_EQ(d.EntText[0].no, 9);
  EXPECT_EQ(d.EntText[1].no, 0);
  EXPECT_EQ(d.EntText[0].cn, 0);
  EXPECT_EQ(d.EntText[0].mw, 2.5);
  EXPECT_EQ(d.EntText[0].mh, 3.0);
  EXPECT_EQ(d.EntText[0].md, 0.5);
  EXPECT_EQ(d.EntText[0].att.Col, 4);
}

// Two texts are dropped: one whose vector is 1e-10 in both axes, and one whose string holds only a
// blank, an ideographic space and a tab.
TEST(Adders, TextDegenerate) {
  TJGdata d;
  d.A_Text(0, 0, 0, 1e-10, 1e-10, u"x");
  d.A_Text(0, 0, 0, 1, 0, u" \u3000\t");
  EXPECT_EQ(d.EntN, 0);
}

// The index keeps the order in which entities were added across all arrays: entry 0 is the text
// (kind 4, slot 0) and entry 1 is the line (kind 1, slot 0).
TEST(Adders, TextThenLineIndexOrder) {
  TJGdata d;
  d.A_Text(0, 0, 0, 1, 0, u"x");
  d.A_Line(0, 0, 1, 0);
  ASSERT_EQ(d.EntN, 2);
  EXPECT_EQ(d.EntNo[0].yn, 4);
  EXPECT_EQ(d.EntNo[0].no, 0);
  EXPECT_EQ(d.EntNo[1].yn, 1);
  EXPECT_EQ(d.EntNo[1].no, 0);
}

// A dimension has index kind 7. Its own set and its line take the current attributes, but its text
// takes the free-kind colour 9 instead of the line colour 5. An empty text becomes the measured
// length sqrt(30² + 40²) = 50.
TEST(Adders, DimensionWithCurrentAttributes) {
  TJGdata d;
  SetCurrent(d);
  d.A_Mjs(0, 2.5, 3.0, 0.5, 9, 0);
  d.A_Dim(0, 0, 30, 40, 0, 2, 10, 0, u"");
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntNo[0].yn, 7);
  const TJwwEntDim& e = d.EntDim[0];
  ExpectAttr(e.att, Attr(4, 2, 3, 5, 6, 7, 17));
  ExpectAttr(e.lin.att, Attr(4, 2, 3, 5, 6, 7, 17));
  ExpectAttr(e.txt.att, Attr(4, 2, 3, 9, 6, 7, 17));
  EXPECT_EQ(e.lin.CrvNo, 0);
  EXPECT_EQ(e.lin.x2, 30.0);
  EXPECT_EQ(e.lin.y2, 40.0);
  EXPECT_EQ(e.txt.no, 2);
  EXPECT_EQ(e.txt.cc, 4);
  EXPECT_EQ(e.txt.cn, 0);
  EXPECT_EQ(e.txt.mw, 2.5);
  EXPECT_EQ(e.txt.y1, 2.0);
  EXPECT_EQ(e.txt.fo, u"<F>");
  EXPECT_EQ(e.txt.st, u"50");
}

// Three dimensions add nothing to either the index or EntDim: one with a zero line, one with a
// text vector of 1e-10, and one with a zero line and an explicit set.
TEST(Adders, DimensionDegenerate) {
  TJGdata d;
  d.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"x");
  d.A_Dim(0, 0, 1, 0, 0, 0, 0, 1e-10, u"x");
  const TJwwEntAttr at = Attr(1, 1, 1, 1, 1, 1, 1);
  d.A_Dim(at, 1, 1, 1, 1, 0, 0, 1, 0, u"x");
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntDimN, 0);
}

// An ideographic space counts as blank, so the text becomes the length sqrt(2) = 1.41421356237...,
// rounded to ten decimals.
TEST(Adders, DimensionTextRounded) {
  TJGdata d;
  d.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u"\u3000");
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].txt.st, u"1.4142135624");
}

// Each solid stores the packed value 255 × 65536 = 16711680 in Color. Index kinds follow the call
// order 9 .. 15, and the elliptic solid lands in EntSldE.
TEST(Adders, SolidsTakeTheRgbValue) {
  TJGdata d;
  d.A_SColRGB(0, 0, 255);
  d.A_Solid2(0, 0, 1, 1);
  d.A_Solid3(0, 0, 1, 0, 1, 1);
  d.A_Solid4(0, 0, 10, 0, 10, 5, 0, 5);
  d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 5);
  d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 100);
  d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 2);
  d.A_SolidG(0, 0, 5, 1, 0, 0, 360, 2);
  ASSERT_EQ(d.EntN, 7);
  const int32_t kinds[] = {9, 10, 11, 12, 13, 14, 15};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(d.EntNo[static_cast<size_t>(k)].yn, kinds[k]);
    EXPECT_EQ(d.EntNo[static_cast<size_t>(k)].no, 0);
  }
  EXPECT_EQ(d.EntSld2[0].Color, 16711680);
  EXPECT_EQ(d.EntSld3[0].Color, 16711680);
  EXPECT_EQ(d.EntSld4[0].Color, 16711680);
  EXPECT_EQ(d.EntSld4[0].y3, 5.0);
  EXPECT_EQ(d.EntSldC[0].fl, 5);
  EXPECT_EQ(d.EntSldE[0].fl, 100);
  EXPECT_EQ(d.EntSldE[0].Color, 16711680);
  EXPECT_EQ(d.EntSldO[0].ri, 2.0);
  EXPECT_EQ(d.EntSldG[0].ri, 2.0);
  EXPECT_EQ(d.EntSldG[0].da, 360.0);
}

// Each call meets a drop rule: corners closer than 1e-10, a third corner on the first, a circular
// solid with code 1 or flatness 1e-10, an elliptic solid with code 5, or a ring whose inner radius
// equals the outer radius or is 1e-10.
TEST(Adders, SolidsDegenerate) {
  TJGdata d;
  d.A_Solid2(0, 0, 5e-11, 0);
  d.A_Solid3(0, 0, 1, 0, 0, 0);
  d.A_Solid4(0, 0, 10, 0, 0, 0, 10, 5);   // third corner on the first
  d.A_Solid4(0, 0, 10, 0, 10, 5, 10, 0);  // fourth on the second
  d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 1);
  d.A_SolidC(0, 0, 5, 1e-10, 0, 0, 360, 0);
  d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 5);
  d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5);
  d.A_SolidG(0, 0, 5, 1, 0, 0, 360, 1e-10);
  EXPECT_EQ(d.EntN, 0);
}

// One quadrilateral row: the eight input coordinates, the expected index kind (10 for a triangle,
// 11 for a quadrilateral) and the coordinates expected in the stored entity.
struct Solid4Case {
  const char* name;
  double p[8];
  int32_t kind;  // 0: nothing
  double stored[8];
};

// Failure output names the row instead of dumping its doubles.
void PrintTo(const Solid4Case& c, std::ostream* os) {
  *os << c.name;
}

class Solid4Reduction : public testing::TestWithParam<Solid4Case> {};

// Checks the in-memory reduction of a quadrilateral. For kind 10 it compares six coordinates in
// EntSld3, for kind 11 eight coordinates in EntSld4, and in both cases the explicit set must be
// kept.
TEST_P(Solid4Reduction, StoresWhatTheCommandWouldWrite) {
  const Solid4Case& c = GetParam();
  TJGdata d;
  const TJwwEntAttr at = Attr(9, 8, 7, 6, 5, 4, 1);
  d.A_Solid4(at, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
  if (c.kind == 0) {
    EXPECT_EQ(d.EntN, 0);
    return;
  }
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0].yn, c.kind);
  if (c.kind == 10) {
    const TJwwEntSld3& s = d.EntSld3[0];
    ExpectAttr(s.att, at);
    const double got[6] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], c.stored[k]) << k;
  } else {
    const TJwwEntSld4& s = d.EntSld4[0];
    ExpectAttr(s.att, at);
    const double got[8] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], c.stored[k]) << k;
  }
}

// A coinciding pair removes one corner: P2 = P1 keeps P1, P3, P4; P3 = P2 keeps P1, P2, P4; P4 =
// P1 or P4 = P3 keeps the first three. P3 = P1 and P4 = P2 drop the solid, as does a triangle that
// stays degenerate.
INSTANTIATE_TEST_SUITE_P(
    Rules, Solid4Reduction,
    testing::Values(
        Solid4Case{"P2IsP1", {0, 0, 0, 0, 10, 5, 0, 5}, 10, {0, 0, 10, 5, 0, 5}},
        Solid4Case{"P3IsP1", {0, 0, 10, 0, 0, 0, 10, 5}, 0, {}},
        Solid4Case{"P4IsP1", {0, 0, 10, 0, 10, 5, 0, 0}, 10, {0, 0, 10, 0, 10, 5}},
        Solid4Case{"P3IsP2", {0, 0, 10, 0, 10, 0, 0, 5}, 10, {0, 0, 10, 0, 0, 5}},
        Solid4Case{"P4IsP2", {0, 0, 10, 0, 10, 5, 10, 0}, 0, {}},
        Solid4Case{"P4IsP3", {0, 0, 10, 0, 10, 5, 10, 5}, 10, {0, 0, 10, 0, 10, 5}},
        Solid4Case{"Quadrilateral", {0, 0, 10, 0, 10, 5, 0, 5}, 11, {0, 0, 10, 0, 10, 5, 0, 5}},
        Solid4Case{"TriangleItselfDegenerate", {0, 0, 0, 0, 10, 5, 10, 5}, 0, {}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Adders with an explicit attribute set ---------------------------------------------------

TEST(ExplicitAdders, ReplaceAllSevenFields) {
  // With distinct current attributes in place, every adder given the explicit set stores all seven
  // of its fields. Neither the point colour nor the text-kind colour overrides it.
  TJGdata d;
  SetCurrent(d);
  const TJwwEntAttr at = Attr(11, 12, 13, 14, 15, 16, 8);
  d.A_Line(at, 0, 0, 1, 0);
  d.A_Ten(at, 0, 0);
  d.A_Mark(at, 0, 0, 1, 0, 1);
  d.A_Circle(at, 0, 0, 1);
  d.A_Arc(at, 0, 0, 1, 0, 90, 1, 0);
  d.A_Text(at, 0, 0, 0, 1, 0, u"x");
  d.A_Solid2(at, 0, 0, 1, 1);
  d.A_Solid3(at, 0, 0, 1, 0, 1, 1);
  d.A_SolidC(at, 0, 0, 5, 1, 0, 0, 360, 0);
  d.A_SolidD(at, 0, 0, 5, 1, 0, 0, 360, 0);
  d.A_SolidO(at, 0, 0, 5, 1, 0, 0, 360, 2);
  d.A_SolidG(at, 0, 0, 5, 1, 0, 0, 360, 2);
  ASSERT_EQ(d.EntN, 12);
  ExpectAttr(d.EntLine[0].att, at);
  ExpectAttr(d.EntPnt[0].att, at);  // the colour stands in for the point colour
  ExpectAttr(d.EntMark[0].att, at);
  ExpectAttr(d.EntCirc[0].att, at);
  ExpectAttr(d.EntArc[0].att, at);
  ExpectAttr(d.EntText[0].att, at);  // and for the text-kind colour
  ExpectAttr(d.EntSld2[0].att, at);
  ExpectAttr(d.EntSld3[0].att, at);
  ExpectAttr(d.EntSldC[0].att, at);
  ExpectAttr(d.EntSldE[0].att, at);
  ExpectAttr(d.EntSldO[0].att, at);
  ExpectAttr(d.EntSldG[0].att, at);
  EXPECT_EQ(d.EntSld2[0].Color, 12345);  // the RGB value is not part of the set
}

// A dropped entity leaves the index count and the earlier entities untouched, even when it comes
// with an explicit set.
TEST(ExplicitAdders, DegenerateChangesNothing) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  const TJwwEntAttr at = Attr(11, 12, 13, 14, 15, 16, 8);
  d.A_Line(at, 0, 0, 0, 0);
  EXPECT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntLine[0].att.LGrp, 0);  // the earlier line is not touched
  d.A_Circle(at, 0, 0, 0);
  d.A_Text(at, 0, 0, 0, 1, 0, u" ");
  EXPECT_EQ(d.EntN, 1);
}

// A numbered text kind keeps its own colour under an explicit set. Mojisyu[3].col 6 replaces the
// set's 4 in the dimension text, and every other field comes from the set.
TEST(ExplicitAdders, DimensionTextKeepsNumberedKindColour) {
  TJGdata d;
  d.Mojisyu[3].col = 6;
  d.A_Mjs(3, 0, 0, 0, 0, 0);
  const TJwwEntAttr at = Attr(1, 2, 3, 4, 5, 6, 16);
  d.A_Dim(at, 0, 0, 10, 0, 0, 1, 1, 0, u"x");
  ASSERT_EQ(d.EntDimN, 1);
  const TJwwEntDim& e = d.EntDim[0];
  ExpectAttr(e.att, at);
  ExpectAttr(e.lin.att, at);
  ExpectAttr(e.txt.att, Attr(1, 2, 3, 6, 5, 6, 16));
}

// With the free kind, the dimension text takes the set unchanged, including colour 4 rather than
// the free-kind colour 9.
TEST(ExplicitAdders, DimensionTextOfFreeKindTakesExplicitColour) {
  TJGdata d;
  d.A_Mjs(0, 2, 2, 0, 9, 0);
  const TJwwEntAttr at = Attr(1, 2, 3, 4, 5, 6, 16);
  d.A_Dim(at, 0, 0, 10, 0, 0, 1, 1, 0, u"x");
  ASSERT_EQ(d.EntDimN, 1);
  ExpectAttr(d.EntDim[0].txt.att, at);
}

// A quadrilateral with P4 = P3 is stored as a triangle in EntSld3 after the earlier triangle,
// carrying the explicit set, and EntSld4 stays empty.
TEST(ExplicitAdders, Solid4TriangleTakesTheSet) {
  TJGdata d;
  d.A_Solid3(0, 0, 1, 0, 1, 1);  // an earlier triangle keeps its attributes
  const TJwwEntAttr at = Attr(1, 2, 3, 4, 5, 6, 4);
  d.A_Solid4(at, 0, 0, 10, 0, 10, 5, 10, 5);
  ASSERT_EQ(d.EntSld3N, 2);
  EXPECT_EQ(d.EntSld4N, 0);
  EXPECT_EQ(d.EntSld3[0].att.LGrp, 0);
  ExpectAttr(d.EntSld3[1].att, at);
}

// CopyEntAttr writes every field of the source into the target.
TEST(CopyEntAttr, CopiesAllSeven) {
  TJGdata d;
  TJwwEntAttr a;
  d.CopyEntAttr(a, Attr(1, 2, 3, 4, 5, 6, 7));
  ExpectAttr(a, Attr(1, 2, 3, 4, 5, 6, 7));
}

// 1000 lines fill the first block exactly. The 1001st line makes both EntLine and EntNo 2000 long,
// while EntLineN grows by one and the new index entry points at slot 1000.
TEST(Growth, EntityArraysGrowInBlocksOf1000) {
  TJGdata d;
  for (int k = 0; k < 1000; ++k) d.A_Line(0, 0, k + 1, 0);
  EXPECT_EQ(d.EntLine.size(), 1000u);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  d.A_Line(0, 0, -1, 0);
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntNo[1000].no, 1000);
  EXPECT_EQ(d.EntLine[1000].x2, -1.0);
}

}  // namespace
