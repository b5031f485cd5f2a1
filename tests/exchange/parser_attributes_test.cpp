// The parser's attribute lines: layer groups and layers with their states and names, colour,
// line type, width, text kind, font, "cc" code, attribute bits, point colour, and the capture of
// the first value of each kind as the host's current value.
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

TEST(ExchangeAttributes, LayerNameGoesUnderTheLatestGroupAndLayer) {
  TJGdata d;
  // LayName is indexed as group times sixteen plus layer, so the name given after "lg3" and "ly2"
  // lands at 3*16+2 = 50, and its two blanks become one.
  Parse(d, {u"lg3 1", u"ly2", u"lyn\u58C1  \u82AF"});
  EXPECT_EQ(d.LGrpStat[3], 1);
  EXPECT_EQ(d.LayName[50], u"\u58C1 \u82AF");  // one blank between the words
  EXPECT_EQ(d.CurLGrp, 3);
  EXPECT_EQ(d.CurLay, 2);
  // A later "lg" line moves only the working group that the inspector reads; CurLGrp keeps the 3
  // taken from the first one.
  Parse(d, {u"lg5"});
  EXPECT_EQ(I::w_LGrp(d), 5);
  EXPECT_EQ(d.CurLGrp, 3);  // only the first line of its kind is captured
}

// One group or layer line and the number the parser should read from it.
struct HexDigitCase {
  std::u16string line;
  int32_t group;
};

TEST(ExchangeAttributes, GroupAndLayerAreOneHexadecimalDigit) {
  // Only the first character after the keyword is read, so "lg12" gives 1. A character that is not
  // a half-width hexadecimal digit, or no character at all, gives 0.
  const std::vector<HexDigitCase> cases = {
      {u"lg0", 0}, {u"lg9", 9}, {u"lgA", 10}, {u"lga", 10}, {u"lgF", 15},     {u"lgf", 15},
      {u"lgG", 0}, {u"lg", 0},  {u"lg-1", 0}, {u"lg12", 1}, {u"lg\uFF13", 0},  // a full-width digit
                                                                               // is no digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    EXPECT_EQ(I::w_LGrp(d), c.group);
    EXPECT_EQ(d.CurLGrp, c.group);
    // Changing the second character from 'g' to 'y' turns each group line into the same layer
    // line, for example "lgA" into "lyA", so one table covers both keywords.
    std::u16string layer = c.line;
    layer[1] = u'y';
    Parse(d, {layer});
    EXPECT_EQ(I::w_Lay(d), c.group);
    EXPECT_EQ(d.CurLay, c.group);
  }
}

// A layer state goes under the group in force when it is read. "lyF 9" comes after "lg2", so it
// lands at LayStat[2*16+15] = 47. "ly1 4 5" comes after "lgA" and lands at 161, and only its first
// value is stored.
TEST(ExchangeAttributes, StatesGoUnderTheGroupAndLayer) {
  TJGdata d;
  Parse(d, {u"lgf 7", u"lg2 -1", u"lyF 9", u"ly0", u"lgA", u"ly1 4 5"});
  EXPECT_EQ(d.LGrpStat[15], 7);
  EXPECT_EQ(d.LGrpStat[2], -1);
  EXPECT_EQ(d.LGrpStat[10], 0);  // no state field: the state stays
  EXPECT_EQ(d.LayStat[2 * 16 + 15], 9);
  EXPECT_EQ(d.LayStat[2 * 16 + 0], 0);
  EXPECT_EQ(d.LayStat[10 * 16 + 1], 4);
  EXPECT_EQ(d.CurLGrp, 15);
  EXPECT_EQ(d.CurLay, 15);
}

// A name line and the name it should store for both a group and a layer.
struct NameCase {
  std::u16string line;
  std::u16string name;
};

