// Attribute commands: the line each one writes, and when it stays silent. Every case starts on a
// fresh object right after S_Init with a width line seen (WidF), unless it says otherwise.
#include <gtest/gtest.h>

#include "tests/commands/command_test_util.h"
#include "tests/exchange/inspector.h"

namespace {

using commands_test::CommandCase;
using commands_test::Lines;
using commands_test::WritingObject;
using I = TJGdataInspector;

class AttributeCommands : public testing::TestWithParam<CommandCase> {};

// Runs one case on its own object and compares every line it wrote, in order, with the expected
// list; an empty list means the case must write nothing at all.
TEST_P(AttributeCommands, WritesExactly) {
  auto d = WritingObject();
  GetParam().act(*d);
  EXPECT_EQ(Lines(*d), GetParam().lines);
}

// Each attribute is written only when its value differs from the last one written, or when a flag
// forces it. Right after S_Init every flag is set, so the first command of each kind is written
// even when it repeats the initial value (colour 1, group 0 and so on), and repeats after that are
// silent.
const CommandCase kSuppression[] = {
    {"ColourForcedAfterInitThenSilent",
     [](TJGdata& d) {
       d.S_Col(1, 0);
       d.S_Col(1, 0);
     },
     {"lc1"}},
    {"GroupAndLayerRepeatedAreSilent",
     [](TJGdata& d) {
       d.S_LGrp(3);
       d.S_Lay(5);
       d.S_LGrp(3);
       d.S_Lay(5);
     },
     {"lg3", "ly5"}},
    {"NewGroupForcesSameLayer",
     [](TJGdata& d) {
       d.S_LGrp(3);
       d.S_Lay(5);
       d.S_LGrp(4);
       d.S_Lay(5);
     },
     {"lg3", "ly5", "lg4", "ly5"}},
    {"LayerAloneNeedsNoGroup",
     [](TJGdata& d) {
       d.S_Lay(2);
       d.S_Lay(2);
       d.S_Lay(3);
     },
     {"ly2", "ly3"}},
    {"LineTypeWidthPointColourCcEachOnce",
     [](TJGdata& d) {
       for (int k = 0; k < 2; ++k) {
         d.S_Ltp(2, 0);
         d.S_Wid(4);
         d.S_PCol(3, 0);
         d.S_Mbs(1);
       }
     },
     {"lt2", "lw4", "pn3", "cc1"}},
    {"InitValuesStillWrittenOnce",
     [](TJGdata& d) {
       d.S_LGrp(0);
       d.S_Lay(0);
       d.S_Col(1, 0);
       d.S_Ltp(1, 0);
       d.S_Wid(0);
       d.S_Mbs(0);
       d.S_PCol(1, 0);
       d.S_LGrp(0);
       d.S_Lay(0);
       d.S_Col(1, 0);
       d.S_Ltp(1, 0);
       d.S_Wid(0);
       d.S_Mbs(0);
       d.S_PCol(1, 0);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "cc0", "pn1"}},
};
INSTANTIATE_TEST_SUITE_P(Suppression, AttributeCommands, testing::ValuesIn(kSuppression),
                         [](const auto& i) { return std::string(i.param.name); });

// Group and layer numbers are written in uppercase hexadecimal without leading zeros. Negative
// numbers appear as their 32-bit two's complement: -1 gives FFFFFFFF, -2 gives FFFFFFFE, INT32_MIN
// gives 80000000.
const CommandCase kHexadecimal[] = {
    {"Group10", [](TJGdata& d) { d.S_LGrp(10); }, {"lgA"}},
    {"Group15", [](TJGdata& d) { d.S_LGrp(15); }, {"lgF"}},
    {"Group16", [](TJGdata& d) { d.S_LGrp(16); }, {"lg10"}},
    {"Group255", [](TJGdata& d) { d.S_LGrp(255); }, {"lgFF"}},
    {"GroupMinus1", [](TJGdata& d) { d.S_LGrp(-1); }, {"lgFFFFFFFF"}},
    {"Layer15", [](TJGdata& d) { d.S_Lay(15); }, {"lyF"}},
    {"Layer9", [](TJGdata& d) { d.S_Lay(9); }, {"ly9"}},
    {"LayerMinus2", [](TJGdata& d) { d.S_Lay(-2); }, {"lyFFFFFFFE"}},
    {"LayerLowestInt", [](TJGdata& d) { d.S_Lay(INT32_MIN); }, {"ly80000000"}},
};
INSTANTIATE_TEST_SUITE_P(Hexadecimal, AttributeCommands, testing::ValuesIn(kHexadecimal),
                         [](const auto& i) { return std::string(i.param.name); });

// CurCol 5 and CurLtp 4 make "the host's current" visible.
void HostCurrent(TJGdata& d) {
  d.CurCol = 5;
  d.CurLtp = 4;
}

// In mode 1, colour 0 or below becomes CurCol, 1 to 9 stay, and 10 or more gain 91 with no upper
// bound: 10 gives 101, 12 gives 103, 500 gives 591. Line types in mode 1: 0 becomes CurLtp, 10 to
// 18 gain 1, 19 or more gain 12 (19 gives 31, 40 gives 52). Modes 0 and 2 write the value
// unchanged.
const CommandCase kModeOne[] = {
    {"Colour0IsCurrent",
     [](TJGdata& d) {
       HostCurrent(d);
       d.S_Col(0, 1);
     },
     {"lc5"}},
    {"ColourNegativeIsCurrent",
     [](TJGdata& d) {
       HostCurrent(d);
       d.S_Col(-3, 1);
     },
     {"lc5"}},
    {"Colour1", [](TJGdata& d) { d.S_Col(1, 1); }, {"lc1"}},
    {"Colour9", [](TJGdata& d) { d.S_Col(9, 1); }, {"lc9"}},
    {"Colour10", [](TJGdata& d) { d.S_Col(10, 1); }, {"lc101"}},
    {"Colour12", [](TJGdata& d) { d.S_Col(12, 1); }, {"lc103"}},
    {"Colour25", [](TJGdata& d) { d.S_Col(25, 1); }, {"lc116"}},
    {"Colour500NoUpperBound", [](TJGdata& d) { d.S_Col(500, 1); }, {"lc591"}},
    {"ColourMode2Unchanged", [](TJGdata& d) { d.S_Col(12, 2); }, {"lc12"}},
    {"ColourMode0Unchanged", [](TJGdata& d) { d.S_Col(0, 0); }, {"lc0"}},
    {"LineType0IsCurrent",
     [](TJGdata& d) {
       HostCurrent(d);
       d.S_Ltp(0, 1);
     },
     {"lt4"}},
    {"LineType9", [](TJGdata& d) { d.S_Ltp(9, 1); }, {"lt9"}},
    {"LineType10", [](TJGdata& d) { d.S_Ltp(10, 1); }, {"lt11"}},
    {"LineType18", [](TJGdata& d) { d.S_Ltp(18, 1); }, {"lt19"}},
    {"LineType19", [](TJGdata& d) { d.S_Ltp(19, 1); }, {"lt31"}},
    {"LineType40", [](TJGdata& d) { d.S_Ltp(40, 1); }, {"lt52"}},
    {"LineTypeMode2Unchanged", [](TJGdata& d) { d.S_Ltp(19, 2); }, {"lt19"}},
    {"PointColour0IsLineColour",
     [](TJGdata& d) {
       HostCurrent(d);
       // With HostCurrent, point colour 0 in mode 1 takes CurCol, 5, and is written as pn5.
       d.S_PCol(0, 1);
     },
     {"pn5"}},
    {"PointColour10", [](TJGdata& d) { d.S_PCol(10, 1); }, {"pn101"}},
    {"PointColourMode0", [](TJGdata& d) { d.S_PCol(3, 0); }, {"pn3"}},
    {"ConvertedValueIsComparedColour",
     [](TJGdata& d) {
       d.S_Col(10, 1);
       // The stored value is the converted one, so colour 101 in mode 0 equals the 101 already
       // written and stays silent.
       d.S_Col(101, 0);  // the same colour after conversion
     },
     {"lc101"}},
};
INSTANTIATE_TEST_SUITE_P(ModeOne, AttributeCommands, testing::ValuesIn(kModeOne),
                         [](const auto& i) { return std::string(i.param.name); });

// Width -1 takes CurWid; any result outside 0 to 30000 becomes 0, including an out-of-range
// CurWid. The clamped value is what is compared, so 0 followed by 30001 writes one line.
const CommandCase kWidth[] = {
    {"Minus1IsCurrent",
     [](TJGdata& d) {
       d.CurWid = 7;
       d.S_Wid(-1);
     },
     {"lw7"}},
    {"Upper30000Kept", [](TJGdata& d) { d.S_Wid(30000); }, {"lw30000"}},
    {"Above30000IsZero", [](TJGdata& d) { d.S_Wid(30001); }, {"lw0"}},
    {"Minus2IsZero", [](TJGdata& d) { d.S_Wid(-2); }, {"lw0"}},
    {"CurrentOutOfRangeIsZero",
     [](TJGdata& d) {
       d.CurWid = 40000;
       d.S_Wid(-1);
     },
     {"lw0"}},
    {"ClampedValueSuppressesZero",
     [](TJGdata& d) {
       d.S_Wid(0);
       d.S_Wid(30001);
     },
     {"lw0"}},
    {"WithoutWidthLineNothingAtAll",
     [](TJGdata& d) {
       // Without a width line seen, S_Wid writes nothing for any value.
       d.WidF = false;
       for (const int32_t w : {-1, 0, 3, 30001}) d.S_Wid(w);
     },
     {}},
    {"WithoutWidthLineStateUntouched",
     [](TJGdata& d) {
       d.WidF = false;
       // This call changes neither the stored width nor the forcing flag, so after WidF comes back
       // the first S_Wid(0) is still forced and the second one is silent.
       d.S_Wid(5);
       d.WidF = true;
       d.S_Wid(0);  // still forced, and the last value is still 0
       d.S_Wid(0);
     },
     {"lw0"}},
};
INSTANTIATE_TEST_SUITE_P(Width, AttributeCommands, testing::ValuesIn(kWidth),
                         [](const auto& i) { return std::string(i.param.name); });

// S_Mjs takes kind, width, height, spacing, colour and colour mode. A numbered kind writes only
// its number; kind 0 adds the four values, with reals written without a trailing ".0" (2.0 gives
// 2). For kind 0, any one of the four values changing writes a new line.
const CommandCase kTextKind[] = {
    {"Kind3", [](TJGdata& d) { d.S_Mjs(3, 0, 0, 0, 0, 0); }, {"cn3"}},
    {"FreeKind", [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0.0, 1, 0); }, {"cn0 2.5 2.5 0 1"}},
    {"FreeKindRepeatedThenWidthChanged",
     [](TJGdata& d) {
       d.S_Mjs(0, 2.0, 2.0, 0.0, 1, 0);
       d.S_Mjs(0, 2.0, 2.0, 0.0, 1, 0);
       d.S_Mjs(0, 2.5, 2.0, 0.0, 1, 0);
     },
     {"cn0 2 2 0 1", "cn0 2.5 2 0 1"}},
    {"FreeKindEachValueCounts",
     [](TJGdata& d) {
       d.S_Mjs(0, 2.0, 2.0, 0.0, 1, 0);
       d.S_Mjs(0, 2.0, 3.0, 0.0, 1, 0);
       d.S_Mjs(0, 2.0, 3.0, 0.5, 1, 0);
       d.S_Mjs(0, 2.0, 3.0, 0.5, 6, 0);
     },
     {"cn0 2 2 0 1", "cn0 2 3 0 1", "cn0 2 3 0.5 1", "cn0 2 3 0.5 6"}},
    {"NumberedKindIgnoresSizes",
     [](TJGdata& d) {
       d.S_Mjs(3, 1.0, 1.0, 0.0, 1, 0);
       d.S_Mjs(3, 9.0, 9.0, 9.0, 9, 0);
     },
     {"cn3"}},
    {"NumberedKindKeepsFreeSizes",
     [](TJGdata& d) {
       // A numbered kind does not overwrite the stored free-kind sizes, yet returning to kind 0 is
       // written because the kind itself changed.
       d.S_Mjs(0, 2.5, 2.0, 0.0, 1, 0);
       d.S_Mjs(3, 9.0, 9.0, 9.0, 9, 0);
       d.S_Mjs(0, 2.5, 2.0, 0.0, 1, 0);  // new kind, so written though the sizes are kept
     },
     {"cn0 2.5 2 0 1", "cn3", "cn0 2.5 2 0 1"}},
    {"Kind11IsCurrentKind",
     [](TJGdata& d) {
       // Kind 11 takes the host's current kind CurMjs; a negative kind takes the current free kind
       // with CurMjsW, CurMjsH, CurMjsD and CurMjsC in place of the arguments.
       d.CurMjs = 3;
       d.S_Mjs(11, 0, 0, 0, 0, 0);
     },
     {"cn3"}},
    {"NegativeKindIsCurrentFreeKindWithItsSizes",
     [](TJGdata& d) {
       d.CurMjs = 0;
       d.CurMjsW = 1.5;
       d.CurMjsH = 2.5;
       d.CurMjsD = 0.25;
       d.CurMjsC = 4;
       d.S_Mjs(-1, 9.0, 9.0, 9.0, 12, 1);  // the current colour is not converted
     },
     {"cn0 1.5 2.5 0.25 4"}},
    {"Kind10Kept", [](TJGdata& d) { d.S_Mjs(10, 0, 0, 0, 0, 0); }, {"cn10"}},
    {"ColourConvertedInMode1", [](TJGdata& d) { d.S_Mjs(0, 2, 2, 0, 10, 1); }, {"cn0 2 2 0 101"}},
    {"InitFreeSizesWrittenOnceForced",
     [](TJGdata& d) {
       // Kind 1 with zero sizes matches the initial state, so only the forced first call writes a
       // line.
       d.S_Mjs(1, 0, 0, 0, 0, 0);
       d.S_Mjs(1, 0, 0, 0, 0, 0);
     },
     {"cn1"}},
};
INSTANTIATE_TEST_SUITE_P(TextKind, AttributeCommands, testing::ValuesIn(kTextKind),
                         [](const auto& i) { return std::string(i.param.name); });

