// Plane geometry: cases worked out by hand (right angles, 45 degrees, vertical and parallel
// lines, collinear points) and properties over random input with a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "support/MyFunc.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 6.28318530717958;  // the 15-digit full turn, a little below 2 pi
constexpr double kTight = 1e-14;

TEST(RoundToTenDecimalsTest, RoundsToMultiplesOfTenToTheMinusTen) {
  EXPECT_EQ(RoundToTenDecimals(2.6e-10), 3e-10);
  EXPECT_EQ(RoundToTenDecimals(-2.6e-10), -3e-10);
  EXPECT_EQ(RoundToTenDecimals(2.4e-10), 2e-10);
  EXPECT_EQ(RoundToTenDecimals(359.9999999999), 359.9999999999);
  EXPECT_EQ(RoundToTenDecimals(359.99999999996), 360.0);
  EXPECT_EQ(RoundToTenDecimals(12.34567890126), 12.3456789013);
  EXPECT_EQ(RoundToTenDecimals(-12.34567890124), -12.3456789012);
  EXPECT_EQ(RoundToTenDecimals(1.23456789012345), 1.2345678901);
  EXPECT_EQ(RoundToTenDecimals(0.4e-10), 0.0);
  EXPECT_EQ(RoundToTenDecimals(100.0), 100.0);
  EXPECT_EQ(RoundToTenDecimals(-7.25), -7.25);
  EXPECT_EQ(RoundToTenDecimals(1e20), 1e20);
  EXPECT_EQ(RoundToTenDecimals(-1e300), -1e300);
}

TEST(RoundToTenDecimalsTest, NegativeZeroBecomesZero) {
  const double r = RoundToTenDecimals(-0.0);
  EXPECT_EQ(r, 0.0);
  EXPECT_FALSE(std::signbit(r));
}

TEST(IsNearlyEqualTest, ToleranceIsInclusive) {
  EXPECT_TRUE(IsNearlyEqual(0.0, 0.0));
  EXPECT_TRUE(IsNearlyEqual(0.0, 1e-10));
  EXPECT_TRUE(IsNearlyEqual(-1e-10, 0.0));
  EXPECT_TRUE(IsNearlyEqual(1.0, 1.0 + 1e-11));
  EXPECT_FALSE(IsNearlyEqual(0.0, 1.0000001e-10));
  EXPECT_FALSE(IsNearlyEqual(5.0, 5.000000001));
  EXPECT_FALSE(IsNearlyEqual(-1.0, 1.0));
}

TEST(RotateTest, QuarterAndHalfTurns) {
  double rx = 9, ry = 9;
  RotatePoint(1, 0, 0, 0, kPi / 2, rx, ry);
  EXPECT_NEAR(rx, 0.0, kTight);
  EXPECT_NEAR(ry, 1.0, kTight);
  RotatePoint(1, 0, 0, 0, -kPi / 2, rx, ry);
  EXPECT_NEAR(rx, 0.0, kTight);
  EXPECT_NEAR(ry, -1.0, kTight);
  RotatePoint(2, 1, 1, 1, kPi, rx, ry);
  EXPECT_NEAR(rx, 0.0, kTight);
  EXPECT_NEAR(ry, 1.0, kTight);
  // (3, 4) about (1, 1) by 45 degrees: offset (2, 3) becomes (-1, 5) / sqrt 2
  EXPECT_NEAR(RotateX(3, 4, 1, 1, kPi / 4), 1.0 - 1.0 / std::sqrt(2.0), kTight);
  EXPECT_NEAR(RotateY(3, 4, 1, 1, kPi / 4), 1.0 + 5.0 / std::sqrt(2.0), 1e-14);
  // a zero turn leaves the point exactly where it was
  EXPECT_EQ(RotateX(3.5, -2.25, 10, 20, 0.0), 3.5);
  EXPECT_EQ(RotateY(3.5, -2.25, 10, 20, 0.0), -2.25);
}

