// Fitting a drawing into a box of pixels: worked out by hand.
#include "scene/fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using drawing::Bounds;
using drawing::Frame;
using drawing::PixelBox;
using drawing::Point;

TEST(FrameTest, YUpDrawingMapsToYDownPixelsCentred) {
  // 100 x 50 into a 240 x 140 box with margin 20: 200 x 100 usable, scale 2 either way.
  const Bounds drawing{0.0, 0.0, 100.0, 50.0, false};
  const Frame frame(drawing, PixelBox{0.0, 0.0, 240.0, 140.0}, 20.0);
  EXPECT_DOUBLE_EQ(frame.Scale(), 2.0);
  const Point origin = frame.Map({0.0, 0.0});
  EXPECT_DOUBLE_EQ(origin.x, 20.0);
  EXPECT_DOUBLE_EQ(origin.y, 120.0);
  const Point corner = frame.Map({100.0, 50.0});
  EXPECT_DOUBLE_EQ(corner.x, 220.0);
  EXPECT_DOUBLE_EQ(corner.y, 20.0);
}

TEST(FrameTest, NarrowDrawingIsCentredAcross) {
  // 10 x 50 in a 240 x 140 box, margin 20: the height decides (scale 2), the drawing is 20
  // wide and sits in the middle: x from 110 to 130.
  const Bounds drawing{0.0, 0.0, 10.0, 50.0, false};
  const Frame frame(drawing, PixelBox{0.0, 0.0, 240.0, 140.0}, 20.0);
  EXPECT_DOUBLE_EQ(frame.Scale(), 2.0);
  EXPECT_DOUBLE_EQ(frame.Map({0.0, 0.0}).x, 110.0);
  EXPECT_DOUBLE_EQ(frame.Map({10.0, 0.0}).x, 130.0);
}

TEST(FrameTest, EmptyAndPointDrawingsStillGetAFiniteScale) {
  const Frame empty(Bounds{}, PixelBox{0.0, 0.0, 200.0, 200.0}, 10.0);
  EXPECT_TRUE(std::isfinite(empty.Scale()));
  EXPECT_GT(empty.Scale(), 0.0);
  const Bounds point{5.0, 5.0, 5.0, 5.0, false};
  const Frame single(point, PixelBox{0.0, 0.0, 200.0, 200.0}, 10.0);
  EXPECT_TRUE(std::isfinite(single.Scale()));
  const Point centre = single.Map({5.0, 5.0});
  EXPECT_NEAR(centre.x, 100.0, 1e-9);
  EXPECT_NEAR(centre.y, 100.0, 1e-9);
}

TEST(FrameTest, FarCornersOfTheLargestDrawingStayFinite) {
  // -1e308 .. 1e308 across: the full width overflows, its half (1e308) does not. Into 200 x 200
  // with margin 10 the scale is 180 / 2 / 1e308 = 9e-307, and the corners land on the margin.
  const Bounds drawing{-1e308, -1e308, 1e308, 1e308, false};
  const Frame frame(drawing, PixelBox{0.0, 0.0, 200.0, 200.0}, 10.0);
  EXPECT_DOUBLE_EQ(frame.Scale(), 9e-307);
  const Point low = frame.Map({-1e308, -1e308});
  EXPECT_NEAR(low.x, 10.0, 1e-9);
  EXPECT_NEAR(low.y, 190.0, 1e-9);
  const Point high = frame.Map({1e308, 1e308});
  EXPECT_NEAR(high.x, 190.0, 1e-9);
  EXPECT_NEAR(high.y, 10.0, 1e-9);
}

// A drawing a picometre wide counts as one point in millimetres (the default), and is fitted
// to its own size when only a true point counts as one: 1e-12 x 0.5e-12 into 200 x 100 usable
// pixels gives the scale 2e14 either way, and the drawing fills the box from corner to corner.
TEST(FrameTest, TinyDrawingIsAPointUnlessOnlyATruePointIs) {
  const Bounds drawing{0.0, 0.0, 1e-12, 0.5e-12, false};
  const PixelBox box{0.0, 0.0, 240.0, 140.0};
  const Frame asPoint(drawing, box, 20.0);
  EXPECT_DOUBLE_EQ(asPoint.Scale(), 100.0);  // a unit area round the first corner: 100 / 1
  const Frame fitted(drawing, box, 20.0, 0.0);
  EXPECT_NEAR(fitted.Scale(), 2e14, 1.0);
  const Point origin = fitted.Map({0.0, 0.0});
  EXPECT_NEAR(origin.x, 20.0, 1e-9);
  EXPECT_NEAR(origin.y, 120.0, 1e-9);
  const Point corner = fitted.Map({1e-12, 0.5e-12});
  EXPECT_NEAR(corner.x, 220.0, 1e-9);
  EXPECT_NEAR(corner.y, 20.0, 1e-9);
  // a true point still gets the unit area
  const Frame single(Bounds{3.0, 4.0, 3.0, 4.0, false}, box, 20.0, 0.0);
  EXPECT_DOUBLE_EQ(single.Scale(), 100.0);
}

}  // namespace
