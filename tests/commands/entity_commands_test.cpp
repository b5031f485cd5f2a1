// Entity commands: the exact line of each entity, and the degenerate ones dropped at the
// tolerance 1e-10 ("at most" for radii, flatness and vectors; "below" for point differences).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/commands/command_test_util.h"

namespace {

using commands_test::CommandCase;
using commands_test::Lines;
using commands_test::WritingObject;

// Each row acts on a fresh writing object and lists every line it must leave in the buffer.
class EntityCommands : public testing::TestWithParam<CommandCase> {};

// The whole buffer is compared, so a row with no lines proves that the entity was dropped and that
// no attribute line was written either.
TEST_P(EntityCommands, WritesExactly) {
  auto d = WritingObject();
  GetParam().act(*d);
  EXPECT_EQ(Lines(*d), GetParam().lines);
}

// CASE turns a call on d and any number of expected lines into a CommandCase. With nothing after
// the call, the row expects an empty buffer.
#define CASE(name, call, ...)                                    \
  CommandCase {                                                  \
    name, [](TJGdata& d) { d.call; }, std::vector<std::string> { \
      __VA_ARGS__                                                \
    }                                                            \
  }

// A line is written as bare coordinates, and small values take E notation (1E-7). It is dropped
// only when both coordinate differences are below 1e-10. A difference of exactly 1e-10 in either
// axis keeps the line.
const CommandCase kLines[] = {
    CASE("Plain", S_Line(0, 0, 10, 5), "0 0 10 5"),
    CASE("Reals", S_Line(1.5, -2, 3, 4.25), "1.5 -2 3 4.25"),
    CASE("TinyButLongEnough", S_Line(0, 0, 0.0000001, 0), "0 0 1E-7 0"),
    CASE("HalfToleranceDropped", S_Line(0, 0, 0.00000000005, 0)),
    CASE("ZeroLengthDropped", S_Line(5, 5, 5, 5)),
    CASE("ExactlyToleranceInXKept", S_Line(0, 0, 1e-10, 0), "0 0 1E-10 0"),
    CASE("ExactlyToleranceInYKept", S_Line(0, 0, 0, -1e-10), "0 0 0 -1E-10"),
    CASE("BothJustBelowDropped", S_Line(0, 0, 9.9e-11, -9.9e-11)),
    CASE("OneBelowOneAboveKept", S_Line(0, 0, 9e-11, 2e-10), "0 0 9E-11 2E-10"),
};
INSTANTIATE_TEST_SUITE_P(Line, EntityCommands, testing::ValuesIn(kLines),
                         [](const auto& i) { return std::string(i.param.name); });

// One stored segment is written as a plain line. Two or more are framed by "pl" and "#", with
// zero-length segments left out inside the frame. S_PLine writes the store on every call without
// emptying it; only S_PLineReset empties it.
const CommandCase kPolylines[] = {
    {"NothingStored", [](TJGdata& d) { d.S_PLine(); }, {}},
    {"OneSegmentIsAPlainLine",
     [](TJGdata& d) {
       d.S_PLineSet(0, 0, 10, 0);
       d.S_PLine();
     },
     {"0 0 10 0"}},
    {"ZeroMiddleSegmentDroppedInsideBlock",
     [](TJGdata& d) {
       d.S_PLineSet(0, 0, 10, 0);
       d.S_PLineSet(10, 0, 10, 0);
       d.S_PLineSet(10, 0, 10, 5);
       d.S_PLine();
     },
     {"pl", "0 0 10 0", "10 0 10 5", "#"}},
    {"WrittenEachCall",
     [](TJGdata& d) {
       d.S_PLineSet(0, 0, 1, 0);
       d.S_PLineSet(1, 0, 1, 1);
       d.S_PLine();
       d.S_PLine();
     },
     {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
    {"ResetEmpties",
     [](TJGdata& d) {
       d.S_PLineSet(0, 0, 1, 0);
       d.S_PLineReset();
       d.S_PLine();
       d.S_PLineSet(2, 2, 3, 3);
       d.S_PLine();
     },
     {"2 2 3 3"}},
    {"KeywordsWhateverIsStored",
     [](TJGdata& d) {
       d.S_PLineStart();
       d.S_PLineEnd();
     },
     {"pl", "#"}},
    {"OnlyZeroSegmentsStillFramed",
     [](TJGdata& d) {
       d.S_PLineSet(1, 1, 1, 1);
       d.S_PLineSet(2, 2, 2, 2);
       d.S_PLine();
     },
     {"pl", "#"}},
};
INSTANTIATE_TEST_SUITE_P(Polyline, EntityCommands, testing::ValuesIn(kPolylines),
                         [](const auto& i) { return std::string(i.param.name); });

// S_PLineSet grows the store by one entry per segment rather than by blocks, and S_PLine leaves
// both the count and the contents in place.
TEST(Polyline, StoreGrowsByOneAndIsKeptAfterWriting) {
  auto d = WritingObject();
  d->S_PLineSet(0, 0, 1, 0);
  d->S_PLineSet(1, 0, 2, 0);
  d->S_PLine();
  EXPECT_EQ(d->t_PLineN, 2);
  EXPECT_EQ(d->t_PLine.size(), 2u);
  EXPECT_EQ(d->t_PLine[1].x2, 2.0);
}

// A point writes "pt x y", and a mark adds scale, angle and code. Codes outside -7 .. 11, such as
// 12 and -8, become -3. A scale whose size is at most 1e-10 becomes 1, while larger negative
// scales are kept.
const CommandCase kPointsAndMarks[] = {
    CASE("Point", S_Ten(10, 5), "pt 10 5"),
    CASE("PointAnywhere", S_Ten(-0.5, 1e20), "pt -0.5 1E20"),
    CASE("Mark", S_Mark(10, 5, 0, 0, 3), "pt 10 5 1 0 3"),
    CASE("MarkCode12Replaced", S_Mark(0, 0, 2, 45, 12), "pt 0 0 2 45 -3"),
    CASE("MarkCodeMinus8Replaced", S_Mark(0, 0, 2, 45, -8), "pt 0 0 2 45 -3"),
    CASE("MarkCodeMinus7Kept", S_Mark(0, 0, 0, 0, -7), "pt 0 0 1 0 -7"),
    CASE("MarkCode11Kept", S_Mark(0, 0, 1.5, 0, 11), "pt 0 0 1.5 0 11"),
    CASE("MarkScaleAtToleranceReplaced", S_Mark(0, 0, 1e-10, 0, 1), "pt 0 0 1 0 1"),
    CASE("MarkNegativeScaleAtToleranceReplaced", S_Mark(0, 0, -1e-10, 0, 1), "pt 0 0 1 0 1"),
    CASE("MarkScaleAboveToleranceKept", S_Mark(0, 0, 2e-10, 0, 1), "pt 0 0 2E-10 0 1"),
    CASE("MarkNegativeScaleKept", S_Mark(0, 0, -2, 90, 1), "pt 0 0 -2 90 1"),
};
INSTANTIATE_TEST_SUITE_P(PointsAndMarks, EntityCommands, testing::ValuesIn(kPointsAndMarks),
                         [](const auto& i) { return std::string(i.param.name); });

// Circles and arcs share the keyword "ci". A radius of at most 1e-10, negative ones included,
// drops the entity. So does an arc flatness whose size is at most 1e-10. Start 0 and end 0 are
// written as they are.
const CommandCase kCirclesAndArcs[] = {
    CASE("Circle", S_Circle(0, 0, 5), "ci 0 0 5"),
    CASE("CircleNegativeRadius", S_Circle(0, 0, -5)),
    CASE("CircleRadiusAtTolerance", S_Circle(0, 0, 1e-10)),
    CASE("CircleRadiusAboveTolerance", S_Circle(0, 0, 2e-10), "ci 0 0 2E-10"),
    CASE("Arc", S_Arc(0, 0, 5, 0, 180, 1, 0), "ci 0 0 5 0 180 1 0"),
    CASE("ArcWholeEllipse", S_Arc(0, 0, 5, 0, 0, 1, 0), "ci 0 0 5 0 0 1 0"),
    CASE("ArcFlatnessZero", S_Arc(0, 0, 5, 0, 90, 0, 0)),
    CASE("ArcFlatnessAtTolerance", S_Arc(0, 0, 5, 0, 90, 1e-10, 0)),
    CASE("ArcNegativeFlatnessAtTolerance", S_Arc(0, 0, 5, 0, 90, -1e-10, 0)),
    CASE("ArcNegativeFlatnessKept", S_Arc(1, 2, 5, 0, 90, -0.5, 30), "ci 1 2 5 0 90 -0.5 30"),
    CASE("ArcRadiusAtTolerance", S_Arc(0, 0, 1e-10, 0, 90, 1, 0)),
};
INSTANTIATE_TEST_SUITE_P(CirclesAndArcs, EntityCommands, testing::ValuesIn(kCirclesAndArcs),
                         [](const auto& i) { return std::string(i.param.name); });

// Kinds 0 .. 9 pick the keywords ch, cv, cs, cr, co, cp, ct, ck, cz and c2, and any other kind
// writes ch. The string follows a single double quote, with its blanks and inner quotes kept.
const CommandCase kTexts[] = {
    CASE("Horizontal", S_Text(0, 0, 0, 10, 0, u"ABC"), "ch 0 0 10 0 \"ABC"),
    CASE("Keyword1", S_Text(1, 1, 2, 3, 4, u"x"), "cv 1 2 3 4 \"x"),
    CASE("Keyword2", S_Text(2, 1, 2, 3, 4, u"x"), "cs 1 2 3 4 \"x"),
    CASE("Keyword3", S_Text(3, 1, 2, 3, 4, u"x"), "cr 1 2 3 4 \"x"),
    CASE("Keyword4", S_Text(4, 1, 2, 3, 4, u"x"), "co 1 2 3 4 \"x"),
    CASE("Keyword5", S_Text(5, 1, 2, 3, 4, u"x"), "cp 1 2 3 4 \"x"),
    CASE("Keyword6", S_Text(6, 1, 2, 3, 4, u"x"), "ct 1 2 3 4 \"x"),
    CASE("Keyword7", S_Text(7, 1, 2, 3, 4, u"x"), "ck 1 2 3 4 \"x"),
    CASE("Keyword8", S_Text(8, 1, 2, 3, 4, u"x"), "cz 1 2 3 4 \"x"),
    CASE("Keyword9", S_Text(9, 1, 2, 3, 4, u"x"), "c2 1 2 3 4 \"x"),
    CASE("Keyword10IsPlain", S_Text(10, 1, 2, 3, 4, u"x"), "ch 1 2 3 4 \"x"),
    CASE("KeywordMinus1IsPlain", S_Text(-1, 1, 2, 3, 4, u"x"), "ch 1 2 3 4 \"x"),
    CASE("BlanksKeptBothEnds", S_Text(0, 0, 0, 1, 0, u" A B  "), "ch 0 0 1 0 \" A B  "),
    CASE("QuoteInsideKept", S_Text(0, 0, 0, 1, 0, u"a\"b"), "ch 0 0 1 0 \"a\"b"),
    // A line break would end the command line early and hand the rest to the host as a command.
    CASE("LineBreaksBecomeBlanks", S_Text(0, 0, 0, 1, 0, u"a\r\nlc5\n"), "ch 0 0 1 0 \"a  lc5 "),
    CASE("OnlyBlanksAndIdeographicSpaces", S_Text(0, 0, 0, 1, 0, u" \u3000 \u3000")),
    CASE("OnlyTab", S_Text(0, 0, 0, 1, 0, u"\t")),
    CASE("Empty", S_Text(0, 0, 0, 1, 0, u"")),
    CASE("FullWidthText", S_Text(0, 0, 0, 1, 0, u"\u3000寸法\u3000"), "ch 0 0 1 0 \"　寸法　"),
    CASE("ZeroVector", S_Text(0, 0, 0, 0, 0, u"x")),
    CASE("VectorAtTolerance", S_Text(0, 0, 0, 1e-10, -1e-10, u"x")),
    CASE("TinyVectorKept", S_Text(0, 0, 0, 0, 0.0000001, u"x"), "ch 0 0 0 1E-7 \"x"),
    CASE("VectorAboveToleranceInOneKept", S_Text(0, 0, 0, 1e-10, 2e-10, u"x"),
         "ch 0 0 1E-10 2E-10 \"x"),
};
// A text is dropped when its string is empty or holds only blanks, ideographic spaces and tabs, or
// when both vector parts are at most 1e-10 in size. CR and LF each become one blank, so
// "a\r\nlc5\n" is written as "a  lc5 ".
INSTANTIATE_TEST_SUITE_P(Text, EntityCommands, testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

// A dimension writes "msg", then its line, then a "cs" text. A blank text is replaced by the
// measured length rounded to ten decimals; any other text keeps its blanks. The line is dropped
// below 1e-10, the text vector at 1e-10 or less, and the downward line still measures 10.
const CommandCase kDimensions[] = {
    CASE("MeasuredLength", S_Dim(0, 0, 30, 40, 0, 2, 10, 0, u""), "msg", "0 0 30 40",
         "cs 0 2 10 0 \"50"),
    CASE("BlankTextIsMeasured", S_Dim(0, 0, 30, 40, 0, 2, 10, 0, u" \u3000"), "msg", "0 0 30 40",
         "cs 0 2 10 0 \"50"),
    CASE("TextKeptWithBlanks", S_Dim(0, 0, 30, 40, 0, 2, 10, 0, u" 12 "), "msg", "0 0 30 40",
         "cs 0 2 10 0 \" 12 "),
    CASE("RoundedToTenDecimals", S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""), "msg", "0 0 1 1",
         "cs 0 0 1 0 \"1.4142135624"),
    CASE("LengthAtToleranceKept", S_Dim(0, 0, 1e-10, 0, 0, 0, 1, 0, u""), "msg", "0 0 1E-10 0",
         "cs 0 0 1 0 \"1E-10"),
    CASE("LineBreakInTextBecomesBlank", S_Dim(0, 0, 30, 40, 0, 2, 10, 0, u"1\n2"), "msg",
         "0 0 30 40", "cs 0 2 10 0 \"1 2"),
    CASE("ZeroLineDropped", S_Dim(3, 3, 3, 3, 0, 0, 1, 0, u"x")),
    CASE("LineBelowToleranceDropped", S_Dim(0, 0, 5e-11, 5e-11, 0, 0, 1, 0, u"x")),
    CASE("ZeroTextVectorDropped", S_Dim(0, 0, 10, 0, 0, 0, 0, 0, u"x")),
    CASE("TextVectorAtToleranceDropped", S_Dim(0, 0, 10, 0, 0, 0, -1e-10, 1e-10, u"x")),
    CASE("DownwardLine", S_Dim(10, 0, 0, 0, 5, -1.5, -1, 0, u""), "msg", "10 0 0 0",
         "cs 5 -1.5 -1 0 \"10"),
};
INSTANTIATE_TEST_SUITE_P(Dimension, EntityCommands, testing::ValuesIn(kDimensions),
                         [](const auto& i) { return std::string(i.param.name); });

// Two-point solids follow the line rule. A triangle is dropped when any two corners are closer
// than 1e-10 but kept when its corners are collinear. The quadrilateral rules apply in order, and
// the triangle left by P2 = P1 is checked again.
const CommandCase kSolids[] = {
    CASE("TwoPoints", S_Solid2(0, 0, 10, 5), "sl 0 0 10 5"),
    CASE("TwoPointsSame", S_Solid2(1, 1, 1, 1)),
    CASE("TwoPointsAtToleranceKept", S_Solid2(0, 0, 1e-10, 0), "sl 0 0 1E-10 0"),
    CASE("ThreePoints", S_Solid3(0, 0, 10, 0, 10, 5), "sl 0 0 10 0 10 5"),
    CASE("ThreePointsP1P2", S_Solid3(0, 0, 0, 0, 10, 5)),
    CASE("ThreePointsP2P3", S_Solid3(0, 0, 10, 0, 10, 0)),
    CASE("ThreePointsP3P1", S_Solid3(0, 0, 10, 0, 5e-11, 0)),
    CASE("ThreePointsCollinearKept", S_Solid3(0, 0, 1, 0, 2, 0), "sl 0 0 1 0 2 0"),
    // The rules of the quadrilateral, in order.
    CASE("FourRule1P2IsP1", S_Solid4(0, 0, 0, 0, 10, 5, 0, 5), "sl 0 0 10 5 0 5"),
    CASE("FourRule2P3IsP1", S_Solid4(0, 0, 10, 0, 0, 0, 10, 5)),
    CASE("FourRule3P4IsP1", S_Solid4(0, 0, 10, 0, 10, 5, 0, 0), "sl 0 0 10 0 10 5"),
    CASE("FourRule4P3IsP2", S_Solid4(0, 0, 10, 0, 10, 0, 0, 5), "sl 0 0 10 0 0 5"),
    CASE("FourRule5P4IsP2", S_Solid4(0, 0, 10, 0, 10, 5, 10, 0)),
    CASE("FourRule6P4IsP3", S_Solid4(0, 0, 10, 0, 10, 5, 10, 5), "sl 0 0 10 0 10 5"),
    CASE("FourRule7", S_Solid4(0, 0, 10, 0, 10, 5, 0, 5), "sl 0 0 10 0 10 5 0 5"),
    CASE("FourRule1ThenDegenerateTriangle", S_Solid4(0, 0, 0, 0, 10, 5, 10, 5)),
    CASE("FourRule1BeforeRule2", S_Solid4(0, 0, 0, 0, 0, 0, 10, 5)),
    CASE("FourNearlySameIsDistinct", S_Solid4(0, 0, 1e-10, 0, 10, 5, 0, 5),
         "sl 0 0 1E-10 0 10 5 0 5"),
    CASE("Circular", S_SolidC(0, 0, 5, 1, 0, 0, 360, 0), "sc 0 0 5 1 0 0 360 0"),
    CASE("CircularCode5", S_SolidC(0, 0, 5, 1, 0, 0, 360, 5), "sc 0 0 5 1 0 0 360 5"),
    CASE("CircularCode100", S_SolidC(0, 0, 5, 0.5, 30, 10, 90, 100), "sc 0 0 5 0.5 30 10 90 100"),
    CASE("CircularCodeMinus1", S_SolidC(0, 0, 5, 1, 0, 0, 360, -1), "sc 0 0 5 1 0 0 360 -1"),
    CASE("CircularCode1", S_SolidC(0, 0, 5, 1, 0, 0, 360, 1)),
    CASE("CircularRadiusAtTolerance", S_SolidC(0, 0, 1e-10, 1, 0, 0, 360, 0)),
    CASE("CircularNegativeRadius", S_SolidC(0, 0, -5, 1, 0, 0, 360, 0)),
    CASE("CircularFlatnessAtTolerance", S_SolidC(0, 0, 5, -1e-10, 0, 0, 360, 0)),
    CASE("EllipticCode0", S_SolidD(0, 0, 5, 1, 0, 0, 360, 0), "se 0 0 5 1 0 0 360 0"),
    CASE("EllipticCode100", S_SolidD(1, 2, 3, 2, 0, 0, 180, 100), "se 1 2 3 2 0 0 180 100"),
    CASE("EllipticCode5", S_SolidD(0, 0, 5, 1, 0, 0, 360, 5)),
    CASE("EllipticCodeMinus1", S_SolidD(0, 0, 5, 1, 0, 0, 360, -1)),
    CASE("EllipticFlatnessZero", S_SolidD(0, 0, 5, 0, 0, 0, 360, 0)),
    CASE("Ring", S_SolidO(0, 0, 5, 1, 0, 0, 360, 2), "so 0 0 5 1 0 0 360 2"),
    CASE("RingInnerEqualsOuter", S_SolidO(0, 0, 5, 1, 0, 0, 360, 5)),
    CASE("RingInnerWithinTolerance", S_SolidO(0, 0, 5, 1, 0, 0, 360, 5 - 1e-10)),
    CASE("RingInnerClearlyInside", S_SolidO(0, 0, 5, 1, 0, 0, 360, 4.5), "so 0 0 5 1 0 0 360 4.5"),
    CASE("RingInnerAtTolerance", S_SolidO(0, 0, 5, 1, 0, 0, 360, 1e-10)),
    CASE("RingInnerAboveTolerance", S_SolidO(0, 0, 5, 1, 0, 0, 360, 2e-10),
         "so 0 0 5 1 0 0 360 2E-10"),
    CASE("RingInnerNegative", S_SolidO(0, 0, 5, 1, 0, 0, 360, -1)),
    CASE("RingOuterAtTolerance", S_SolidO(0, 0, 1e-10, 1, 0, 0, 360, 0.5e-10)),
    CASE("RingFlatnessZero", S_SolidO(0, 0, 5, 0, 0, 0, 360, 2)),
    CASE("RingG", S_SolidG(0, 0, 5, 1, 0, 0, 360, 2), "sg 0 0 5 1 0 0 360 2"),
    CASE("RingGInnerEqualsOuter", S_SolidG(0, 0, 5, 1, 0, 0, 360, 5)),
    CASE("RingGFlatnessAtTolerance", S_SolidG(0, 0, 5, 1e-10, 0, 0, 360, 2)),
};
// Circular solids drop code 1 and keep 0, 5, 100 and -1; elliptic ones keep only codes 0 and 100
// of those shown. Rings drop an inner radius of at most 1e-10, a negative one, or one within 1e-10
// of the outer, and every solid drops tiny radii and flatness.
INSTANTIATE_TEST_SUITE_P(Solids, EntityCommands, testing::ValuesIn(kSolids),
                         [](const auto& i) { return std::string(i.param.name); });

#undef CASE

// ---- Numbers that are not finite ---------------------------------------------------------------
// Such a number has no written form; an entity with one is dropped whole, never written with a
// "0" in its place (which would draw it through the origin).

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One entity command on a set of finite arguments that it writes, and those lines.
struct FiniteCall {
  // Printed by PrintTo and used as the test name.
  const char* name;
  // The double arguments, each replaced in turn. Integer arguments and strings stay fixed inside
  // call.
  std::vector<double> args;
  // Passes the arguments on to exactly one S_ command.
  std::function<void(TJGdata&, const std::vector<double>&)> call;
  std::vector<std::string> lines;
};

void PrintTo(const FiniteCall& c, std::ostream* os) {
  *os << c.name;
}

class NonFiniteArgument : public testing::TestWithParam<FiniteCall> {};

// Every argument in turn made +inf, -inf or NaN, the others as they were: nothing at all.
TEST_P(NonFiniteArgument, DropsTheEntity) {
  // The finite call is asserted first, so an empty buffer later can only come from the replaced
  // argument and not from a row whose finite arguments are already dropped.
  const FiniteCall& c = GetParam();
  {
    auto d = WritingObject();
    c.call(*d, c.args);
    ASSERT_EQ(Lines(*d), c.lines) << "the finite call itself";
  }
  // Every argument takes each of the three values on a fresh object. For a line's 4 arguments that
  // makes 12 runs, each differing from the finite call in one place.
  for (size_t i = 0; i < c.args.size(); ++i) {
    for (const double bad : {kInf, -kInf, kNaN}) {
      std::vector<double> args = c.args;
      args[i] = bad;
      auto d = WritingObject();
      c.call(*d, args);
      EXPECT_EQ(Lines(*d), std::vector<std::string>{}) << "argument " << i << " = " << bad;
    }
  }
}

using Args = const std::vector<double>&;

// Covers every entity command. Only the double arguments vary: the text kind and string, the mark
// code and the codes of the circular and elliptic solids are fixed, and the rings carry their
// inner radius as a[7].
const FiniteCall kFiniteCalls[] = {
    {"Line",
     {0, 0, 10, 5},
     [](TJGdata& d, Args a) { d.S_Line(a[0], a[1], a[2], a[3]); },
     {"0 0 10 5"}},
    {"Point", {10, 5}, [](TJGdata& d, Args a) { d.S_Ten(a[0], a[1]); }, {"pt 10 5"}},
    {"Mark",
     {10, 5, 2, 45},
     [](TJGdata& d, Args a) { d.S_Mark(a[0], a[1], a[2], a[3], 3); },
     {"pt 10 5 2 45 3"}},
    {"Circle", {0, 0, 5}, [](TJGdata& d, Args a) { d.S_Circle(a[0], a[1], a[2]); }, {"ci 0 0 5"}},
    {"Arc",
     {0, 0, 5, 0, 180, 1, 0},
     [](TJGdata& d, Args a) { d.S_Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); },
     {"ci 0 0 5 0 180 1 0"}},
    {"Text",
     {0, 0, 10, 0},
     [](TJGdata& d, Args a) { d.S_Text(0, a[0], a[1], a[2], a[3], u"ABC"); },
     {"ch 0 0 10 0 \"ABC"}},
    {"DimensionMeasured",
     {0, 0, 30, 40, 0, 2, 10, 0},
     [](TJGdata& d, Args a) { d.S_Dim(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], u""); },
     {"msg", "0 0 30 40", "cs 0 2 10 0 \"50"}},
    {"DimensionWithText",
     {0, 0, 30, 40, 0, 2, 10, 0},
     [](TJGdata& d, Args a) { d.S_Dim(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], u"x"); },
     {"msg", "0 0 30 40", "cs 0 2 10 0 \"x"}},
    {"SolidTwoPoints",
     {0, 0, 10, 5},
     [](TJGdata& d, Args a) { d.S_Solid2(a[0], a[1], a[2], a[3]); },
     {"sl 0 0 10 5"}},
    {"SolidThreePoints",
     {0, 0, 10, 0, 10, 5},
     [](TJGdata& d, Args a) { d.S_Solid3(a[0], a[1], a[2], a[3], a[4], a[5]); },
     {"sl 0 0 10 0 10 5"}},
    {"SolidFourPoints",
     {0, 0, 10, 0, 10, 5, 0, 5},
     [](TJGdata& d, Args a) { d.S_Solid4(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); },
     {"sl 0 0 10 0 10 5 0 5"}},
    // P2 = P1: the triangle P1, P3, P4 (rule 1).
    {"SolidFourPointsAsTriangle",
     {0, 0, 0, 0, 10, 5, 0, 5},
     [](TJGdata& d, Args a) { d.S_Solid4(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); },
     {"sl 0 0 10 5 0 5"}},
    {"SolidCircular",
     {0, 0, 5, 1, 0, 0, 360},
     [](TJGdata& d, Args a) { d.S_SolidC(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 0); },
     {"sc 0 0 5 1 0 0 360 0"}},
    {"SolidElliptic",
     {1, 2, 3, 2, 0, 0, 180},
     [](TJGdata& d, Args a) { d.S_SolidD(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 100); },
     {"se 1 2 3 2 0 0 180 100"}},
    {"SolidRing",
     {0, 0, 5, 1, 0, 0, 360, 2},
     [](TJGdata& d, Args a) { d.S_SolidO(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); },
     {"so 0 0 5 1 0 0 360 2"}},
    {"SolidRingG",
     {0, 0, 5, 1, 0, 0, 360, 2},
     [](TJGdata& d, Args a) { d.S_SolidG(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); },
     {"sg 0 0 5 1 0 0 360 2"}},
};
INSTANTIATE_TEST_SUITE_P(EveryCommand, NonFiniteArgument, testing::ValuesIn(kFiniteCalls),
                         [](const auto& i) { return std::string(i.param.name); });