// The cc value keeps 0 to 8; 9 and -1 become 0. A font name that is empty or "<>" takes CurFont
// before comparison, and each CR or LF becomes a blank, so "A\r\nB" gives "A  B". Names compare
// case-sensitively.
const CommandCase kCcAndFont[] = {
    {"Cc9IsZero", [](TJGdata& d) { d.S_Mbs(9); }, {"cc0"}},
    {"CcMinus1IsZero", [](TJGdata& d) { d.S_Mbs(-1); }, {"cc0"}},
    {"Cc8Kept", [](TJGdata& d) { d.S_Mbs(8); }, {"cc8"}},
    {"FontEmptyIsCurrent",
     [](TJGdata& d) {
       d.CurFont = u"<Font A>";
       d.S_Font(u"");
     },
     {"cn\"$<Font A>"}},
    {"FontAnglesIsCurrentAndCompared",
     [](TJGdata& d) {
       d.CurFont = u"<Font A>";
       d.S_Font(u"<Font A>");
       d.S_Font(u"<>");
     },
     {"cn\"$<Font A>"}},
    {"FontDefaultNameForcedOnce",
     [](TJGdata& d) {
       d.S_Font(u"<ＭＳ ゴシック>");
       d.S_Font(u"<ＭＳ ゴシック>");
     },
     {"cn\"$<ＭＳ ゴシック>"}},
    {"FontEmptyCurrentGivesBareLine", [](TJGdata& d) { d.S_Font(u""); }, {"cn\"$"}},
    {"FontLineBreaksBecomeBlanks", [](TJGdata& d) { d.S_Font(u"A\r\nB"); }, {"cn\"$A  B"}},
    {"FontCaseMatters",
     [](TJGdata& d) {
       d.S_Font(u"<a b>");
       d.S_Font(u"<A b>");
     },
     {"cn\"$<a b>", "cn\"$<A b>"}},
};
INSTANTIATE_TEST_SUITE_P(CcAndFont, AttributeCommands, testing::ValuesIn(kCcAndFont),
                         [](const auto& i) { return std::string(i.param.name); });