// Angles whose sine and cosine are known: the 3-4-5 triangle (cos 0.6, sin 0.8), 30 and 120
// degrees; off-centre, so that a mix-up of x and y, of centre and point or of the sine's sign
// shows in both results.
TEST(RotateTest, KnownAnglesAboutAnOffCentrePoint) {
  const double kTriangle = std::atan2(4.0, 3.0);
  const double kRoot3 = std::sqrt(3.0);
  struct Case {
    double x, y, cx, cy, a;
    double rx, ry;
  } cases[] = {
      // offset (5, 0) turns to (3, 4)
      {6, 2, 1, 2, kTriangle, 4, 6},
      // offset (2, 1) turns to (2 * 0.6 - 1 * 0.8, 2 * 0.8 + 1 * 0.6) = (0.4, 2.2)
      {-1, 8, -3, 7, kTriangle, -2.6, 9.2},
      // back by the same angle: offset (2, 1) turns to (2 * 0.6 + 0.8, -2 * 0.8 + 0.6) = (2, -1)
      {-1, 8, -3, 7, -kTriangle, -1, 6},
      // offset (0, 2) by 30 degrees: (-2 sin 30, 2 cos 30) = (-1, sqrt 3)
      {10, 12, 10, 10, kPi / 6, 9, 10 + kRoot3},
      // offset (2, 0) by 120 degrees: (2 cos 120, 2 sin 120) = (-1, sqrt 3)
      {2, -5, 0, -5, 2 * kPi / 3, -1, -5 + kRoot3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") about (" << c.cx << ", "
                                    << c.cy << ") by " << c.a);
    double rx = 0, ry = 0;
    RotatePoint(c.x, c.y, c.cx, c.cy, c.a, rx, ry);
    EXPECT_NEAR(rx, c.rx, 1e-13);
    EXPECT_NEAR(ry, c.ry, 1e-13);
    EXPECT_NEAR(RotateX(c.x, c.y, c.cx, c.cy, c.a), c.rx, 1e-13);
    EXPECT_NEAR(RotateY(c.x, c.y, c.cx, c.cy, c.a), c.ry, 1e-13);
  }
}

TEST(RotateTest, TurningBackGivesThePointBack) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-1000.0, 1000.0);
  std::uniform_real_distribution<double> angle(-10.0, 10.0);
  for (int i = 0; i < 2000; ++i) {
    const double x = coord(rng), y = coord(rng), cx = coord(rng), cy = coord(rng);
    const double a = angle(rng);
    double tx = 0, ty = 0, bx = 0, by = 0;
    RotatePoint(x, y, cx, cy, a, tx, ty);
    // the distance to the centre is kept
    EXPECT_NEAR(PointDistance(tx, ty, cx, cy), PointDistance(x, y, cx, cy), 1e-9);
    RotatePoint(tx, ty, cx, cy, -a, bx, by);
    EXPECT_NEAR(bx, x, 1e-9);
    EXPECT_NEAR(by, y, 1e-9);
  }
}

TEST(VectorAngleTest, NoDirectionGivesZero) {
  EXPECT_EQ(VectorAngle(0, 0), 0.0);
  EXPECT_EQ(VectorAngle(1e-15, -1e-15), 0.0);
  EXPECT_EQ(VectorAngle(-9e-15, 0), 0.0);
  // both components must be below 1e-14: this one points along -x
  EXPECT_EQ(VectorAngle(-1e-14, 0), VectorAngle(-1, 0));
}

TEST(VectorAngleTest, AHairBelowXIsZero) {
  EXPECT_EQ(VectorAngle(1, -1e-12), 0.0);
  EXPECT_EQ(VectorAngle(1, 1e-12), 0.0);
  EXPECT_EQ(VectorAngle(1, -1e-10), 0.0);
  EXPECT_FALSE(std::signbit(VectorAngle(1, -1e-12)));
  // twice the tolerance below +x is just under a full turn
  EXPECT_NEAR(VectorAngle(1, -2e-10), kFullTurn - 2e-10, 1e-15);
}

TEST(VectorAngleTest, MainDirections) {
  EXPECT_EQ(VectorAngle(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(VectorAngle(0, 1), kPi / 2);
  EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), kPi);
  EXPECT_DOUBLE_EQ(VectorAngle(1, 1), kPi / 4);
  EXPECT_DOUBLE_EQ(VectorAngle(-3, 3), 3 * kPi / 4);
  EXPECT_DOUBLE_EQ(VectorAngle(-2, -2), kFullTurn - 3 * kPi / 4);
  EXPECT_DOUBLE_EQ(VectorAngle(2, -2), kFullTurn - kPi / 4);
  // a zero y of either sign along -x gives pi, not pi lifted by the full turn
  EXPECT_DOUBLE_EQ(VectorAngle(-1, -0.0), kPi);
}

