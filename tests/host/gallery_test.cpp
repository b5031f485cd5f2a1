// specline-host gallery: sixteen captioned panels, each with what its pattern draws along the
// sample path. The expected counts are worked out from the patterns' rules on that path:
// segments of 62, 41, 33 and 6 with pitch 10 hold 6, 4, 3 and 0 whole pitches, and no length
// is a whole number of pitches, so every lead-in and lead-out has a length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/gallery_command.h"
#include "host/scratch_folder.h"
#include "tests/common/test_files.h"
#include "tests/host/svg_document.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::RunTool;
using host_test::SvgDocument;
namespace fs = std::filesystem;

class GalleryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new host::ScratchFolder("specline-gallery-test-");
    const auto result = RunTool({"gallery", "-o", Picture().string()});
    exitCode_ = result.exitCode;
    error_ = result.err;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static fs::path Picture() { return scratch_->path() / "gallery.svg"; }

  static inline host::ScratchFolder* scratch_ = nullptr;
  static inline int exitCode_ = -1;
  static inline std::string error_;
};

TEST_F(GalleryTest, SixteenPanelsCaptionedInPatternOrder) {
  ASSERT_EQ(exitCode_, 0) << error_;
  const SvgDocument svg(Picture());
  ASSERT_TRUE(svg.WellFormed());
  EXPECT_EQ(svg.Groups("panel"), 16);
  const std::vector<std::string> expected = {
      "plain path",   "二重線", "三重線",       "四重線",       "五重線", "／＼(上半分)",
      "＼／(下半分)", "／＼／", "半円(上半分)", "半円(下半分)", "波線",   "波線(1/2楕円弧)",
      "□□□",          "◇◇◇",    "○○○",          "○○○(重なり)"};
  EXPECT_EQ(
      svg.Texts("//*[local-name()='g'][@class='panel']/*[local-name()='text'][@class='caption']"),
      expected);
  // One caption per panel, and the font list asks for a Japanese font.
  EXPECT_EQ(svg.Number("count(//*[local-name()='text'][@class='caption'])"), 16.0);
  EXPECT_NE(svg.Texts("/*/@font-family").at(0).find("Noto Sans CJK JP"), std::string::npos);
}

TEST(PanelCaptionTest, IsTheDialogsCaptionInUtf8) {
  EXPECT_EQ(host::PanelCaption(-1), "plain path");
  EXPECT_EQ(host::PanelCaption(0), "二重線");
  EXPECT_EQ(host::PanelCaption(10), "波線(1/2楕円弧)");
  EXPECT_EQ(host::PanelCaption(14), "○○○(重なり)");
}

struct PanelCase {
  int pattern;
  int lines;
  int arcs;
};

class GalleryPanelTest : public GalleryTest, public testing::WithParamInterface<PanelCase> {};

int Count(const SvgDocument& svg, int pattern, const char* kind) {
  return static_cast<int>(std::lround(
      svg.Number("count(//*[local-name()='g'][@class='panel'][@data-pattern='" +
                 std::to_string(pattern) + "']//*[local-name()='g'][@class='" + kind + "'])")));
}

TEST_P(GalleryPanelTest, DrawsWhatThePatternDraws) {
  ASSERT_EQ(exitCode_, 0) << error_;
  const SvgDocument svg(Picture());
  const PanelCase& c = GetParam();
  EXPECT_EQ(Count(svg, c.pattern, "line"), c.lines);
  EXPECT_EQ(Count(svg, c.pattern, "arc"), c.arcs);
  EXPECT_EQ(Count(svg, c.pattern, "path"), 1);  // the grey guide of the picked path
}

// Lines: parallel patterns n per segment; zigzags 2k + 2 (2k + 3 for the full-width one) per
// pitched segment plus the short segment's plain line; arc patterns a lead-in and lead-out per
// pitched segment plus that plain line; rectangles and diamonds 4 per pitch. Arcs: one or two
// per pitch; the overlapping chain 2k - 1 per segment.
INSTANTIATE_TEST_SUITE_P(Patterns, GalleryPanelTest,
                         testing::Values(PanelCase{-1, 4, 0}, PanelCase{0, 8, 0},
                                         PanelCase{1, 12, 0}, PanelCase{2, 16, 0},
                                         PanelCase{3, 20, 0}, PanelCase{4, 33, 0},
                                         PanelCase{5, 33, 0}, PanelCase{6, 36, 0},
                                         PanelCase{7, 7, 13}, PanelCase{8, 7, 13},
                                         PanelCase{9, 7, 26}, PanelCase{10, 7, 26},
                                         PanelCase{11, 52, 0}, PanelCase{12, 52, 0},
                                         PanelCase{13, 0, 13}, PanelCase{14, 0, 23}),
                         [](const auto& param) {
                           return param.param.pattern < 0
                                      ? std::string("PlainPath")
                                      : "Pattern" + std::to_string(param.param.pattern);
                         });

// docs/gallery.svg is this tool's output; when a pattern changes, regenerate it with
//   specline-host gallery -o docs/gallery.svg
TEST_F(GalleryTest, CommittedPictureIsCurrent) {
  ASSERT_EQ(exitCode_, 0) << error_;
  const fs::path committed =
      fs::path(SPECLINE_TEST_DATA).parent_path().parent_path() / "docs" / "gallery.svg";
  ASSERT_TRUE(fs::exists(committed)) << committed;
  EXPECT_TRUE(specline_test::ReadBytes(committed) == specline_test::ReadBytes(Picture()))
      << "docs/gallery.svg is out of date: run specline-host gallery -o docs/gallery.svg";
}

}  // namespace
