// The dialog's preview: the sample path, what the generator draws along it (read back into lines
// and arcs), and the picture a panel gets. Coordinates worked out by hand.
#include "dialog/preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace {

using drawing::ArcShape;
using drawing::Point;
using drawing::PolyShape;

// The sample path for pitch 10 and width 8 (or 6): s = max(10, 8 / 2) = 10, a run of 44 along +x,
// then 33 at 120 degrees: (44 + 33 cos 120, 33 sin 120) = (27.5, 16.5 * sqrt 3).
constexpr double kRoot3 = 1.7320508075688772;
const Point kCorner{44.0, 0.0};
const Point kEnd{27.5, 16.5 * kRoot3};

struct Segment {
  Point from, to;
};

std::vector<Segment> LinesOf(const drawing::Scene& scene) {
  std::vector<Segment> lines;
  for (const drawing::Item& item : scene.items) {
    if (item.kind != "line") continue;
    const auto& poly = std::get<PolyShape>(item.shapes.at(0));
    lines.push_back({poly.rings.at(0).at(0), poly.rings.at(0).at(1)});
  }
  return lines;
}

std::vector<ArcShape> ArcsOf(const drawing::Scene& scene) {
  std::vector<ArcShape> arcs;
  for (const drawing::Item& item : scene.items) {
    if (item.kind == "arc") arcs.push_back(std::get<ArcShape>(item.shapes.at(0)));
  }
  return arcs;
}