TEST(VectorAngleTest, NegativeAnglesAreLiftedByTheFifteenDigitTurn) {
  const double down = VectorAngle(0, -1);
  EXPECT_DOUBLE_EQ(down, kFullTurn - kPi / 2);
  // 2 pi - 6.28318530717958 is about 5.86e-15: the result is that much short of 3 pi / 2
  EXPECT_NEAR(3 * kPi / 2 - down, 5.86e-15, 1.5e-15);
  EXPECT_LT(down, 3 * kPi / 2);
}

TEST(VectorAngleTest, AlwaysWithinAFullTurn) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> comp(-1.0, 1.0);
  for (int i = 0; i < 10000; ++i) {
    const double a = VectorAngle(comp(rng), comp(rng));
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, kFullTurn);
  }
}

TEST(PointDistanceTest, Pythagoras) {
  EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0);
  EXPECT_EQ(PointDistance(-1, -1, 2, 3), 5.0);
  EXPECT_EQ(PointDistance(3, 4, 0, 0), 5.0);
  EXPECT_EQ(PointDistance(1, 1, 1, 1), 0.0);
  EXPECT_DOUBLE_EQ(PointDistance(0, 0, 1, 1), std::sqrt(2.0));
  // the squares do not overflow on the way
  EXPECT_DOUBLE_EQ(PointDistance(0, 0, 1e200, 1e200), std::sqrt(2.0) * 1e200);
}

TEST(PointLineDistanceTest, HeightAboveTheInfiniteLine) {
  EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 5, 3), 3.0, kTight);
  EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 5, -3), 3.0, kTight);
  EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 50, -3), 3.0, kTight);  // beyond the end
  EXPECT_NEAR(PointLineDistance(0, 0, 1, 1, 0, 2), std::sqrt(2.0), kTight);
  EXPECT_NEAR(PointLineDistance(2, 0, 2, 5, 5, 1), 3.0, kTight);
  EXPECT_NEAR(PointLineDistance(0, 0, 3, 4, 3, 4), 0.0, kTight);
  // coinciding line points: the line is taken along +x
  EXPECT_EQ(PointLineDistance(1, 1, 1, 1, 4, 5), 4.0);
}

TEST(PointWithinSegmentTest, FootOnTheSegmentAndSignedOffset) {
  double offset = 0;
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, 5, 2, offset));
  EXPECT_NEAR(offset, 2.0, kTight);
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, 5, -2, offset));
  EXPECT_NEAR(offset, -2.0, kTight);
  // along (3, 4), left is (-4, 3) / 5: the foot is the middle, 2.5 to the left
  EXPECT_TRUE(PointWithinSegment(0, 0, 3, 4, -0.5, 3.5, offset));
  EXPECT_NEAR(offset, 2.5, 1e-14);
  // going down -y, left is +x; the direction is lifted by the 15-digit turn, which is about
  // 6e-15 short of 2 pi, so the point is turned by that much too little
  EXPECT_TRUE(PointWithinSegment(0, 10, 0, 0, 1, 5, offset));
  EXPECT_NEAR(offset, 1.0, 1e-13);
  EXPECT_FALSE(PointWithinSegment(0, 0, 10, 0, 11, 0, offset));
  EXPECT_FALSE(PointWithinSegment(0, 0, 10, 0, -1, 5, offset));
  EXPECT_NEAR(offset, 5.0, kTight);
}

TEST(PointWithinSegmentTest, EndsHaveSlackOfTheTolerance) {
  double offset = 0;
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, 0, 0, offset));
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, 10, 0, offset));
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, -5e-11, 1, offset));
  EXPECT_TRUE(PointWithinSegment(0, 0, 10, 0, 10 + 5e-11, 1, offset));
  EXPECT_FALSE(PointWithinSegment(0, 0, 10, 0, -1e-9, 1, offset));
  EXPECT_FALSE(PointWithinSegment(0, 0, 10, 0, 10 + 1e-9, 1, offset));
  EXPECT_TRUE(PointWithinSegment(1, 2, 1, 7, 0, 7 + 5e-11, offset));
  EXPECT_FALSE(PointWithinSegment(1, 2, 1, 7, 0, 7 + 1e-9, offset));
}

