// The generator's frame: which preset draws, how far the walk over the picked points goes, the
// plain path, and what every pitched pattern does on short segments and whole multiples.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <utility>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

const std::vector<Pt> kFivePoints{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 20}};

TEST(GeneratorWalk, DrawsEverySegmentUpToTheLastPickedPoint) {
  ExpectPieces(Draw(kFivePoints, {.ltyp = kPlainPath, .limit = kMaxSegments}),
               {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 20)});
}

TEST(GeneratorWalk, OneSegmentModeDrawsOnlyTheFirstSegment) {
  ExpectPieces(Draw(kFivePoints, {.ltyp = kPlainPath, .limit = 1}), {Line(0, 0, 10, 0)});
}

TEST(GeneratorWalk, LimitCutsThePathShort) {
  ExpectPieces(Draw(kFivePoints, {.ltyp = kPlainPath, .limit = 3}),
               {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10)});
}

TEST(GeneratorWalk, ZeroOrNegativeLimitDrawsNothing) {
  for (int32_t limit : {0, -1, INT_MIN}) {
    EXPECT_TRUE(Draw(kFivePoints, {.ltyp = kPlainPath, .limit = limit}).empty()) << limit;
  }
}

TEST(GeneratorWalk, NoSecondPointDrawsNothing) {
  EXPECT_TRUE(Draw({{3, 4}}, {.ltyp = kPlainPath}).empty());
  EXPECT_TRUE(Draw({}, {.ltyp = kPlainPath}).empty());
  EXPECT_TRUE(Draw({{3, 4}}, {.ltyp = kZigzagLeft, .pitch = 1, .width = 1}).empty());
}

TEST(GeneratorWalk, StopsAtTheFirstAbsentPointEvenWhenLaterOnesArePresent) {
  TJGdata JG;
  SetPath(JG, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  JG.IPoints[4].flg = false;
  DrawSpecialLine(JG, PresetsFor(kPlainPath, 10, 10), kMaxSegments);
  ExpectPieces(ReadPieces(JG), {Line(0, 0, 10, 0), Line(10, 0, 20, 0)});
}

TEST(GeneratorWalk, FirstPointIsTakenWithoutLookingAtItsFlag) {
  TJGdata JG;
  SetPath(JG, {{3, 4}, {13, 4}});
  JG.IPoints[1].flg = false;
  DrawSpecialLine(JG, PresetsFor(kPlainPath, 10, 10), kMaxSegments);
  ExpectPieces(ReadPieces(JG), {Line(3, 4, 13, 4)});
}

// 99 picked points on the line y = x: point k at (k, k).
std::vector<Pt> FullPath() {
  std::vector<Pt> points;
  for (int k = 1; k <= 99; ++k) points.push_back({double(k), double(k)});
  return points;
}

TEST(GeneratorWalk, AFullPathHas98SegmentsEndingAtPoint99) {
  for (int32_t limit : {98, 99, 1000, INT_MAX}) {
    const auto pieces = Draw(FullPath(), {.ltyp = kPlainPath, .limit = limit});
    ASSERT_EQ(pieces.size(), 98u) << limit;
    ExpectPieces({pieces.back()}, {Line(98, 98, 99, 99)});
  }
}

// A preset number outside 1..kPresetCount or a preset without pattern draws the plain path; a list
// index
// outside -1..14 draws nothing.
struct PresetCase {
  int32_t no;
  int32_t ltypOfNo;
  bool plainPath;  // else nothing
};

TEST(GeneratorPreset, NumberAndListIndexChooseWhatIsDrawn) {
  const PresetCase cases[] = {
      {0, kZigzagLeft, true},    {kPresetCount + 1, kZigzagLeft, true},
      {-1, kZigzagLeft, true},   {INT_MIN, kZigzagLeft, true},
      {1, kPlainPath, true},     {kPresetCount, kPlainPath, true},
      {1, kPatternCount, false}, {1, kPlainPath - 1, false},
      {7, INT_MAX, false},       {7, INT_MIN, false},
  };
  for (const PresetCase& c : cases) {
    TPresets presets = PresetsFor(kZigzagLeft, 1.0, 1.0);
    presets.ltyp.fill(kZigzagLeft);  // every preset a zigzag, unless chosen otherwise below
    presets.no = c.no;
    if (c.no >= 1 && c.no <= kPresetCount) presets.ltyp[static_cast<size_t>(c.no)] = c.ltypOfNo;
    TJGdata JG;
    SetPath(JG, {{0, 0}, {10, 0}, {10, 5}});
    DrawSpecialLine(JG, presets, kMaxSegments);
    if (c.plainPath) {
      ExpectPieces(ReadPieces(JG), {Line(0, 0, 10, 0), Line(10, 0, 10, 5)});
    } else {
      EXPECT_EQ(JG.t_MemN, 0) << "no " << c.no << " ltyp " << c.ltypOfNo;
    }
  }
}

TEST(GeneratorPreset, TheChosenPresetsPitchAndWidthAreUsed) {
  TPresets presets = PresetsFor(kTwoLines, 10, 100);
  presets.no = 5;
  presets.ltyp[5] = kTwoLines;
  presets.wid[5] = 2.0;
  TJGdata JG;
  SetPath(JG, {{0, 0}, {10, 0}});
  DrawSpecialLine(JG, presets, kMaxSegments);
  // Double line of width 2: y = 1, then y = -1.
  ExpectPieces(ReadPieces(JG), {Line(0, 1, 10, 1), Line(0, -1, 10, -1)});
}

TEST(GeneratorPlainPath, CoincidentPointsDrawNothingForTheirSegment) {
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {.ltyp = kPlainPath}),
               {Line(0, 0, 10, 0), Line(10, 0, 20, 0)});
}

