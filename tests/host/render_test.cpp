// specline-host render: the SVG parses back, and every entity of the fixture is drawn once as
// its own group, counted by kind against what the fixture holds (worked out from its lines).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "host/scratch_folder.h"
#include "tests/common/test_files.h"
#include "tests/host/svg_document.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::DataPath;
using host_test::RunTool;
using host_test::SvgDocument;
namespace fs = std::filesystem;

class RenderTest : public testing::Test {
 protected:
  fs::path Out(const std::string& name) const { return scratch_.path() / name; }

  host::ScratchFolder scratch_{"specline-render-test-"};
};

// entities.txt: three lines (one free, two in a curve group), a circle, a half arc and a whole
// tilted ellipse, two texts, a point, a mark, a dimension (its line is no line entity), a
// block, five solids (two-, three-, four-point, circular, ring) and three picked points.
TEST_F(RenderTest, EveryEntityKindIsDrawnOnce) {
  const auto result = RunTool({"render", DataPath("entities.txt").string(), "-o", Out("e.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("e.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.RootName(), "svg");
  EXPECT_EQ(svg.RootNamespace(), "http://www.w3.org/2000/svg");
  EXPECT_EQ(svg.Groups("line"), 3);
  EXPECT_EQ(svg.Groups("circle"), 1);
  EXPECT_EQ(svg.Groups("arc"), 2);
  EXPECT_EQ(svg.Groups("text"), 2);
  EXPECT_EQ(svg.Groups("point"), 1);
  EXPECT_EQ(svg.Groups("mark"), 1);
  EXPECT_EQ(svg.Groups("dim"), 1);
  EXPECT_EQ(svg.Groups("block"), 1);
  EXPECT_EQ(svg.Groups("solid"), 5);
  EXPECT_EQ(svg.Groups("ipoint"), 3);
}

TEST_F(RenderTest, TextsKeepTheirCharacters) {
  ASSERT_EQ(RunTool({"render", DataPath("entities.txt").string(), "-o", Out("e.svg")}).exitCode, 0);
  const SvgDocument svg(Out("e.svg"));
  const auto texts = svg.Texts("//*[local-name()='g'][@class='text']/*[local-name()='text']");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "A&B <tag> \"quoted\"");
  EXPECT_EQ(texts[1], "vertical");
  EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='dim']/*[local-name()='text']"),
            std::vector<std::string>{"100"});
  EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='block']/*[local-name()='text']"),
            std::vector<std::string>{"block&name"});
}

TEST_F(RenderTest, VerticalTextIsTurnedAQuarter) {
  ASSERT_EQ(RunTool({"render", DataPath("entities.txt").string(), "-o", Out("e.svg")}).exitCode, 0);
  const SvgDocument svg(Out("e.svg"));
  // The "cv" text runs along (0, 1): up the drawing, which is -90 degrees on the picture.
  const auto transforms =
      svg.Texts("//*[local-name()='g'][@class='text'][2]/*[local-name()='text']/@transform");
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_EQ(transforms[0].rfind("rotate(-90 ", 0), 0u) << transforms[0];
}

double IPointCoordinate(const SvgDocument& svg, int label, const char* axis) {
  return svg.Number("number(//*[local-name()='g'][@class='ipoint'][*[local-name()='text']='" +
                    std::to_string(label) + "']/*[local-name()='circle']/@" + axis + ")");
}

TEST_F(RenderTest, PickedPointsAreNumberedWithTheYAxisUp) {
  ASSERT_EQ(RunTool({"render", DataPath("entities.txt").string(), "-o", Out("e.svg")}).exitCode, 0);
  const SvgDocument svg(Out("e.svg"));
  EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='ipoint']/*[local-name()='text']"),
            (std::vector<std::string>{"1", "2", "3"}));
  // hp1 (0, 0), hp2 (100, 0), hp3 (100, 50).
  EXPECT_LT(IPointCoordinate(svg, 1, "cx"), IPointCoordinate(svg, 2, "cx"));
  EXPECT_NEAR(IPointCoordinate(svg, 1, "cy"), IPointCoordinate(svg, 2, "cy"), 1e-9);
  EXPECT_NEAR(IPointCoordinate(svg, 2, "cx"), IPointCoordinate(svg, 3, "cx"), 1e-9);
  EXPECT_LT(IPointCoordinate(svg, 3, "cy"), IPointCoordinate(svg, 2, "cy"));
}

TEST_F(RenderTest, TheDrawingFitsInsideThePicture) {
  ASSERT_EQ(RunTool({"render", DataPath("entities.txt").string(), "-o", Out("e.svg")}).exitCode, 0);
  const SvgDocument svg(Out("e.svg"));
  const double width = svg.Number("number(/*/@width)");
  const double height = svg.Number("number(/*/@height)");
  const auto xs = svg.Texts("//*[local-name()='circle']/@cx");
  const auto ys = svg.Texts("//*[local-name()='circle']/@cy");
  ASSERT_EQ(xs.size(), 5u);  // the circle, the point, three picked points
  for (const auto& x : xs) {
    EXPECT_GT(std::stod(x), 0.0);
    EXPECT_LT(std::stod(x), width);
  }
  for (const auto& y : ys) {
    EXPECT_GT(std::stod(y), 0.0);
    EXPECT_LT(std::stod(y), height);
  }
  // The block's label runs to the right of its symbol at the drawing's right edge: the picture
  // leaves room for its ten characters at half the label's 10-pixel height at least.
  const double labelX =
      svg.Number("number(//*[local-name()='g'][@class='block']/*[local-name()='text']/@x)");
  EXPECT_GE(width - labelX, 10 * 5.0);
  for (int label = 1; label <= 3; ++label) {
    EXPECT_GT(IPointCoordinate(svg, label, "cx"), 0.0);
    EXPECT_LT(IPointCoordinate(svg, label, "cx"), width);
    EXPECT_GT(IPointCoordinate(svg, label, "cy"), 0.0);
    EXPECT_LT(IPointCoordinate(svg, label, "cy"), height);
  }
}