TEST(LineIntersectionTest, ParallelLinesLeaveThePointAlone) {
  double ix = 123, iy = 456;
  EXPECT_EQ(LineIntersection(0, 0, 1, 0, 0, 1, 1, 1, ix, iy), 0);          // two horizontals
  EXPECT_EQ(LineIntersection(0, 0, 0, 1, 1, 0, 1, 5, ix, iy), 0);          // two verticals
  EXPECT_EQ(LineIntersection(0, 0, 1, 2, 0, 1, 1, 3, ix, iy), 0);          // slope 2 twice
  EXPECT_EQ(LineIntersection(0, 0, 2, 0, 1, 0, 3, 0, ix, iy), 0);          // the same line
  EXPECT_EQ(LineIntersection(0, 0, 1, 1, 0, 1, 1, 2 + 1e-11, ix, iy), 0);  // slopes 1e-11 apart
  EXPECT_EQ(ix, 123.0);
  EXPECT_EQ(iy, 456.0);
}

TEST(LineIntersectionTest, VerticalAndHorizontal) {
  double ix = 0, iy = 0;
  EXPECT_EQ(LineIntersection(2, 0, 2, 5, 0, 3, 5, 3, ix, iy), 1);
  EXPECT_EQ(ix, 2.0);
  EXPECT_EQ(iy, 3.0);
  EXPECT_EQ(LineIntersection(0, 3, 5, 3, 2, 0, 2, 5, ix, iy), 1);
  EXPECT_EQ(ix, 2.0);
  EXPECT_EQ(iy, 3.0);
  // x values 1e-11 apart count as vertical: ix is exactly the first x
  EXPECT_EQ(LineIntersection(5, 0, 5 + 1e-11, 10, 0, 2, 10, 2, ix, iy), 1);
  EXPECT_EQ(ix, 5.0);
  EXPECT_EQ(iy, 2.0);
  // a vertical line crossing a 45-degree line beyond the latter's end
  EXPECT_EQ(LineIntersection(4, -1, 4, 10, 0, 0, 1, 1, ix, iy), 2);
  EXPECT_EQ(ix, 4.0);
  EXPECT_NEAR(iy, 4.0, kTight);
}

TEST(LineIntersectionTest, OnBothSegmentsOrOffOne) {
  double ix = 0, iy = 0;
  EXPECT_EQ(LineIntersection(0, 0, 2, 2, 0, 2, 2, 0, ix, iy), 1);  // an X
  EXPECT_NEAR(ix, 1.0, kTight);
  EXPECT_NEAR(iy, 1.0, kTight);
  EXPECT_EQ(LineIntersection(0, 0, 1, 1, 1, 1, 2, 0, ix, iy), 1);  // shared end point
  EXPECT_NEAR(ix, 1.0, kTight);
  EXPECT_NEAR(iy, 1.0, kTight);
  EXPECT_EQ(LineIntersection(0, 0, 1, 1, 3, 0, 4, -1, ix, iy), 2);  // beyond both
  EXPECT_NEAR(ix, 1.5, kTight);
  EXPECT_NEAR(iy, 1.5, kTight);
  EXPECT_EQ(LineIntersection(0, 0, 10, 0, 5, 1, 5.5, 2, ix, iy), 2);  // beyond the second
  EXPECT_NEAR(ix, 4.5, kTight);
  EXPECT_NEAR(iy, 0.0, kTight);
}

TEST(LineIntersectionTest, CrossingOfRandomLinesThroughAKnownPoint) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(-500.0, 500.0);
  std::uniform_real_distribution<double> angle(0.1, kPi - 0.1);
  std::uniform_real_distribution<double> reach(1.0, 100.0);
  for (int i = 0; i < 2000; ++i) {
    const double px = coord(rng), py = coord(rng);
    const double a1 = angle(rng) - kPi / 2;  // never vertical
    const double a2 = a1 + angle(rng);       // never parallel to the first
    if (std::fabs(std::cos(a2)) < 1e-3) continue;
    const double r1 = reach(rng), r2 = reach(rng), r3 = reach(rng), r4 = reach(rng);
    double ix = 0, iy = 0;
    const int result =
        LineIntersection(px - r1 * std::cos(a1), py - r1 * std::sin(a1), px + r2 * std::cos(a1),
                         py + r2 * std::sin(a1), px - r3 * std::cos(a2), py - r3 * std::sin(a2),
                         px + r4 * std::cos(a2), py + r4 * std::sin(a2), ix, iy);
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(ix, px, 1e-6);
    EXPECT_NEAR(iy, py, 1e-6);
  }
}