void ExpectPoint(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

void ExpectSegment(const Segment& actual, Point from, Point to, const std::string& what) {
  ExpectPoint(actual.from, from, what + " start");
  ExpectPoint(actual.to, to, what + " end");
}

TEST(PreviewPathTest, StraightRunThenATurnScaledByPitchOrHalfWidth) {
  const std::vector<Point> path = PreviewPath(0, 10.0, 8.0);
  ASSERT_EQ(path.size(), 3u);
  ExpectPoint(path[0], {0.0, 0.0}, "start");
  ExpectPoint(path[1], kCorner, "corner");
  ExpectPoint(path[2], kEnd, "end");
  // Width 40 > 2 * pitch: s = 20, so the run is 88 long.
  EXPECT_DOUBLE_EQ(PreviewPath(0, 10.0, 40.0)[1].x, 88.0);
  // A pitched pattern keeps to 120 repeats over its 7.7 s: pitch 0.01 and width 100 give
  // s = min(50, 0.01 * 120 / 7.7); the run is 4.4 s.
  EXPECT_NEAR(PreviewPath(6, 0.01, 100.0)[1].x, 4.4 * 0.01 * 120 / 7.7, 1e-12);
  // The parallel lines draw no repeats, so no limit there.
  EXPECT_DOUBLE_EQ(PreviewPath(0, 0.01, 100.0)[1].x, 4.4 * 50);
}

// Two lines at +-4 from the path. At the corner the path turns by 120 degrees, leaving an inner
// angle of 60: the inner (left) lines meet 4 / tan 30 = 4 sqrt 3 before the corner, the outer
// (right) ones as far past it. The second segment's left line lies toward 210 degrees, moved by
// 4 (cos 210, sin 210) = (-2 sqrt 3, -2); its right line toward 30 degrees, (2 sqrt 3, 2).
TEST(PatternSceneTest, ParallelLinesMitredAtTheTurn) {
  const auto path = PreviewPath(0, 10.0, 8.0);
  const std::vector<Segment> lines = LinesOf(PatternScene(0, 10.0, 8.0, path));
  ASSERT_EQ(lines.size(), 4u);
  const double m = 4.0 * kRoot3;
  ExpectSegment(lines[0], {0.0, 4.0}, {44.0 - m, 4.0}, "run, left");
  ExpectSegment(lines[1], {0.0, -4.0}, {44.0 + m, -4.0}, "run, right");
  ExpectSegment(lines[2], {44.0 - m, 4.0}, {kEnd.x - 2 * kRoot3, kEnd.y - 2.0}, "turn, left");
  ExpectSegment(lines[3], {44.0 + m, -4.0}, {kEnd.x + 2 * kRoot3, kEnd.y + 2.0}, "turn, right");
  EXPECT_TRUE(ArcsOf(PatternScene(0, 10.0, 8.0, path)).empty());
}

// Teeth on the left, pitch 10, width 8. The run of 44 holds 4 pitches; the 4 left over make a
// lead-in and a lead-out of 2. Each tooth goes up (5, 4) and down (5, -4). The turn of 33 holds
// 3 pitches with leads of 1.5: its lead-in ends 1.5 along 120 degrees from the corner,
// (44 - 0.75, 0.75 sqrt 3).
TEST(PatternSceneTest, ZigzagTeethBetweenLeadInAndLeadOut) {
  const auto path = PreviewPath(4, 10.0, 8.0);
  const std::vector<Segment> lines = LinesOf(PatternScene(4, 10.0, 8.0, path));
  ASSERT_EQ(lines.size(), 10u + 8u);  // 1 + 2 * 4 + 1 on the run, 1 + 2 * 3 + 1 on the turn
  ExpectSegment(lines[0], {0.0, 0.0}, {2.0, 0.0}, "lead-in");
  for (int j = 0; j < 4; ++j) {
    const double x = 2.0 + 10.0 * j;
    const std::string tooth = "tooth " + std::to_string(j + 1);
    ExpectSegment(lines[1 + 2 * j], {x, 0.0}, {x + 5.0, 4.0}, tooth + " up");
    ExpectSegment(lines[2 + 2 * j], {x + 5.0, 4.0}, {x + 10.0, 0.0}, tooth + " down");
  }
  ExpectSegment(lines[9], {42.0, 0.0}, {44.0, 0.0}, "lead-out");
  ExpectSegment(lines[10], kCorner, {43.25, 0.75 * kRoot3}, "lead-in of the turn");
  ExpectSegment(lines[17], {kEnd.x + 0.75, kEnd.y - 0.75 * kRoot3}, kEnd, "lead-out of the turn");
}

// Ellipses, pitch 10, width 6: each takes 0.8 of its pitch (8 long, so r = 4) with a margin of 1,
// and is 6 across (flatness 6 / 8 = 0.75). On the run the pitches start at 2, 12, 22, 32, so the
// centres lie at 7, 17, 27, 37; on the turn they start 1.5 from the corner, centres at 6.5, 16.5
// and 26.5 along 120 degrees, tilted by 120.
TEST(PatternSceneTest, EllipsesOnePerPitchAsWholeArcs) {
  const auto path = PreviewPath(13, 10.0, 6.0);
  const drawing::Scene scene = PatternScene(13, 10.0, 6.0, path);
  EXPECT_TRUE(LinesOf(scene).empty());
  const std::vector<ArcShape> arcs = ArcsOf(scene);
  ASSERT_EQ(arcs.size(), 7u);
  for (size_t k = 0; k < arcs.size(); ++k) {
    const std::string what = "ellipse " + std::to_string(k + 1);
    const bool onRun = k < 4;
    const double n = static_cast<double>(onRun ? k : k - 4);
    const double along = onRun ? 7.0 + 10.0 * n : 6.5 + 10.0 * n;
    const Point centre = onRun ? Point{along, 0.0} : Point{44.0 - along / 2, along * kRoot3 / 2};
    ExpectPoint(arcs[k].centre, centre, what);
    EXPECT_NEAR(arcs[k].r, 4.0, 1e-12) << what;
    EXPECT_NEAR(arcs[k].h, 0.75, 1e-12) << what;
    EXPECT_NEAR(arcs[k].tiltDeg, onRun ? 0.0 : 120.0, 1e-9) << what;
    EXPECT_EQ(drawing::ArcSweepDeg(arcs[k].startDeg, arcs[k].endDeg), 360.0) << what;
  }
}

// ---- The picture -------------------------------------------------------------------------------

constexpr double kPanelWidth = 240.0;
constexpr double kPanelHeight = 285.0;

PresetRowInput Row(int32_t ltyp, std::u16string pitch, std::u16string width) {
  return {ltyp, std::move(pitch), std::move(width)};
}

TEST(PreviewPictureTest, PlainPathIsTheGuideItself) {
  const auto picture = BuildPreviewPicture(Row(-1, u"10", u"8"), kPanelWidth, kPanelHeight);
  ASSERT_EQ(picture.guide.size(), 1u);
  ASSERT_EQ(picture.guide[0].size(), 3u);
  ASSERT_EQ(picture.lines.size(), 2u);  // one line a segment
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(picture.lines[k][0].x, picture.guide[0][k].x, 1e-9);
    EXPECT_NEAR(picture.lines[k][0].y, picture.guide[0][k].y, 1e-9);
    EXPECT_NEAR(picture.lines[k][1].x, picture.guide[0][k + 1].x, 1e-9);
    EXPECT_NEAR(picture.lines[k][1].y, picture.guide[0][k + 1].y, 1e-9);
  }
}

// The plain path spans 44 across (0 .. 44, the turn goes back to 27.5) and 16.5 sqrt 3 = 28.58
// up. One note line of 14 pixels and half a margin leave 285 - 19 - 20 = 246 for the drawing,
// 220 across: the scale is 220 / 44 = 5, the run is 220 pixels long and lies at the bottom of the
// centred drawing, y = 10 + 246 / 2 + 28.58 * 5 / 2; y runs down.
TEST(PreviewPictureTest, FittedIntoThePanelAboveTheNotesWithYDown) {
  const auto picture = BuildPreviewPicture(Row(-1, u"10", u"8"), kPanelWidth, kPanelHeight);
  const auto& path = picture.guide.at(0);
  const double runY = 10.0 + 246.0 / 2 + 16.5 * kRoot3 * 5.0 / 2;
  EXPECT_NEAR(path[0].x, 10.0, 1e-9);
  EXPECT_NEAR(path[0].y, runY, 1e-9);
  EXPECT_NEAR(path[1].x, 230.0, 1e-9);
  EXPECT_NEAR(path[1].y, runY, 1e-9);
  EXPECT_NEAR(path[2].x, 10.0 + 27.5 * 5, 1e-9);
  EXPECT_NEAR(path[2].y, runY - 16.5 * kRoot3 * 5, 1e-9);
}