TEST(ExchangeAttributes, NamesJoinTheirFieldsWithSingleBlanks) {
  // The text after "lgn" is split into fields and joined again with single blanks. A leading blank
  // makes an empty first field, so the result starts with a blank, and "lgn" alone stores the
  // empty name.
  const std::vector<NameCase> cases = {
      {u"lgnName", u"Name"},
      {u"lgnA  B\tC", u"A B C"},
      {u"lgnA B ", u"A B "},  // the empty last field still brings its blank
      {u"lgn", u""},
      {u"lgn Lead", u" Lead"},
      {u"lgn\"A  B", u"A  B"},  // quoted: kept as written
      {u"lgn\u8EAF\u4F53  \u30B0\u30EB\u30FC\u30D7", u"\u8EAF\u4F53 \u30B0\u30EB\u30FC\u30D7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {u"lg4", c.line});
    EXPECT_EQ(d.LGrpName[4], c.name);
    // The layer name goes under group 4, which was set before, and layer 6, so it lands at 4*16+6
    // = 70.
    std::u16string layerLine = c.line;
    layerLine[1] = u'y';
    Parse(d, {u"ly6", layerLine});
    EXPECT_EQ(d.LayName[4 * 16 + 6], c.name);
  }
}

// "lc10" takes a second value as the packed colour. A bare "lc10" keeps the packed value from
// earlier, and an "lc5" between them does not clear it. Solids store that packed value in Color
// and keep 10 in att.Col.
TEST(ExchangeAttributes, ColourTenCarriesThePackedRgbValue) {
  TJGdata d;
  Parse(d, {u"lc10 16711680"});
  EXPECT_EQ(I::w_Col(d), 10);
  EXPECT_EQ(I::w_SlCol(d), 16711680);
  Parse(d, {u"lc5 255", u"lc10"});
  EXPECT_EQ(I::w_Col(d), 10);
  EXPECT_EQ(I::w_SlCol(d), 16711680);
  Parse(d, {u"sl 0 0 1 1", u"sc 0 0 5 1 0 0 360 0"});
  ASSERT_EQ(d.EntSld2N, 1);
  EXPECT_EQ(d.EntSld2[0].Color, 16711680);
  EXPECT_EQ(d.EntSldC[0].Color, 16711680);
  EXPECT_EQ(d.EntSld2[0].att.Col, 10);
  EXPECT_EQ(d.CurCol, 10);
}

// Each of lc, lt and lw is captured once into its Cur field from its first line, and later lines
// change only the working value. The inspector's Flg values read false once a line of that kind
// has come, and WidF is set by the width line.
TEST(ExchangeAttributes, FirstValueOfEachKindIsTheHostsCurrentValue) {
  TJGdata d;
  Parse(d, {u"lc5", u"lt2", u"lw3", u"lc7", u"lt4", u"lw0"});
  EXPECT_EQ(d.CurCol, 5);
  EXPECT_EQ(d.CurLtp, 2);
  EXPECT_EQ(d.CurWid, 3);
  EXPECT_EQ(I::w_Col(d), 7);
  EXPECT_EQ(I::w_Ltp(d), 4);
  EXPECT_EQ(I::w_Wid(d), 0);
  EXPECT_FALSE(I::w_FlgCol(d));
  EXPECT_FALSE(I::w_FlgLtp(d));
  EXPECT_FALSE(I::w_FlgWid(d));
  EXPECT_TRUE(I::w_FlgLGrp(d));  // no "lg" line came
  EXPECT_TRUE(d.WidF);
}

// WidF is raised by a width line and by nothing else here.
TEST(ExchangeAttributes, WithoutAWidthLineWidthsAreNotFlagged) {
  TJGdata d;
  Parse(d, {u"lc5", u"lt2", u"lg1", u"ly1"});
  EXPECT_FALSE(d.WidF);
}

// "cn$" with an empty name captures nothing. The first non-empty font is captured, and later fonts
// change only the working font. The quote keeps the blank inside the font name.
TEST(ExchangeAttributes, FontFirstNonEmptyIsTheHostsFont) {
  TJGdata d;
  Parse(d, {u"cn$"});
  EXPECT_EQ(d.CurFont, u"");
  EXPECT_EQ(I::w_Font(d), u"");
  Parse(d, {u"cn\"$\uFF2D\uFF33 \u660E\u671D", u"cn\"$Other Font"});
  EXPECT_EQ(d.CurFont, u"\uFF2D\uFF33 \u660E\u671D");
  EXPECT_EQ(I::w_Font(d), u"Other Font");
  EXPECT_EQ(d.CurMjs, 1);  // a font line is no text-kind line
  EXPECT_TRUE(I::w_FlgMjs(d));
}

// "cn0" followed by four values sets the free width, height, spacing and colour. They are captured
// once. "cn5" later changes the kind and leaves the working free sizes as the previous line set
// them.
TEST(ExchangeAttributes, TextKindWithFreeSizes) {
  TJGdata d;
  Parse(d, {u"cn0 2.5 3 0.5 4"});
  EXPECT_EQ(d.CurMjs, 0);
  EXPECT_EQ(d.CurMjsW, 2.5);
  EXPECT_EQ(d.CurMjsH, 3.0);
  EXPECT_EQ(d.CurMjsD, 0.5);
  EXPECT_EQ(d.CurMjsC, 4);
  EXPECT_EQ(I::w_Mjs(d), 0);
  EXPECT_EQ(I::w_MjsW(d), 2.5);
  EXPECT_EQ(I::w_MjsH(d), 3.0);
  EXPECT_EQ(I::w_MjsD(d), 0.5);
  EXPECT_EQ(I::w_MjsC(d), 4);
  Parse(d, {u"cn0 1 1 1 9", u"cn5"});
  EXPECT_EQ(d.CurMjsW, 2.5);  // captured once
  EXPECT_EQ(d.CurMjsC, 4);
  EXPECT_EQ(I::w_MjsW(d), 1.0);
  EXPECT_EQ(I::w_MjsC(d), 9);
  EXPECT_EQ(I::w_Mjs(d), 5);
  EXPECT_EQ(d.CurMjs, 0);
}

// With only three values the free sizes keep their defaults (width 2.0, colour 1), yet kind 0 is
// still captured. Sizes on a kind-3 line are ignored.
TEST(ExchangeAttributes, TextKindSizesNeedFourValuesAndKindZero) {
  TJGdata d;
  Parse(d, {u"cn0 7 7 7", u"cn3 7 7 7 7"});
  EXPECT_EQ(d.CurMjs, 0);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(I::w_MjsW(d), 2.0);
  EXPECT_EQ(I::w_MjsC(d), 1);
  EXPECT_EQ(I::w_Mjs(d), 3);
}

// One "cc" line and the code it should leave.
struct CodeCase {
  std::u16string line;
  int32_t code;
};

// "cc7" comes first in each case, so a result of 0 shows the later line overwrote it. A 9, a
// non-digit or a missing digit gives 0, and "cc12" gives 1 from its first digit.
TEST(ExchangeAttributes, CcCodeIsOneDigitFromZeroToEight) {
  const std::vector<CodeCase> cases = {
      {u"cc0", 0}, {u"cc5", 5}, {u"cc8", 8},  {u"cc9", 0},
      {u"cc", 0},  {u"ccx", 0}, {u"cc12", 1}, {u"cc-1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {u"cc7", c.line});
    EXPECT_EQ(I::w_Mbs(d), c.code);
  }
}

// "zN" sets bit N-1 by OR, so z1, z1, z3 give 1|4 = 5 rather than a sum. z2, z4 and z5 give 2+8+16
// = 26. The next entity takes the bits and clears them, so the second circle gets 0.
TEST(ExchangeAttributes, AttributeBitsAccumulateUntilTheNextEntity) {
  TJGdata d;
  Parse(d, {u"z1", u"z1", u"z3"});
  EXPECT_EQ(I::w_Attr(d), 5);
  Parse(d, {u"ci 0 0 1"});
  EXPECT_EQ(d.EntCirc[0].att.Attr, 5);
  EXPECT_EQ(I::w_Attr(d), 0);
  Parse(d, {u"z2", u"z4", u"z5", u"ci 0 0 1", u"ci 0 0 1"});
  EXPECT_EQ(d.EntCirc[1].att.Attr, 26);
  EXPECT_EQ(d.EntCirc[2].att.Attr, 0);
  Parse(d, {u"z2", u"0 0 1 1"});  // a line clears them too
  EXPECT_EQ(d.EntLine[0].att.Attr, 2);
  EXPECT_EQ(I::w_Attr(d), 0);
}

// A "pn" colour goes only to points and marks ("pt" with two or five values). The circle keeps the
// "lc3" colour.
TEST(ExchangeAttributes, PointColourGoesToPointsAndMarks) {
  TJGdata d;
  Parse(d, {u"lc3", u"pn7", u"pt 5 6", u"pt 7 8 2 45 3", u"ci 0 0 1"});
  EXPECT_EQ(I::w_PtCol(d), 7);
  EXPECT_EQ(d.EntPnt[0].att.Col, 7);
  EXPECT_EQ(d.EntMark[0].att.Col, 7);
  EXPECT_EQ(d.EntCirc[0].att.Col, 3);
}

// A block takes every attribute in force when it is read, including the "hhp" tie number and layer
// "B", which is 11.
TEST(ExchangeAttributes, EntitiesTakeTheAttributesInForce) {
  TJGdata d;
  Parse(d, {u"lg2", u"lyB", u"lc6", u"lt5", u"lw4", u"hhp8", u"z2", u"BL 1 2 name"});
  ASSERT_EQ(d.EntBlkN, 1);
  const TJwwEntAttr& a = d.EntBlk[0].att;
  EXPECT_EQ(a.IPNo, 8);
  EXPECT_EQ(a.LGrp, 2);
  EXPECT_EQ(a.Lay, 11);
  EXPECT_EQ(a.Col, 6);
  EXPECT_EQ(a.Ltp, 5);
  EXPECT_EQ(a.Wid, 4);
  EXPECT_EQ(a.Attr, 2);
}

}  // namespace