struct Arc {
  double cx = 7, cy = 7, r = 7, sa = 7, ea = 7;
  bool ccw = true;
  bool found = false;
};

Arc Circle(double x1, double y1, double x2, double y2, double x3, double y3) {
  Arc arc;
  arc.found =
      CircleFrom3Points(x1, y1, x2, y2, x3, y3, arc.cx, arc.cy, arc.r, arc.sa, arc.ea, arc.ccw);
  return arc;
}

Arc CircleDeg(double x1, double y1, double x2, double y2, double x3, double y3) {
  Arc arc;
  arc.found =
      CircleFrom3PointsDeg(x1, y1, x2, y2, x3, y3, arc.cx, arc.cy, arc.r, arc.sa, arc.ea, arc.ccw);
  return arc;
}

TEST(CircleFrom3PointsTest, UpperHalfCounterClockwise) {
  const Arc arc = Circle(1, 0, 0, 1, -1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_NEAR(arc.cx, 0.0, kTight);
  EXPECT_NEAR(arc.cy, 0.0, kTight);
  EXPECT_NEAR(arc.r, 1.0, kTight);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_DOUBLE_EQ(arc.ea, kPi);
  EXPECT_TRUE(arc.ccw);
}

TEST(CircleFrom3PointsTest, UpperHalfClockwise) {
  const Arc arc = Circle(-1, 0, 0, 1, 1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_DOUBLE_EQ(arc.ea, kPi);
  EXPECT_FALSE(arc.ccw);
}

TEST(CircleFrom3PointsTest, LowerHalfRunsOverTheWrap) {
  Arc arc = Circle(1, 0, 0, -1, -1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_DOUBLE_EQ(arc.sa, kPi);
  EXPECT_EQ(arc.ea, 0.0);
  EXPECT_FALSE(arc.ccw);
  arc = Circle(-1, 0, 0, -1, 1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_DOUBLE_EQ(arc.sa, kPi);
  EXPECT_EQ(arc.ea, 0.0);
  EXPECT_TRUE(arc.ccw);
}

TEST(CircleFrom3PointsTest, QuarterArcAcrossAngleZero) {
  // from 315 degrees through 0 to 45 degrees on the circle of radius sqrt 2 about (0, 0)
  const Arc arc = Circle(1, -1, std::sqrt(2.0), 0, 1, 1);
  ASSERT_TRUE(arc.found);
  EXPECT_NEAR(arc.cx, 0.0, 1e-12);
  EXPECT_NEAR(arc.cy, 0.0, 1e-12);
  EXPECT_NEAR(arc.r, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(arc.sa, kFullTurn - kPi / 4, 1e-12);
  EXPECT_NEAR(arc.ea, kPi / 4, 1e-12);
  EXPECT_TRUE(arc.ccw);
}

TEST(CircleFrom3PointsTest, CentreAwayFromTheOrigin) {
  // centre (2, 3), radius 5
  const Arc arc = Circle(7, 3, 2, 8, -3, 3);
  ASSERT_TRUE(arc.found);
  EXPECT_EQ(arc.cx, 2.0);
  EXPECT_EQ(arc.cy, 3.0);
  EXPECT_EQ(arc.r, 5.0);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_DOUBLE_EQ(arc.ea, kPi);
  EXPECT_TRUE(arc.ccw);
}

TEST(CircleFrom3PointsTest, NoCircleGivesZeros) {
  for (const Arc& arc : {Circle(0, 0, 1, 1, 2, 2),     // collinear
                         Circle(0, 0, 2, 2, 1, 1),     // collinear, middle point last
                         Circle(1, 1, 1, 1, 3, 3),     // points 1 and 2 coincide
                         Circle(1, 0, 0, 1, 1, 0),     // points 1 and 3 coincide
                         Circle(5, 5, 5, 5, 5, 5)}) {  // all three coincide
    EXPECT_FALSE(arc.found);
    EXPECT_EQ(arc.cx, 0.0);
    EXPECT_EQ(arc.cy, 0.0);
    EXPECT_EQ(arc.r, 0.0);
    EXPECT_EQ(arc.sa, 0.0);
    EXPECT_EQ(arc.ea, 0.0);
    EXPECT_FALSE(arc.ccw);
  }
}

TEST(CircleFrom3PointsTest, RandomCircles) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  std::uniform_real_distribution<double> radius(0.5, 50.0);
  std::uniform_real_distribution<double> turn(0.0, 2 * kPi);
  for (int i = 0; i < 2000; ++i) {
    const double cx = coord(rng), cy = coord(rng), r = radius(rng);
    const double t1 = turn(rng), t2 = turn(rng), t3 = turn(rng);
    auto gap = [](double a, double b) {
      const double d = std::fabs(a - b);
      return std::min(d, 2 * kPi - d);
    };
    if (gap(t1, t2) < 0.05 || gap(t2, t3) < 0.05 || gap(t1, t3) < 0.05) continue;
    const double x1 = cx + r * std::cos(t1), y1 = cy + r * std::sin(t1);
    const double x2 = cx + r * std::cos(t2), y2 = cy + r * std::sin(t2);
    const double x3 = cx + r * std::cos(t3), y3 = cy + r * std::sin(t3);
    const Arc arc = Circle(x1, y1, x2, y2, x3, y3);
    ASSERT_TRUE(arc.found);
    EXPECT_NEAR(arc.cx, cx, 1e-8);
    EXPECT_NEAR(arc.cy, cy, 1e-8);
    EXPECT_NEAR(arc.r, r, 1e-8);
    // ccw: the turn from point 1 through 2 to 3 is to the left
    const double cross = (x2 - x1) * (y3 - y2) - (y2 - y1) * (x3 - x2);
    EXPECT_EQ(arc.ccw, cross > 0);
    // the arc starts at point 1 when ccw, else at point 3, and passes through point 2
    const double a1 = VectorAngle(x1 - arc.cx, y1 - arc.cy);
    const double a2 = VectorAngle(x2 - arc.cx, y2 - arc.cy);
    const double a3 = VectorAngle(x3 - arc.cx, y3 - arc.cy);
    EXPECT_EQ(arc.sa, arc.ccw ? a1 : a3);
    EXPECT_EQ(arc.ea, arc.ccw ? a3 : a1);
    auto along = [&](double a) { return std::fmod(a - arc.sa + 4 * kPi, 2 * kPi); };
    EXPECT_LT(along(a2), along(arc.ea));
  }
}

TEST(CircleFrom3PointsDegTest, AnglesInDegrees) {
  Arc arc = CircleDeg(1, 0, 0, 1, -1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_EQ(arc.ea, 180.0);
  EXPECT_NEAR(arc.r, 1.0, kTight);
  EXPECT_TRUE(arc.ccw);

  arc = CircleDeg(1, 0, 0, -1, -1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_EQ(arc.sa, 180.0);
  EXPECT_EQ(arc.ea, 0.0);
  EXPECT_FALSE(arc.ccw);

  // 315 degrees comes from the 15-digit full turn, 3.4e-13 degrees short, and is rounded to
  // ten decimals
  arc = CircleDeg(1, -1, std::sqrt(2.0), 0, 1, 1);
  ASSERT_TRUE(arc.found);
  EXPECT_EQ(arc.sa, 315.0);
  EXPECT_EQ(arc.ea, 45.0);

  arc = CircleDeg(0, 0, 1, 1, 2, 2);
  EXPECT_FALSE(arc.found);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_EQ(arc.ea, 0.0);
  EXPECT_EQ(arc.r, 0.0);
}

TEST(CircleFrom3PointsDegTest, DegreesStayBelow360) {
  // point 1 at angle -1.5e-10 from the centre, clockwise through 270 to 180 degrees: the
  // arc's end is just under a full turn, not 360
  const double t = -1.5e-10;
  const Arc arc = CircleDeg(std::cos(t), std::sin(t), 0, -1, -1, 0);
  ASSERT_TRUE(arc.found);
  EXPECT_FALSE(arc.ccw);
  EXPECT_EQ(arc.sa, 180.0);
  EXPECT_LT(arc.ea, 360.0);
  EXPECT_GT(arc.ea, 359.99999999);
}

}  // namespace