TEST(GeneratorPlainPath, DrawsThePickedPointsUnchanged) {
  ExpectPieces(Draw({{-1.5, 2.25}, {1e6, -3e-3}}, {.ltyp = kPlainPath, .pitch = 0, .width = -4}),
               {Line(-1.5, 2.25, 1e6, -3e-3)}, 1e-12);
}

// Pitched line patterns (zigzags and waves) draw a segment shorter than one pitch as one plain
// line; shape chains draw nothing for it.
TEST(GeneratorPitchedLayout, ShortSegmentIsOnePlainLineOrNothing) {
  for (const int32_t ltyp : PitchedPatterns()) {
    SCOPED_TRACE(PatternName(ltyp));
    const auto pieces = Draw({{0, 0}, {9.99, 0}}, {.ltyp = ltyp, .pitch = 10, .width = 4});
    if (RowOf(ltyp).family != PatternFamily::Shape) {
      ExpectPieces(pieces, {Line(0, 0, 9.99, 0)});
    } else {
      EXPECT_TRUE(pieces.empty());
    }
  }
}

// A segment of 30 with a pitch of 10: remainder 0, so the lead-in and lead-out have length 0 and
// are dropped. What is left: 2 strokes per repeat (zigzags on one side), plus the closing stroke
// (across the width); one arc per repeat (semicircles), two (waves); 4 lines per shape
// (rectangles, diamonds), 1 ellipse, 2k - 1 overlapping ellipses.
TEST(GeneratorPitchedLayout, WholeMultipleOfThePitchHasNoLeadLines) {
  const std::pair<int32_t, size_t> expected[] = {
      {kZigzagLeft, 6},       {kZigzagRight, 6}, {kZigzagFull, 7},          {kSemicirclesLeft, 3},
      {kSemicirclesRight, 3}, {kWave, 6},        {kEllipseWave, 6},         {kRectangles, 12},
      {kDiamonds, 12},        {kEllipses, 3},    {kOverlappingEllipses, 5},
  };
  ASSERT_EQ(std::size(expected), PitchedPatterns().size()) << "a pitched pattern has no case";
  for (const auto& [ltyp, count] : expected) {
    SCOPED_TRACE(PatternName(ltyp));
    const auto pieces = Draw({{0, 0}, {30, 0}}, {.ltyp = ltyp, .pitch = 10, .width = 4});
    EXPECT_EQ(pieces.size(), count);
    for (const Piece& p : pieces) {
      if (p.arc) continue;
      // No piece of a zigzag lies on the path: each one leaves it or comes back to it.
      if (RowOf(ltyp).family == PatternFamily::Zigzag) {
        EXPECT_FALSE(p.v[1] == 0 && p.v[3] == 0);
      }
    }
  }
}