// The picture keeps width and pitch in proportion: pitch 10 and width 8 give s = 10, so the two
// lines of the run lie 8 / 44 of the run's length apart.
TEST(PreviewPictureTest, ParallelLinesApartByTheWidthInProportionToThePath) {
  const auto picture = BuildPreviewPicture(Row(0, u"10", u"8"), kPanelWidth, kPanelHeight);
  ASSERT_EQ(picture.lines.size(), 4u);
  const auto& path = picture.guide.at(0);
  const double runLength = path[1].x - path[0].x;
  EXPECT_NEAR(picture.lines[1][0].y - picture.lines[0][0].y, runLength * 8.0 / 44.0, 1e-9);
  for (const auto& line : picture.lines) {
    for (const auto& p : line) {
      EXPECT_GE(p.x, 0.0);
      EXPECT_LE(p.x, kPanelWidth);
      EXPECT_GE(p.y, 0.0);
      EXPECT_LE(p.y, kPanelHeight - 14.0);
    }
  }
}

struct NoteCase {
  std::u16string pitch, width;
  std::vector<std::u16string> notes;
};

class PreviewNotesTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(PreviewNotesTest, ValuesAsOkStoresThemAndWhyOne) {
  const NoteCase& c = GetParam();
  EXPECT_EQ(BuildPreviewPicture(Row(6, c.pitch, c.width), kPanelWidth, kPanelHeight).notes,
            c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PreviewNotesTest,
    ::testing::Values(NoteCase{u"10", u"8", {u"ピッチ 10　幅 8"}},
                      NoteCase{u"2.5", u"1e2", {u"ピッチ 2.5　幅 100"}},
                      NoteCase{u"abc", u"8", {u"ピッチ 1　幅 8", u"ピッチは正の数でないため 1"}},
                      NoteCase{u"10", u"-3", {u"ピッチ 10　幅 1", u"幅は正の数でないため 1"}},
                      NoteCase{u"0", u"", {u"ピッチ 1　幅 1", u"ピッチと幅は正の数でないため 1"}}));

// An entry not a positive number draws as 1: "x" for the pitch draws what "1" draws. Its second
// note line takes 14 pixels off the drawing's height; the width limits the scale here, so the
// drawing only moves up by half of that.
TEST(PreviewPictureTest, EntryNotPositiveDrawsAsOne) {
  const auto typed = BuildPreviewPicture(Row(6, u"x", u"8"), kPanelWidth, kPanelHeight);
  const auto one = BuildPreviewPicture(Row(6, u"1", u"8"), kPanelWidth, kPanelHeight);
  ASSERT_EQ(typed.notes.size(), 2u);
  ASSERT_EQ(one.notes.size(), 1u);
  ASSERT_EQ(typed.lines.size(), one.lines.size());
  for (size_t k = 0; k < one.lines.size(); ++k) {
    ASSERT_EQ(typed.lines[k].size(), one.lines[k].size());
    for (size_t n = 0; n < one.lines[k].size(); ++n) {
      EXPECT_NEAR(typed.lines[k][n].x, one.lines[k][n].x, 1e-9);
      EXPECT_NEAR(typed.lines[k][n].y, one.lines[k][n].y - 7.0, 1e-9);
    }
  }
}

// Extreme entries stay cheap and finite: a pitch far larger than the path (no repeat fits, the
// path is drawn plain), a pitch far smaller than the width (held to about 120 repeats), and sizes
// near the ends of the double range.
TEST(PreviewPictureTest, ExtremeSizesStayFewAndFinite) {
  const struct {
    int32_t ltyp;
    const char16_t* pitch;
    const char16_t* width;
  } cases[] = {{6, u"1000", u"1"},        {6, u"0.0001", u"1000"}, {14, u"1e-300", u"1e300"},
               {11, u"1e300", u"1e-300"}, {3, u"1e308", u"1e308"}, {9, u"1e-310", u"1e-310"}};
  for (const auto& c : cases) {
    const auto picture =
        BuildPreviewPicture(Row(c.ltyp, c.pitch, c.width), kPanelWidth, kPanelHeight);
    size_t points = 0;
    for (const auto& line : picture.lines) {
      points += line.size();
      for (const auto& p : line) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      }
    }
    EXPECT_LE(points, 20000u) << "ltyp " << c.ltyp;
    EXPECT_FALSE(picture.guide.empty()) << "ltyp " << c.ltyp;
  }
  // The path grows with the pitch (s = 1000 here), so pitch 1000 and width 800 draw the same
  // teeth as pitch 10 and width 8, not a plain path.
  const auto big = BuildPreviewPicture(Row(4, u"1000", u"800"), kPanelWidth, kPanelHeight);
  const auto normal = BuildPreviewPicture(Row(4, u"10", u"8"), kPanelWidth, kPanelHeight);
  EXPECT_EQ(big.lines.size(), normal.lines.size());
}

}  // namespace