// Later files are replies: drawn, but in colour of their own and without picked points.
TEST_F(RenderTest, RepliesAreDrawnInTheirOwnColourWithoutPickedPoints) {
  const auto result = RunTool({"render", DataPath("drawing_utf8.txt").string(),
                               DataPath("entities.txt").string(), "-o", Out("two.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("two.svg"));
  // drawing_utf8.txt holds five lines (the dimension's own line is not one).
  EXPECT_EQ(svg.Groups("line"), 5 + 3);
  EXPECT_EQ(svg.Groups("ipoint"), 0);
  const auto strokes = svg.Texts("//*[local-name()='g'][@class='line']/@stroke");
  ASSERT_EQ(strokes.size(), 8u);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(strokes[i], strokes[0]);
  for (size_t i = 6; i < 8; ++i) EXPECT_EQ(strokes[i], strokes[5]);
  EXPECT_NE(strokes[0], strokes[5]);
}

TEST_F(RenderTest, JapaneseTextReadsTheSameFromUtf8AndLegacyFiles) {
  for (const char* name : {"drawing_utf8.txt", "drawing_cp932.txt"}) {
    ASSERT_EQ(RunTool({"render", DataPath(name).string(), "-o", Out("j.svg")}).exitCode, 0);
    const SvgDocument svg(Out("j.svg"));
    EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='text']/*[local-name()='text']"),
              std::vector<std::string>{"三重線の図"})
        << name;
    EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='dim']/*[local-name()='text']"),
              std::vector<std::string>{"三十"})
        << name;
  }
}

// Lines the host would never write are read as the program reads them: a four-field line is a
// line whatever its fields hold, a "ci" with two numbers is nothing.
TEST_F(RenderTest, GarbageLinesAreReadAsTheProgramReadsThem) {
  specline_test::WriteBytes(Out("junk.txt"),
                            "hello world\r\nci 1 2\r\n!!! ??? ...\r\n1 2 3 4\r\na b c d\r\n"
                            "\xFF\xFE\xFD\r\n\"unclosed\r\n");
  const auto result = RunTool({"render", Out("junk.txt").string(), "-o", Out("junk.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("junk.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Groups("line"), 2);
  EXPECT_EQ(svg.Groups("circle") + svg.Groups("arc"), 0);
}

TEST_F(RenderTest, EmptyFileGivesAnEmptyPicture) {
  specline_test::WriteBytes(Out("empty.txt"), "");
  const auto result = RunTool({"render", Out("empty.txt").string(), "-o", Out("empty.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("empty.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Number("count(//*[local-name()='g'])"), 0.0);
}

// Every number of the picture, from the attributes that hold numbers (paths and transforms
// split at their letters, commas and blanks). Each must read whole as a number of pixels: fitted
// to the picture, none is anywhere near this bound.
void ExpectEveryNumberReadsAsPixels(const SvgDocument& svg) {
  constexpr double kBound = 1e5;
  int numbers = 0;
  for (const char* name : {"width", "height", "viewBox", "x", "y", "cx", "cy", "r", "d",
                           "transform", "font-size", "stroke-width"}) {
    for (const std::string& value : svg.Texts(std::string("//@") + name)) {
      size_t i = 0;
      while (i < value.size()) {
        const size_t start = value.find_first_of("-.0123456789", i);
        if (start == std::string::npos) break;
        size_t end = value.find_first_not_of("-.0123456789", start);
        if (end == std::string::npos) end = value.size();
        const std::string token = value.substr(start, end - start);
        double number = 0.0;
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
        EXPECT_TRUE(ec == std::errc{} && ptr == token.data() + token.size())
            << name << "=\"" << value << "\"";
        EXPECT_LE(std::fabs(number), kBound) << name << "=\"" << value << "\"";
        ++numbers;
        i = end;
      }
    }
  }
  EXPECT_GT(numbers, 0);
}

// A circle of radius 1e308 spans 2e308, past the largest double; it is drawn like any other
// circle: the longer side of the drawing gets 1000 pixels and a margin of 40 all round, so the
// picture is 1080 square with the circle of radius 500 in its middle.
TEST_F(RenderTest, HugeCircleIsFittedLikeAnyCircle) {
  specline_test::WriteBytes(Out("huge.txt"), "ci 0 0 1e308\r\n");
  const auto result = RunTool({"render", "-o", Out("huge.svg"), Out("huge.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("huge.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Number("number(/*/@width)"), 1080.0);
  EXPECT_EQ(svg.Number("number(/*/@height)"), 1080.0);
  EXPECT_EQ(svg.Texts("/*/@viewBox"), std::vector<std::string>{"0 0 1080 1080"});
  const std::string circle = "//*[local-name()='g'][@class='circle']/*[local-name()='circle']";
  EXPECT_EQ(svg.Number("count(" + circle + ")"), 1.0);
  EXPECT_EQ(svg.Number("number(" + circle + "/@cx)"), 540.0);
  EXPECT_EQ(svg.Number("number(" + circle + "/@cy)"), 540.0);
  EXPECT_EQ(svg.Number("number(" + circle + "/@r)"), 500.0);
  ExpectEveryNumberReadsAsPixels(svg);
}

// Lines from one end of the double range to the other: 3.4e308 apart, yet fitted like a cross
// of two lines 2 long. The horizontal one runs across the middle from margin to margin.
TEST_F(RenderTest, TheWholeRangeFitsThePicture) {
  specline_test::WriteBytes(Out("range.txt"), "-1.7E308 0 1.7E308 0\r\n0 -1.7E308 0 1.7E308\r\n");
  const auto result = RunTool({"render", Out("range.txt").string(), "-o", Out("range.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("range.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Number("number(/*/@width)"), 1080.0);
  EXPECT_EQ(svg.Number("number(/*/@height)"), 1080.0);
  EXPECT_EQ(svg.Texts("//*[local-name()='g'][@class='line']/*[local-name()='path']/@d"),
            (std::vector<std::string>{"M40,540 L1040,540", "M540,1040 L540,40"}));
  ExpectEveryNumberReadsAsPixels(svg);
}

// A lone point far out gets the unit area round it, as one near the origin does: a picture of
// 1000 pixels plus the margins with the point in its middle.
TEST_F(RenderTest, LonePointFarOutIsCentred) {
  specline_test::WriteBytes(Out("far.txt"), "pt 1E308 -1E308\r\n");
  const auto result = RunTool({"render", Out("far.txt").string(), "-o", Out("far.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("far.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Number("number(/*/@width)"), 1080.0);
  EXPECT_EQ(svg.Number("number(/*/@height)"), 1080.0);
  const std::string point = "//*[local-name()='g'][@class='point']/*[local-name()='circle']";
  EXPECT_EQ(svg.Number("number(" + point + "/@cx)"), 540.0);
  EXPECT_EQ(svg.Number("number(" + point + "/@cy)"), 540.0);
  ExpectEveryNumberReadsAsPixels(svg);
}

// An ellipse whose second semi-axis (1e308 times 10) is past the largest double cannot be
// drawn at all: its group stays empty, rather than holding a path through the picture's corner.
// The circle beside it still gets its picture.
TEST_F(RenderTest, EllipseBeyondTheRangeIsLeftOut) {
  specline_test::WriteBytes(Out("flat.txt"), "ci 0 0 1E308 0 90 10 0\r\nci 0 0 1\r\n");
  const auto result = RunTool({"render", Out("flat.txt").string(), "-o", Out("flat.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("flat.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Groups("arc"), 1);
  EXPECT_EQ(svg.Number("count(//*[local-name()='g'][@class='arc']/*)"), 0.0);
  // The unit circle alone sets the picture: 2 wide, 500 pixels to the unit.
  EXPECT_EQ(svg.Number("number(//*[local-name()='g'][@class='circle']/*/@r)"), 500.0);
  ExpectEveryNumberReadsAsPixels(svg);
}

TEST_F(RenderTest, HugeCoordinatesStillGiveAWellFormedPicture) {
  specline_test::WriteBytes(
      Out("huge.txt"), "0 0 1E300 1E300\r\n-1E300 0 0 0\r\nci 0 0 1E-300\r\nhp1 1E308 -1E308\r\n");
  const auto result = RunTool({"render", Out("huge.txt").string(), "-o", Out("huge.svg")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const SvgDocument svg(Out("huge.svg"));
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Groups("line"), 2);
  EXPECT_TRUE(std::isfinite(svg.Number("number(/*/@width)")));
  ExpectEveryNumberReadsAsPixels(svg);
}

}  // namespace