// A pitch of 0 (only a hand-edited settings file holds one) would divide by zero: every pitched
// pattern draws each segment as one plain line instead.
TEST(GeneratorPitchedLayout, PitchZeroDrawsThePlainPath) {
  for (const int32_t ltyp : PitchedPatterns()) {
    SCOPED_TRACE(PatternName(ltyp));
    for (double zero : {0.0, -0.0}) {
      ExpectPieces(Draw({{0, 0}, {25, 0}, {25, 25}}, {.ltyp = ltyp, .pitch = zero, .width = 4}),
                   {Line(0, 0, 25, 0), Line(25, 0, 25, 25)});
    }
  }
}

// A pitch typed far too small (the dialog takes "1e-300") would ask for more repeats than memory
// holds: a segment with more than 100000 repeats is drawn as the plain path, by every pitched
// pattern.
TEST(GeneratorPitchedLayout, FarTooManyRepeatsDrawThePlainPath) {
  for (const int32_t ltyp : PitchedPatterns()) {
    SCOPED_TRACE(PatternName(ltyp));
    for (double tiny : {1e-300, 1e-6, 4.9e-324, -1e-300}) {
      ExpectPieces(Draw({{0, 0}, {25, 0}}, {.ltyp = ltyp, .pitch = tiny, .width = 4}),
                   {Line(0, 0, 25, 0)});
    }
  }
}

TEST(GeneratorPitchedLayout, AHundredThousandRepeatsAreStillDrawn) {
  // Length 100000.5, pitch 1: 100000 ellipses centred at 0.25 + 0.5 + j, j = 0..99999.
  const auto pieces = Draw({{0, 0}, {100000.5, 0}}, {.ltyp = kEllipses, .pitch = 1, .width = 0.5});
  ASSERT_EQ(pieces.size(), 100000u);
  ExpectPieces({pieces.front(), pieces.back()},
               {Arc(0.75, 0, 0.4, 0, 0, 0.625, 0), Arc(99999.75, 0, 0.4, 0, 0, 0.625, 0)});
  // Length 100001.5: 100001 repeats, one too many.
  ExpectPieces(Draw({{0, 0}, {100001.5, 0}}, {.ltyp = kEllipses, .pitch = 1, .width = 0.5}),
               {Line(0, 0, 100001.5, 0)});
}

// Three segments of 90000 repeats each: every segment is allowed on its own, but 270000 in all
// is more than one walk draws, so the whole walk is the plain path.
TEST(GeneratorPitchedLayout, AWalkOfTooManyRepeatsInAllIsDrawnPlain) {
  const std::vector<Pt> path = {{0, 0}, {90000.5, 0}, {90000.5, 90000.5}, {0, 90000.5}};
  ExpectPieces(Draw(path, {.ltyp = kRectangles, .pitch = 1, .width = 0.5}),
               {Line(0, 0, 90000.5, 0), Line(90000.5, 0, 90000.5, 90000.5),
                Line(90000.5, 90000.5, 0, 90000.5)});
  // One-segment mode asks for 90000 only, which is drawn.
  EXPECT_EQ(Draw(path, {.ltyp = kRectangles, .pitch = 1, .width = 0.5, .limit = 1}).size(),
            90000u * 4);
}

// The parallel lines never look at the pitch.
TEST(GeneratorPitchedLayout, PitchZeroLeavesParallelLinesAlone) {
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kTwoLines, .pitch = 0, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, -1, 10, -1)});
}

}  // namespace
}  // namespace generator_test
