// Shape chains: one rectangle, diamond or ellipse per pitch, 0.1 P to 0.9 P into the pitch.
#include <gtest/gtest.h>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

// One segment (0, 0)-(25, 0), pitch 10, width 4: pattern start 2.5, so the shapes span
// 3.5..11.5 and 13.5..21.5, centred at 7.5 and 17.5, half width 2.
const std::vector<Pt> kSegment{{0, 0}, {25, 0}};

TEST(ShapeChain, Rectangles) {
  // Left near corner, across to the right side, along, back across, back along.
  ExpectPieces(Draw(kSegment, {.ltyp = kRectangles, .pitch = 10, .width = 4}),
               {Line(3.5, 2, 3.5, -2), Line(3.5, -2, 11.5, -2), Line(11.5, -2, 11.5, 2),
                Line(11.5, 2, 3.5, 2), Line(13.5, 2, 13.5, -2), Line(13.5, -2, 21.5, -2),
                Line(21.5, -2, 21.5, 2), Line(21.5, 2, 13.5, 2)});
}

TEST(ShapeChain, Diamonds) {
  // Rear vertex, right vertex, front vertex, left vertex, back to the rear.
  ExpectPieces(Draw(kSegment, {.ltyp = kDiamonds, .pitch = 10, .width = 4}),
               {Line(3.5, 0, 7.5, -2), Line(7.5, -2, 11.5, 0), Line(11.5, 0, 7.5, 2),
                Line(7.5, 2, 3.5, 0), Line(13.5, 0, 17.5, -2), Line(17.5, -2, 21.5, 0),
                Line(21.5, 0, 17.5, 2), Line(17.5, 2, 13.5, 0)});
}

TEST(ShapeChain, Ellipses) {
  // Semi-axis s/2 = 0.4 P = 4 along the path, flatness W / s = 4 / 8 = 0.5; whole ellipses.
  ExpectPieces(Draw(kSegment, {.ltyp = kEllipses, .pitch = 10, .width = 4}),
               {Arc(7.5, 0, 4, 0, 0, 0.5, 0), Arc(17.5, 0, 4, 0, 0, 0.5, 0)});
}

TEST(ShapeChain, OverlappingEllipses) {
  // A gap ellipse at the start of the next pitch (12.5), between the two, in path order.
  ExpectPieces(
      Draw(kSegment, {.ltyp = kOverlappingEllipses, .pitch = 10, .width = 4}),
      {Arc(7.5, 0, 4, 0, 0, 0.5, 0), Arc(12.5, 0, 4, 0, 0, 0.5, 0), Arc(17.5, 0, 4, 0, 0, 0.5, 0)});
}

TEST(ShapeChain, UpwardSegmentTurnsTheShapes) {
  // (u, v) becomes (-v, u) from the pattern start (0, 2.5).
  const std::vector<Pt> up{{0, 0}, {0, 25}};
  ExpectPieces(Draw(up, {.ltyp = kRectangles, .pitch = 10, .width = 4}),
               {Line(-2, 3.5, 2, 3.5), Line(2, 3.5, 2, 11.5), Line(2, 11.5, -2, 11.5),
                Line(-2, 11.5, -2, 3.5), Line(-2, 13.5, 2, 13.5), Line(2, 13.5, 2, 21.5),
                Line(2, 21.5, -2, 21.5), Line(-2, 21.5, -2, 13.5)});
  ExpectPieces(Draw(up, {.ltyp = kDiamonds, .pitch = 10, .width = 4}),
               {Line(0, 3.5, 2, 7.5), Line(2, 7.5, 0, 11.5), Line(0, 11.5, -2, 7.5),
                Line(-2, 7.5, 0, 3.5), Line(0, 13.5, 2, 17.5), Line(2, 17.5, 0, 21.5),
                Line(0, 21.5, -2, 17.5), Line(-2, 17.5, 0, 13.5)});
  ExpectPieces(Draw(up, {.ltyp = kOverlappingEllipses, .pitch = 10, .width = 4}),
               {Arc(0, 7.5, 4, 0, 0, 0.5, 90), Arc(0, 12.5, 4, 0, 0, 0.5, 90),
                Arc(0, 17.5, 4, 0, 0, 0.5, 90)});
}

TEST(ShapeChain, ShortSegmentGetsNothingButItsNeighboursDo) {
  // Segments of 20, 9.99 and 20: the middle one is skipped; each other one has its ellipses at
  // 5 and 15 along it (no remainder).
  ExpectPieces(
      Draw({{0, 0}, {20, 0}, {20, 9.99}, {40, 9.99}}, {.ltyp = kEllipses, .pitch = 10, .width = 4}),
      {Arc(5, 0, 4, 0, 0, 0.5, 0), Arc(15, 0, 4, 0, 0, 0.5, 0), Arc(25, 9.99, 4, 0, 0, 0.5, 0),
       Arc(35, 9.99, 4, 0, 0, 0.5, 0)});
}

TEST(ShapeChain, ExactlyOnePitchGetsOneShape) {
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kOverlappingEllipses, .pitch = 10, .width = 4}),
               {Arc(5, 0, 4, 0, 0, 0.5, 0)});
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kRectangles, .pitch = 10, .width = 4}),
               {Line(1, 2, 1, -2), Line(1, -2, 9, -2), Line(9, -2, 9, 2), Line(9, 2, 1, 2)});
}

TEST(ShapeChain, ZeroWidth) {
  // Rectangles keep their two sides along the path, diamonds become four lines on it, ellipses
  // of flatness 0 are not drawn.
  ExpectPieces(Draw(kSegment, {.ltyp = kRectangles, .pitch = 10, .width = 0}),
               {Line(3.5, 0, 11.5, 0), Line(11.5, 0, 3.5, 0), Line(13.5, 0, 21.5, 0),
                Line(21.5, 0, 13.5, 0)});
  ExpectPieces(Draw(kSegment, {.ltyp = kDiamonds, .pitch = 10, .width = 0}),
               {Line(3.5, 0, 7.5, 0), Line(7.5, 0, 11.5, 0), Line(11.5, 0, 7.5, 0),
                Line(7.5, 0, 3.5, 0), Line(13.5, 0, 17.5, 0), Line(17.5, 0, 21.5, 0),
                Line(21.5, 0, 17.5, 0), Line(17.5, 0, 13.5, 0)});
  EXPECT_TRUE(Draw(kSegment, {.ltyp = kEllipses, .pitch = 10, .width = 0}).empty());
  EXPECT_TRUE(Draw(kSegment, {.ltyp = kOverlappingEllipses, .pitch = 10, .width = 0}).empty());
}

TEST(ShapeChain, NegativePitchDrawsNothing) {
  // PitchCount Int(25 / -10) = -2: no repeat; shape chains draw no lead lines either.
  for (const int32_t ltyp : PatternsOf(PatternFamily::Shape)) {
    EXPECT_TRUE(Draw(kSegment, {.ltyp = ltyp, .pitch = -10, .width = 4}).empty())
        << PatternName(ltyp);
  }
}

}  // namespace
}  // namespace generator_test
