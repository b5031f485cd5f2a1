// The scene's own geometry, and entities of an exchange object turned into scene items: worked
// out by hand. Both platforms build the scene (the dialog's preview draws from it).
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "scene/scene_from_exchange.h"

namespace {

using drawing::ArcShape;
using drawing::ArcSweepDeg;
using drawing::Bounds;
using drawing::EllipsePoint;
using drawing::Point;

struct SweepCase {
  double start, end, expected;
};

class ArcSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(ArcSweepTest, CounterClockwiseFromStartToEnd) {
  EXPECT_NEAR(ArcSweepDeg(GetParam().start, GetParam().end), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, ArcSweepTest,
                         testing::Values(SweepCase{0, 180, 180}, SweepCase{180, 0, 180},
                                         SweepCase{350, 10, 20}, SweepCase{10, 350, 340},
                                         SweepCase{-90, 90, 180},
                                         // equal ends, or whole turns apart: the whole ellipse
                                         SweepCase{0, 0, 360}, SweepCase{45, 45, 360},
                                         SweepCase{0, 360, 360}, SweepCase{0, 720, 360}));

TEST(EllipsePointTest, AxesFollowTheTilt) {
  // Radius 2 along the tilt (90 degrees: straight up), 2 * 0.5 = 1 across it (pointing left).
  const ArcShape arc{{1.0, 2.0}, 2.0, 0.5, 90.0, 0.0, 0.0};
  const Point along = EllipsePoint(arc, 0.0);
  EXPECT_NEAR(along.x, 1.0, 1e-12);
  EXPECT_NEAR(along.y, 4.0, 1e-12);
  const Point across = EllipsePoint(arc, 90.0);
  EXPECT_NEAR(across.x, 0.0, 1e-12);
  EXPECT_NEAR(across.y, 2.0, 1e-12);
}

TEST(BoundsTest, PointsThatCannotBeDrawnDoNotCount) {
  Bounds bounds;
  bounds.Include({std::numeric_limits<double>::quiet_NaN(), 5.0});
  bounds.Include({std::numeric_limits<double>::infinity(), 5.0});
  EXPECT_TRUE(bounds.empty);
  bounds.Include({1.0, 2.0});
  bounds.Include({-3.0, 4.0});
  EXPECT_FALSE(bounds.empty);
  EXPECT_EQ(bounds.minX, -3.0);
  EXPECT_EQ(bounds.maxX, 1.0);
  EXPECT_EQ(bounds.minY, 2.0);
  EXPECT_EQ(bounds.maxY, 4.0);
}

// Command lines read back into an exchange object, then into items: a line keeps its two ends, an
// arc its centre, radius, flatness, tilt and the two angles (degrees, as the command gives them).
TEST(SceneFromExchangeTest, LinesAndArcsFromCommandLines) {
  const std::vector<std::u16string> lines{u"0 0 10 0", u"ci 5 5 2 0 90 0.5 30", u"2.5 -1 2.5 7"};
  TJGdata data;
  data.ParseLines(lines);
  drawing::Scene scene;
  drawing::AddExchangeDrawing(scene, data, drawing::DrawingLook{drawing::Tone::Reply, 1, false});
  ASSERT_EQ(scene.items.size(), 3u);
  EXPECT_EQ(scene.items[0].kind, "line");
  EXPECT_EQ(scene.items[1].kind, "line");
  EXPECT_EQ(scene.items[2].kind, "arc");
  for (const drawing::Item& item : scene.items) {
    EXPECT_EQ(item.tone, drawing::Tone::Reply);
    EXPECT_EQ(item.series, 1);
  }
  const auto& second = std::get<drawing::PolyShape>(scene.items[1].shapes.at(0));
  ASSERT_EQ(second.rings.size(), 1u);
  EXPECT_EQ(second.rings[0][0].x, 2.5);
  EXPECT_EQ(second.rings[0][0].y, -1.0);
  EXPECT_EQ(second.rings[0][1].x, 2.5);
  EXPECT_EQ(second.rings[0][1].y, 7.0);
  const auto& arc = std::get<ArcShape>(scene.items[2].shapes.at(0));
  EXPECT_EQ(arc.centre.x, 5.0);
  EXPECT_EQ(arc.centre.y, 5.0);
  EXPECT_EQ(arc.r, 2.0);
  EXPECT_EQ(arc.h, 0.5);
  EXPECT_EQ(arc.tiltDeg, 30.0);
  EXPECT_EQ(arc.startDeg, 0.0);
  EXPECT_EQ(arc.endDeg, 90.0);
  // The arc's end at 90 degrees: 2 * 0.5 = 1 across the tilt, toward 120 degrees.
  const Point end = EllipsePoint(arc, arc.endDeg);
  EXPECT_NEAR(end.x, 5.0 - 0.5, 1e-12);
  EXPECT_NEAR(end.y, 5.0 + 0.8660254037844386, 1e-12);
}

}  // namespace