// Paths where a non-finite value appears inside the command itself rather than among its
// arguments, or where a finite value near the top of the range must still be written.
const CommandCase kNonFiniteCases[] = {
    // Both ends at the same infinity are no zero-length line either (their difference is NaN).
    {"LineFromInfinityToInfinity", [](TJGdata& d) { d.S_Line(kInf, 0, kInf, 0); }, {}},
    // A radius of infinity is no degenerate radius, yet has no written form.
    {"CircleOfInfiniteRadius", [](TJGdata& d) { d.S_Circle(0, 0, kInf); }, {}},
    // The zero-scale replacement does not turn a NaN scale into 1.
    {"MarkOfNaNScale", [](TJGdata& d) { d.S_Mark(0, 0, kNaN, 0, 1); }, {}},
    {"PolylineDropsOnlyTheSegmentThatCannotBeWritten",
     [](TJGdata& d) {
       d.S_PLineSet(0, 0, 10, 0);
       // Only this segment is left out. The two finite segments remain, so the frame is still
       // written.
       d.S_PLineSet(10, 0, kInf, 0);
       d.S_PLineSet(10, 0, 10, 5);
       d.S_PLine();
     },
     {"pl", "0 0 10 0", "10 0 10 5", "#"}},
    // From -1e308 to 1e308 the measured length, 2e308, is past the largest double: a blank text
    // has no length to show and the dimension goes; a text of its own keeps it.
    {"DimensionWhoseLengthOverflows",
     [](TJGdata& d) { d.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u" "); },
     {}},
    {"DimensionWithTextAcrossTheRange",
     [](TJGdata& d) { d.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u"x"); },
     {"msg", "-1E308 0 1E308 0", "cs 0 0 1 0 \"x"}},
    // A length just below the largest double is written like any other.
    {"DimensionLengthNearTheTopKept",
     [](TJGdata& d) { d.S_Dim(0, 0, 1.7e308, 0, 0, 0, 1, 0, u""); },
     {"msg", "0 0 1.7E308 0", "cs 0 0 1 0 \"1.7E308"}},
};
INSTANTIATE_TEST_SUITE_P(NonFinite, EntityCommands, testing::ValuesIn(kNonFiniteCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Re-emission writes stored entities through the same commands: an entity added in memory with
// an infinite coordinate brings its attribute lines (nothing changes) but no entity line.
TEST(NonFiniteReemission, StoredEntityThatCannotBeWrittenIsLeftOut) {
  // Built by hand rather than with WritingObject, so that the entities are added before S_Init
  // resets the write state.
  auto d = std::make_unique<TJGdata>();
  d->WidF = true;
  d->A_Line(0, 0, 1, 0);
  d->A_Line(0, 0, kInf, 0);
  d->A_Ten(kNaN, 0);
  d->A_Line(0, 0, 2, 0);
  d->S_Init();
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  // Default attributes: group 0, layer 0, colour 1, line type 1, width 0, point colour 1. The
  // second line changes none of them; the point still names its colour (forced since S_Init)
  // before its own line is dropped.
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0",
                                                 "pn1", "0 0 2 0"}));
}

// Entity commands write only their own lines. The force set by S_Init survives a line and a text,
// so the next attribute command writes even for the value already in force.
TEST(EntityCommandsState, EntityCommandsTouchNoAttributeState) {
  auto d = WritingObject();
  d->S_Line(0, 0, 1, 1);
  d->S_Text(0, 0, 0, 1, 0, u"x");
  d->S_Col(1, 0);  // still forced after the entities
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"0 0 1 1", "ch 0 0 1 0 \"x", "lc1"}));
}

}  // namespace
