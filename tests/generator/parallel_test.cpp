// Double to quintuple lines: offsets and their order, mitres where segments meet, square ends.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

const double kRoot2 = std::sqrt(2.0);
const double kHalfRoot2 = std::sqrt(0.5);

TEST(ParallelLines, DoubleLineOnOneSegmentLeftThenRight) {
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, -1, 10, -1)});
}

TEST(ParallelLines, OffsetsOfEveryCaseInTheOrderWritten) {
  // Three lines, width 2: +W/2, centre, -W/2. Four, width 6: +W/2, +W/6, -W/6, -W/2 = 3, 1, -1,
  // -3. Five, width 4: +W/2, +W/4, 0, -W/4, -W/2 = 2, 1, 0, -1, -2.
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kThreeLines, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, 0, 10, 0), Line(0, -1, 10, -1)});
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kFourLines, .width = 6}),
               {Line(0, 3, 10, 3), Line(0, 1, 10, 1), Line(0, -1, 10, -1), Line(0, -3, 10, -3)});
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kFiveLines, .width = 4}),
               {Line(0, 2, 10, 2), Line(0, 1, 10, 1), Line(0, 0, 10, 0), Line(0, -1, 10, -1),
                Line(0, -2, 10, -2)});
}

TEST(ParallelLines, CentreLineIsThePickedSegmentItself) {
  const auto pieces = DrawLines({{0.1, 0.2}, {10.3, 0.7}}, {.ltyp = kThreeLines, .width = 2});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1], "0.1 0.2 10.3 0.7");
}

TEST(ParallelLines, LeftIsSeenAlongTheDirectionOfTravel) {
  // Running right to left, the left side is y < 0; running up, it is x < 0.
  ExpectPieces(Draw({{10, 0}, {0, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(10, -1, 0, -1), Line(10, 1, 0, 1)});
  ExpectPieces(Draw({{0, 0}, {0, 10}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(-1, 0, -1, 10), Line(1, 0, 1, 10)});
  ExpectPieces(Draw({{0, 10}, {0, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(1, 10, 1, 0), Line(-1, 10, -1, 0)});
}

TEST(ParallelLines, NegativeWidthSwapsTheSides) {
  // +W/2 = -1 lies on the right.
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kTwoLines, .width = -2}),
               {Line(0, -1, 10, -1), Line(0, 1, 10, 1)});
}

TEST(ParallelLines, RightAngleCornerIsMitred) {
  // Left lines y = 1 and x = 9 meet at (9, 1); right lines y = -1 and x = 11 at (11, -1).
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 10}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 9, 1), Line(0, -1, 11, -1), Line(9, 1, 9, 10), Line(11, -1, 11, 10)});
}

TEST(ParallelLines, CentreLineIsNeverMitred) {
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 10}}, {.ltyp = kThreeLines, .width = 2}),
               {Line(0, 1, 9, 1), Line(0, 0, 10, 0), Line(0, -1, 11, -1), Line(9, 1, 9, 10),
                Line(10, 0, 10, 10), Line(11, -1, 11, 10)});
}

TEST(ParallelLines, FortyFiveDegreeCorner) {
  // Second segment (10,0)-(20,10). Its left line passes (10 - r, r), r = 1/sqrt 2, with slope 1:
  // y = x - 10 + sqrt 2, meeting y = 1 at x = 11 - sqrt 2. Its right line y = x - 10 - sqrt 2
  // meets y = -1 at x = 9 + sqrt 2. The far ends are square: (20, 10) +- (-r, r).
  ExpectPieces(Draw({{0, 0}, {10, 0}, {20, 10}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 11 - kRoot2, 1), Line(0, -1, 9 + kRoot2, -1),
                Line(11 - kRoot2, 1, 20 - kHalfRoot2, 10 + kHalfRoot2),
                Line(9 + kRoot2, -1, 20 + kHalfRoot2, 10 - kHalfRoot2)});
}

TEST(ParallelLines, StraightRunMeetsEndToEndWithoutMitre) {
  ExpectPieces(Draw({{0, 0}, {10, 0}, {20, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, -1, 10, -1), Line(10, 1, 20, 1), Line(10, -1, 20, -1)});
  ExpectPieces(Draw({{0, 0}, {0, 10}, {0, 20}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(-1, 0, -1, 10), Line(1, 0, 1, 10), Line(-1, 10, -1, 20), Line(1, 10, 1, 20)});
}

TEST(ParallelLines, UTurnEndsSquareAtTheTurningPoint) {
  // Back along the same line: the second segment's left is the first one's right.
  ExpectPieces(Draw({{0, 0}, {10, 0}, {0, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, -1, 10, -1), Line(10, -1, 0, -1), Line(10, 1, 0, 1)});
  ExpectPieces(Draw({{0, 0}, {0, 10}, {0, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(-1, 0, -1, 10), Line(1, 0, 1, 10), Line(1, 10, 1, 0), Line(-1, 10, -1, 0)});
}

TEST(ParallelLines, OneSegmentModeMitresTowardTheUndrawnSecondSegment) {
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 10}}, {.ltyp = kTwoLines, .width = 2, .limit = 1}),
               {Line(0, 1, 9, 1), Line(0, -1, 11, -1)});
}

TEST(ParallelLines, ZeroWidthPutsBothLinesOnThePath) {
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 10}}, {.ltyp = kTwoLines, .width = 0}),
               {Line(0, 0, 10, 0), Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 0, 10, 10)});
}

TEST(ParallelLines, CoincidentPointsAtTheEndsDrawNoStrayLine) {
  // A doubled first or last point is a segment of length 0; its moved lines have length 0 and
  // are dropped, and the real segment keeps its square ends.
  const std::vector<Piece> single{Line(0, 1, 10, 1), Line(0, -1, 10, -1)};
  ExpectPieces(Draw({{0, 0}, {0, 0}, {10, 0}}, {.ltyp = kTwoLines, .width = 2}), single);
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 0}}, {.ltyp = kTwoLines, .width = 2}), single);
  ExpectPieces(Draw({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {.ltyp = kTwoLines, .width = 2}),
               {Line(0, 1, 10, 1), Line(0, -1, 10, -1), Line(10, 1, 20, 1), Line(10, -1, 20, -1)});
}

// 99 points zigzagging at 45 degrees: point k at (10 (k - 1), 0 for odd k, 10 for even k).
std::vector<Pt> FullZigzagPath() {
  std::vector<Pt> points;
  for (int k = 1; k <= 99; ++k) points.push_back({10.0 * (k - 1), k % 2 == 1 ? 0.0 : 10.0});
  return points;
}

TEST(ParallelLines, The98thSegmentOfAFullPathIsMitredAtItsStartAndSquareAtItsEnd) {
  const auto pieces = Draw(FullZigzagPath(), {.ltyp = kTwoLines, .width = 2});
  ASSERT_EQ(pieces.size(), 196u);
  // Segment 97 runs (960, 0)-(970, 10), segment 98 (970, 10)-(980, 0). Left lines:
  // y = x - 960 + sqrt 2 and y = -x + 980 + sqrt 2 meet at (970, 10 + sqrt 2); right lines at
  // (970, 10 - sqrt 2). The end is square: (980, 0) + (r, r) on the left, - (r, r) on the right.
  ExpectPieces({pieces[194], pieces[195]}, {Line(970, 10 + kRoot2, 980 + kHalfRoot2, kHalfRoot2),
                                            Line(970, 10 - kRoot2, 980 - kHalfRoot2, -kHalfRoot2)});
}

}  // namespace
}  // namespace generator_test