// S_SCol keeps 0 to 16777215 and maps anything else to 0, writing "lc10" followed by the value.
// S_SColRGB maps each component outside 0 to 255 to 0 and combines them as r + 256 g + 65536 b:
// (1, 2, 3) gives 1 + 512 + 196608 = 197121.
const CommandCase kRgbColour[] = {
    {"NegativeIsZero", [](TJGdata& d) { d.S_SCol(-5); }, {"lc10 0"}},
    {"AboveFFFFFFIsZero", [](TJGdata& d) { d.S_SCol(16777216); }, {"lc10 0"}},
    {"FFFFFFKept", [](TJGdata& d) { d.S_SCol(16777215); }, {"lc10 16777215"}},
    {"RepeatedOnce",
     [](TJGdata& d) {
       d.S_SCol(255);
       d.S_SCol(255);
     },
     {"lc10 255"}},
    {"OtherValueAgain",
     [](TJGdata& d) {
       d.S_SCol(255);
       d.S_SCol(256);
     },
     {"lc10 255", "lc10 256"}},
    {"OtherColourBetween",
     [](TJGdata& d) {
       // Writing another line colour in between means the next RGB line is written again, even for
       // the same value.
       d.S_SCol(255);
       d.S_Col(2, 0);
       d.S_SCol(255);
     },
     {"lc10 255", "lc2", "lc10 255"}},
    {"Colour10AfterRgbIsSilent",
     [](TJGdata& d) {
       d.S_SCol(255);
       // After an RGB command the recorded colour is already 10, so plain colour 10 is silent.
       d.S_Col(10, 0);
     },
     {"lc10 255"}},
    {"RgbComponentOutOfRangeIsZero", [](TJGdata& d) { d.S_SColRGB(256, 0, 0); }, {"lc10 0"}},
    {"RgbNegativeComponentIsZero", [](TJGdata& d) { d.S_SColRGB(-1, 255, 0); }, {"lc10 65280"}},
    {"RgbBlue", [](TJGdata& d) { d.S_SColRGB(0, 0, 255); }, {"lc10 16711680"}},
    {"RgbMixed", [](TJGdata& d) { d.S_SColRGB(1, 2, 3); }, {"lc10 197121"}},
    {"RgbBetweenColours",
     [](TJGdata& d) {
       d.S_Col(2, 0);
       d.S_SColRGB(255, 0, 0);
       d.S_Col(2, 0);
     },
     {"lc2", "lc10 255", "lc2"}},
    {"RgbSameAsRgbHelper",
     [](TJGdata& d) {
       d.S_SColRGB(0, 0, 255);
       d.S_SCol(16711680);
     },
     {"lc10 16711680"}},
};
INSTANTIATE_TEST_SUITE_P(RgbColour, AttributeCommands, testing::ValuesIn(kRgbColour),
                         [](const auto& i) { return std::string(i.param.name); });

