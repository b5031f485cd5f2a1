// Zigzags: strokes from the pen, teeth on either side or across the full width.
#include <gtest/gtest.h>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

// One segment (0, 0)-(25, 0), pitch 10, width 4: 2 whole pitches, remainder 5, so the pattern
// runs from 2.5 to 22.5.
const std::vector<Pt> kSegment{{0, 0}, {25, 0}};

TEST(Zigzag, LeftTeeth) {
  // Each pitch: up W/2 = 2 at its middle, back down at its end.
  ExpectPieces(Draw(kSegment, {.ltyp = kZigzagLeft, .pitch = 10, .width = 4}),
               {Line(0, 0, 2.5, 0), Line(2.5, 0, 7.5, 2), Line(7.5, 2, 12.5, 0),
                Line(12.5, 0, 17.5, 2), Line(17.5, 2, 22.5, 0), Line(22.5, 0, 25, 0)});
}

TEST(Zigzag, RightTeeth) {
  ExpectPieces(Draw(kSegment, {.ltyp = kZigzagRight, .pitch = 10, .width = 4}),
               {Line(0, 0, 2.5, 0), Line(2.5, 0, 7.5, -2), Line(7.5, -2, 12.5, 0),
                Line(12.5, 0, 17.5, -2), Line(17.5, -2, 22.5, 0), Line(22.5, 0, 25, 0)});
}

TEST(Zigzag, FullWidthSwing) {
  // Turning points at u = P/4 + jP (left, +2) and 3P/4 + jP (right, -2) from 2.5: 5, 10, 15, 20;
  // back on the path at 22.5.
  ExpectPieces(Draw(kSegment, {.ltyp = kZigzagFull, .pitch = 10, .width = 4}),
               {Line(0, 0, 2.5, 0), Line(2.5, 0, 5, 2), Line(5, 2, 10, -2), Line(10, -2, 15, 2),
                Line(15, 2, 20, -2), Line(20, -2, 22.5, 0), Line(22.5, 0, 25, 0)});
}

TEST(Zigzag, WholeMultipleHasNoLeadLines) {
  ExpectPieces(Draw({{0, 0}, {30, 0}}, {.ltyp = kZigzagLeft, .pitch = 10, .width = 4}),
               {Line(0, 0, 5, 2), Line(5, 2, 10, 0), Line(10, 0, 15, 2), Line(15, 2, 20, 0),
                Line(20, 0, 25, 2), Line(25, 2, 30, 0)});
}

TEST(Zigzag, ShortSegmentIsOnePlainLine) {
  for (const int32_t ltyp : PatternsOf(PatternFamily::Zigzag)) {
    SCOPED_TRACE(PatternName(ltyp));
    ExpectPieces(Draw({{1, 1}, {10.99, 1}}, {.ltyp = ltyp, .pitch = 10, .width = 4}),
                 {Line(1, 1, 10.99, 1)});
  }
}

TEST(Zigzag, RightToLeftPutsTheTeethBelow) {
  // Travelling toward -x, the left side is y < 0.
  ExpectPieces(Draw({{25, 0}, {0, 0}}, {.ltyp = kZigzagLeft, .pitch = 10, .width = 4}),
               {Line(25, 0, 22.5, 0), Line(22.5, 0, 17.5, -2), Line(17.5, -2, 12.5, 0),
                Line(12.5, 0, 7.5, -2), Line(7.5, -2, 2.5, 0), Line(2.5, 0, 0, 0)});
}

TEST(Zigzag, VerticalSegmentTurnsTheStrokes) {
  // Upward, (u, v) becomes (-v, u): the first stroke (2.5, 2) is (-2, 2.5) from (0, 2.5).
  ExpectPieces(Draw({{0, 0}, {0, 25}}, {.ltyp = kZigzagFull, .pitch = 10, .width = 4}),
               {Line(0, 0, 0, 2.5), Line(0, 2.5, -2, 5), Line(-2, 5, 2, 10), Line(2, 10, -2, 15),
                Line(-2, 15, 2, 20), Line(2, 20, 0, 22.5), Line(0, 22.5, 0, 25)});
}

TEST(Zigzag, EachSegmentStartsAndEndsOnThePath) {
  // Two segments of 20: no lead lines; the second runs up, its teeth on the left at x = 18.
  ExpectPieces(
      Draw({{0, 0}, {20, 0}, {20, 20}}, {.ltyp = kZigzagLeft, .pitch = 10, .width = 4}),
      {Line(0, 0, 5, 2), Line(5, 2, 10, 0), Line(10, 0, 15, 2), Line(15, 2, 20, 0),
       Line(20, 0, 18, 5), Line(18, 5, 20, 10), Line(20, 10, 18, 15), Line(18, 15, 20, 20)});
}

TEST(Zigzag, ZeroWidthStrokesRunAlongThePath) {
  ExpectPieces(Draw(kSegment, {.ltyp = kZigzagLeft, .pitch = 10, .width = 0}),
               {Line(0, 0, 2.5, 0), Line(2.5, 0, 7.5, 0), Line(7.5, 0, 12.5, 0),
                Line(12.5, 0, 17.5, 0), Line(17.5, 0, 22.5, 0), Line(22.5, 0, 25, 0)});
}

TEST(Zigzag, NegativePitchDrawsNoRepeats) {
  // Pitch -10: PitchCount = Int(25 / -10) = -2, remainder 25 - (-2)(-10) = 5. The lead-in goes to
  // 2.5; no repeat runs; the lead-out starts from the pen, still at 2.5.
  ExpectPieces(Draw(kSegment, {.ltyp = kZigzagLeft, .pitch = -10, .width = 4}),
               {Line(0, 0, 2.5, 0), Line(2.5, 0, 25, 0)});
}

}  // namespace
}  // namespace generator_test
