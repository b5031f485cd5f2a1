// The scene's mapping to pixels: worked out by hand (the scene's own geometry: tests/scene).
#include "host/scene_names.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cmath>
#include <regex>
#include <string>

#include "host/svg_picture.h"

namespace {

using host::ArcShape;
using host::Bounds;
using host::Frame;
using host::PixelBox;
using host::Point;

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

// The arc flags of the written path. The picture's y axis points down, so an arc that runs
// counter-clockwise in the drawing runs in SVG's negative-angle direction: sweep flag 0.
struct ArcFlags {
  int large = -1;
  int sweep = -1;
  int arcs = 0;
};

ArcFlags FlagsOf(const ArcShape& arc) {
  host::Scene scene;
  scene.items.push_back(host::Item{"arc", host::Tone::Reply, 0, false, {arc}});
  const std::string svg = host::RenderPicture(scene, 200.0);
  const std::regex command("A[-0-9.]+,[-0-9.]+ [-0-9.]+ ([01]),([01]) ");
  ArcFlags flags;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), command);
       it != std::sregex_iterator(); ++it) {
    flags.large = std::stoi((*it)[1]);
    flags.sweep = std::stoi((*it)[2]);
    ++flags.arcs;
  }
  return flags;
}

TEST(ArcPathTest, UpperHalfCircleIsOneSmallNegativeAngleArc) {
  const ArcFlags flags = FlagsOf(ArcShape{{0.0, 0.0}, 10.0, 1.0, 0.0, 0.0, 180.0});
  EXPECT_EQ(flags.arcs, 1);
  EXPECT_EQ(flags.large, 0);
  EXPECT_EQ(flags.sweep, 0);
}

TEST(ArcPathTest, ThreeQuarterArcIsLarge) {
  const ArcFlags flags = FlagsOf(ArcShape{{0.0, 0.0}, 10.0, 1.0, 0.0, 0.0, 270.0});
  EXPECT_EQ(flags.large, 1);
  EXPECT_EQ(flags.sweep, 0);
}

TEST(ArcPathTest, NegativeFlatnessMirrorsTheDirection) {
  const ArcFlags flags = FlagsOf(ArcShape{{0.0, 0.0}, 10.0, -0.5, 0.0, 0.0, 90.0});
  EXPECT_EQ(flags.sweep, 1);
}

TEST(ArcPathTest, EqualAnglesDrawTheWholeEllipseInTwoHalves) {
  const ArcFlags flags = FlagsOf(ArcShape{{0.0, 0.0}, 10.0, 0.5, 30.0, 45.0, 45.0});
  EXPECT_EQ(flags.arcs, 2);
  EXPECT_EQ(flags.large, 0);
}

TEST(ArcPathTest, UpperHalfEndsLeftOfWhereItStarts) {
  // From angle 0 (right of the centre) to 180 (left of it): the path's end x is smaller.
  host::Scene scene;
  scene.items.push_back(host::Item{
      "arc", host::Tone::Reply, 0, false, {ArcShape{{0.0, 0.0}, 10.0, 1.0, 0.0, 0.0, 180.0}}});
  const std::string svg = host::RenderPicture(scene, 200.0);
  const std::regex path(
      "d=\"M([-0-9.]+),([-0-9.]+) A[^ ]+ [^ ]+ [01],[01] ([-0-9.]+),([-0-9.]+)\"");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, path)) << svg;
  EXPECT_GT(std::stod(m[1]), std::stod(m[3]));
  EXPECT_NEAR(std::stod(m[2]), std::stod(m[4]), 0.01);
}

}  // namespace