// S_Attr with one integer reads its low five bits: 1 gives z1, 2 gives z2, 4 gives z3, 8 gives z4
// and 16 gives z5. z5 suppresses z4, so 24 writes only z5, and 32 writes nothing. The
// five-argument forms count any non-zero or true argument, with the same rule for z5 and z4. None
// of these commands keeps state, so repeats are written again.
const CommandCase kStateless[] = {
    {"Attr8", [](TJGdata& d) { d.S_Attr(8); }, {"z4"}},
    {"Attr24OnlyZ5", [](TJGdata& d) { d.S_Attr(24); }, {"z5"}},
    {"Attr31", [](TJGdata& d) { d.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},
    {"Attr5", [](TJGdata& d) { d.S_Attr(5); }, {"z1", "z3"}},
    {"Attr0And32Nothing",
     [](TJGdata& d) {
       d.S_Attr(0);
       d.S_Attr(32);
     },
     {}},
    {"Attr33OnlyBit1", [](TJGdata& d) { d.S_Attr(33); }, {"z1"}},
    {"AttrKeepsNoState",
     [](TJGdata& d) {
       d.S_Attr(1);
       d.S_Attr(1);
     },
     {"z1", "z1"}},
    {"AttrBooleans",
     [](TJGdata& d) { d.S_Attr(true, false, true, true, false); },
     {"z1", "z3", "z4"}},
    {"AttrBooleansZ5WinsOverZ4",
     [](TJGdata& d) { d.S_Attr(false, false, false, true, true); },
     {"z5"}},
    {"AttrIntegersNonZeroCounts", [](TJGdata& d) { d.S_Attr(0, 2, 0, -1, 0); }, {"z2", "z4"}},
    {"AttrIntegersZ5WinsOverZ4", [](TJGdata& d) { d.S_Attr(7, 0, 0, 1, 1); }, {"z1", "z5"}},
    {"Comment", [](TJGdata& d) { d.S_Comment(u"abc"); }, {"h#abc"}},
    {"CommentEmpty", [](TJGdata& d) { d.S_Comment(u""); }, {"h#"}},
    {"CommentLineBreaksBecomeBlanks", [](TJGdata& d) { d.S_Comment(u"x\ny\r"); }, {"h#x y "}},
    {"CommentRepeated",
     [](TJGdata& d) {
       d.S_Comment(u" x ");
       d.S_Comment(u" x ");
     },
     {"h# x ", "h# x "}},
    {"Area",
     [](TJGdata& d) {
       // AreaX1 and AreaY1 are left at 0, and the line lists X1, Y1, X2, Y2 in that order.
       d.AreaX2 = 420;
       d.AreaY2 = 297;
       d.S_Area();
     },
     {"hn 0 0 420 297"}},
    {"AreaRealForms",
     [](TJGdata& d) {
       // Very small and very large reals are written in E notation: 0.00001 gives 1E-5 and 1e15
       // gives 1E15.
       d.AreaX1 = 1.5;
       d.AreaY1 = -2.25;
       d.AreaX2 = 0.00001;
       d.AreaY2 = 1e15;
       d.S_Area();
       d.S_Area();
     },
     {"hn 1.5 -2.25 1E-5 1E15", "hn 1.5 -2.25 1E-5 1E15"}},
};
INSTANTIATE_TEST_SUITE_P(Stateless, AttributeCommands, testing::ValuesIn(kStateless),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- State left behind -----------------------------------------------------------------------

TEST(AttributeState, RgbColourRecordsColour10AndItsValue) {
  // An RGB command records colour 10 with its value in SlCol and clears both forcing flags, which
  // is what lets the repeats in the RGB cases stay silent.
  auto d = WritingObject();
  d->S_SCol(255);
  EXPECT_EQ(I::w_Col(*d), 10);
  EXPECT_EQ(I::w_SlCol(*d), 255);
  EXPECT_FALSE(I::w_FlgCol(*d));
  EXPECT_FALSE(I::w_FlgSCol(*d));
}

// "lc10" alone tells the host no RGB value, so the first RGB command after it is written even
// when it repeats the value recorded at the start; otherwise a solid would take whatever RGB
// value the host happened to hold for colour 10.
TEST(AttributeState, Colour10AloneLeavesRgbValueUnknown) {
  auto d = WritingObject();
  // Plain colour 10 sets FlgSCol, so the first S_SCol(0) is written although it matches the stored
  // value; the second S_SCol(0) and the closing S_Col(10, 0) are silent.
  d->S_Col(10, 0);
  EXPECT_TRUE(I::w_FlgSCol(*d));
  d->S_SCol(0);
  d->S_SCol(0);
  d->S_Col(10, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lc10", "lc10 0"}));
}

TEST(AttributeState, SilentCommandChangesNothing) {
  auto d = WritingObject();
  d->S_LGrp(3);
  d->S_Lay(4);
  const bool flagLay = I::w_FlgLay(*d);
  // The lines lg3 and ly4 were written, so t_MemN is expected to stay at 2 once the silent repeats
  // are done.
  d->S_LGrp(3);  // silent: must not force the layer again
  EXPECT_EQ(I::w_FlgLay(*d), flagLay);
  d->S_Lay(4);
  EXPECT_EQ(d->t_MemN, 2);
}

// A new group sets only the layer flag; the colour flag stays clear after lc2 has been written.
TEST(AttributeState, GroupDoesNotForceAnythingButTheLayer) {
  auto d = WritingObject();
  d->S_Col(2, 0);
  d->S_LGrp(1);
  EXPECT_FALSE(I::w_FlgCol(*d));
  EXPECT_TRUE(I::w_FlgLay(*d));
}

// The name recorded is CurFont after "<>" has been replaced, not the argument.
TEST(AttributeState, FontRecordsTheNameUsed) {
  auto d = WritingObject();
  d->CurFont = u"<Host>";
  d->S_Font(u"<>");
  EXPECT_EQ(I::w_Font(*d), u"<Host>");
}

// Kind 7 replaces the stored kind but leaves the width, height, spacing and colour from the
// earlier kind 0.
TEST(AttributeState, FreeKindStoresSizesNumberedKindKeepsThem) {
  auto d = WritingObject();
  d->S_Mjs(0, 4.0, 5.0, 0.5, 3, 0);
  d->S_Mjs(7, 1.0, 1.0, 1.0, 1, 0);
  EXPECT_EQ(I::w_Mjs(*d), 7);
  EXPECT_EQ(I::w_MjsW(*d), 4.0);
  EXPECT_EQ(I::w_MjsH(*d), 5.0);
  EXPECT_EQ(I::w_MjsD(*d), 0.5);
  EXPECT_EQ(I::w_MjsC(*d), 3);
}

// ---- Screen colours --------------------------------------------------------------------------

struct ScreenColour {
  int32_t col;
  int32_t rgb;  // worked out as r + 256 g + 65536 b from the colour table
};

class ScreenColours : public testing::TestWithParam<ScreenColour> {};

// GetColorDisp works on an object that has had no S_Init, and it must write nothing: t_MemN stays
// 0.
TEST_P(ScreenColours, Table) {
  TJGdata d;
  EXPECT_EQ(d.GetColorDisp(GetParam().col), GetParam().rgb);
  EXPECT_EQ(d.t_MemN, 0);
}

// Only colours 1 to 9 and 101 to 116 have entries; 0, 10, 100, 117 and -1 all give 0.
const ScreenColour kScreenColours[] = {
    {1, 12632064},
    {2, 0},
    {3, 49152},
    {4, 49344},
    {5, 12583104},
    {6, 16711680},
    {7, 8421376},
    {8, 8388863},
    {9, 16744703},
    {101, 0},
    {102, 255},
    {103, 65280},
    {104, 16711680},
    {105, 65535},
    {106, 16711935},
    {107, 16776960},
    {108, 0},
    {109, 8388800},
    {110, 4227264},
    {111, 33023},
    {112, 8437888},
    {113, 16744448},
    {114, 16728192},
    {115, 12632256},
    {116, 8421504},
    // not in the table
    {0, 0},
    {10, 0},
    {100, 0},
    {117, 0},
    {-1, 0},
};
INSTANTIATE_TEST_SUITE_P(AllNumbers, ScreenColours, testing::ValuesIn(kScreenColours));

}  // namespace
