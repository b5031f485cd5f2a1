// Arcs of a scene as SVG paths: worked out by hand (the scene's own geometry and its fitting
// into pixels: tests/scene).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "host/svg_picture.h"
#include "scene/scene.h"

namespace {

using drawing::ArcShape;

// The arc flags of the written path. The picture's y axis points down, so an arc that runs
// counter-clockwise in the drawing runs in SVG's negative-angle direction: sweep flag 0.
struct ArcFlags {
  int large = -1;
  int sweep = -1;
  int arcs = 0;
};

ArcFlags FlagsOf(const ArcShape& arc) {
  drawing::Scene scene;
  scene.items.push_back(drawing::Item{"arc", drawing::Tone::Reply, 0, false, {arc}});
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
  drawing::Scene scene;
  scene.items.push_back(drawing::Item{
      "arc", drawing::Tone::Reply, 0, false, {ArcShape{{0.0, 0.0}, 10.0, 1.0, 0.0, 0.0, 180.0}}});
  const std::string svg = host::RenderPicture(scene, 200.0);
  const std::regex path(
      "d=\"M([-0-9.]+),([-0-9.]+) A[^ ]+ [^ ]+ [01],[01] ([-0-9.]+),([-0-9.]+)\"");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, path)) << svg;
  EXPECT_GT(std::stod(m[1]), std::stod(m[3]));
  EXPECT_NEAR(std::stod(m[2]), std::stod(m[4]), 0.01);
}

}  // namespace
