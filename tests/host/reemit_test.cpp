// specline-host reemit writes exactly what the exchange library writes for the same calls, in
// both modes and with overrides, in the encoding the drawing came in.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "host/scratch_folder.h"
#include "host/utf8.h"
#include "tests/common/test_files.h"
#include "tests/host/tool_runner.h"

namespace {

using host_test::DataPath;
using host_test::RunTool;
using specline_test::ReadBytes;
namespace fs = std::filesystem;

struct ReemitCase {
  const char* name;
  const char* fixture;
  bool polylines;
  const char* overrides;  // nullptr: the default
};

// The case by its name in test lists (not as bytes).
void PrintTo(const ReemitCase& c, std::ostream* os) {
  *os << c.name;
}

std::array<int32_t, 8> Parse(const char* text) {
  std::array<int32_t, 8> values{-1, -1, -1, -1, -1, -1, -1, 0};
  if (text == nullptr) return values;
  std::string rest(text);
  for (auto& value : values) {
    const size_t comma = rest.find(',');
    value = std::stoi(rest.substr(0, comma));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  return values;
}

// The library called directly, the way the tool is meant to call it.
std::string LibraryOutput(const fs::path& input, bool polylines, const std::array<int32_t, 8>& a,
                          const fs::path& output) {
  TJGdata data;
  data.OpenTempFile(host::PathToU16(input));
  data.S_Init();
  if (polylines) {
    data.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  } else {
    data.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
  data.SaveTempFile(host::PathToU16(output));
  return ReadBytes(output);
}

class ReemitTest : public testing::TestWithParam<ReemitCase> {
 protected:
  host::ScratchFolder scratch_{"specline-reemit-test-"};
};

TEST_P(ReemitTest, SameAsTheLibrary) {
  const ReemitCase& c = GetParam();
  std::vector<std::string> args = {"reemit", DataPath(c.fixture).string(), "-o",
                                   (scratch_.path() / "tool.txt").string()};
  if (c.polylines) args.push_back("--polylines");
  if (c.overrides != nullptr) {
    args.push_back("--override");
    args.push_back(c.overrides);
  }
  const auto result = RunTool(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string tool = ReadBytes(scratch_.path() / "tool.txt");
  const std::string library = LibraryOutput(DataPath(c.fixture), c.polylines, Parse(c.overrides),
                                            scratch_.path() / "library.txt");
  EXPECT_EQ(tool, library);
  EXPECT_GT(host_test::LineCount(tool), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReemitTest,
    testing::Values(
        ReemitCase{"AllLegacy", "entities.txt", false, nullptr},
        ReemitCase{"PolylinesLegacy", "entities.txt", true, nullptr},
        ReemitCase{"AllUtf8", "drawing_utf8.txt", false, nullptr},
        ReemitCase{"PolylinesUtf8", "drawing_utf8.txt", true, nullptr},
        ReemitCase{"AllCp932", "drawing_cp932.txt", false, nullptr},
        ReemitCase{"PolylinesCp932", "drawing_cp932.txt", true, nullptr},
        ReemitCase{"OverridesAll", "drawing_utf8.txt", false, "3,5,10,4,2,7,1,255"},
        ReemitCase{"OverridesPolylines", "drawing_cp932.txt", true, "3,5,10,4,2,7,1,255"},
        ReemitCase{"OverridesOutOfRangeKeepOwn", "entities.txt", false, "16,-1,-1,-1,-1,-1,-1,0"},
        ReemitCase{"OverridesColourOnly", "entities.txt", true, "-1,-1,6,-1,-1,-1,-1,0"}),
    [](const auto& param) { return std::string(param.param.name); });

class ReemitEncodingTest : public testing::Test {
 protected:
  std::string Reemit(const char* fixture, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"reemit", DataPath(fixture).string(), "-o",
                                     (scratch_.path() / "out.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto result = RunTool(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return ReadBytes(scratch_.path() / "out.txt");
  }

  host::ScratchFolder scratch_{"specline-reemit-test-"};
};

const std::string kBom = "\xEF\xBB\xBF";

TEST_F(ReemitEncodingTest, Utf8InUtf8Out) {
  const std::string out = Reemit("drawing_utf8.txt");
  EXPECT_EQ(out.substr(0, 3), kBom);
  EXPECT_NE(out.find("三重線の図"), std::string::npos);
}

TEST_F(ReemitEncodingTest, LegacyInLegacyOut) {
  const std::string out = Reemit("drawing_cp932.txt");
  EXPECT_NE(out.substr(0, 3), kBom);
  // 三重線 in code page 932.
  EXPECT_NE(out.find("\x8E\x4F\x8F\x64\x90\xFC"), std::string::npos);
  EXPECT_EQ(out.find("三重線"), std::string::npos);
}

TEST_F(ReemitEncodingTest, PolylinesComeAsBlocksOnlyWhenAsked) {
  // The drawing has two curve groups: with --polylines each is a "pl" ... "#" block.
  const std::string plain = Reemit("drawing_utf8.txt");
  EXPECT_EQ(plain.find("\r\npl\r\n"), std::string::npos);
  const std::string blocks = Reemit("drawing_utf8.txt", {"--polylines"});
  const size_t first = blocks.find("\r\npl\r\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(blocks.find("\r\npl\r\n", first + 1), std::string::npos);
  EXPECT_NE(blocks.find("\r\n#\r\n"), std::string::npos);
}

TEST_F(ReemitEncodingTest, AnOldOutputIsReplaced) {
  specline_test::WriteBytes(scratch_.path() / "out.txt", std::string(10000, 'x'));
  const std::string out = Reemit("entities.txt");
  EXPECT_EQ(out.find('x'), std::string::npos);
}

// What each override does to the attribute lines, on a small drawing: two texts (free kind 0
// with its own sizes and colour 4; kind 3 with the host's default sizes 3, 3, 0 and colour 2),
// a line, a point and a solid of colour 10 with its own RGB value 255, all on group 2, layer 3.
struct OverrideCase {
  const char* name;
  const char* overrides;  // nullptr: none
  std::vector<const char*> lines;
};

// The case by its name in test lists (not as bytes).
void PrintTo(const OverrideCase& c, std::ostream* os) {
  *os << c.name;
}

class ReemitOverrideTest : public testing::TestWithParam<OverrideCase> {
 protected:
  host::ScratchFolder scratch_{"specline-reemit-test-"};
};

std::string CrLf(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST_P(ReemitOverrideTest, AttributeLinesFollowTheOverrides) {
  const fs::path drawing = scratch_.path() / "drawing.txt";
  specline_test::WriteBytes(
      drawing, CrLf({"lg2 1", "ly3 1", "lc5", "lt3", "lw2", "cn0 2.5 3 0.5 4", "cc1", "cn\"$F",
                     "ch 0 0 10 0 \"ab", "cn3", "ch 0 5 10 0 \"cd", "0 0 10 0", "pn2", "pt 1 1",
                     "lc10 255", "sl 0 0 1 0 1 1 0 1"}));
  std::vector<std::string> args = {"reemit", drawing.string(), "-o",
                                   (scratch_.path() / "out.txt").string()};
  if (GetParam().overrides != nullptr) {
    args.push_back("--override");
    args.push_back(GetParam().overrides);
  }
  const auto result = RunTool(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(scratch_.path() / "out.txt"), CrLf(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReemitOverrideTest,
    testing::Values(
        // Each entity with its own attributes; a line is written only where one changes.
        OverrideCase{"None",
                     nullptr,
                     {"lg2", "ly3", "cn0 2.5 3 0.5 4", "cc1", "cn\"$F", "ch 0 0 10 0 \"ab", "cn3",
                      "ch 0 5 10 0 \"cd", "lc5", "lt3", "lw2", "0 0 10 0", "pn2", "pt 1 1",
                      "lc10 255", "sl 0 0 1 0 1 1 0 1"}},
        // Group 4, layer 6, colour 7 (point colour too, and the solid's), line type 2, width 5;
        // text colour 8 turns both texts into the free kind with their own sizes; "cc" 3. The
        // RGB value only counts with colour 10. At the end the host's own group and layer.
        OverrideCase{"Every",
                     "4,6,7,2,5,8,3,65280",
                     {"lg4", "ly6", "cn0 2.5 3 0.5 8", "cc3", "cn\"$F", "ch 0 0 10 0 \"ab",
                      "cn0 3 3 0 8", "ch 0 5 10 0 \"cd", "lc7", "lt2", "lw5", "0 0 10 0", "pn7",
                      "pt 1 1", "sl 0 0 1 0 1 1 0 1", "lg2", "ly3"}},
        // Group 16 and layer -2 lie outside the grid and keep each entity's own; colour 10
        // gives lines and points plain colour 10 and solids the RGB value of the overrides.
        OverrideCase{"ColourTen",
                     "16,-2,10,-1,-1,-1,-1,65280",
                     {"lg2", "ly3", "cn0 2.5 3 0.5 4", "cc1", "cn\"$F", "ch 0 0 10 0 \"ab", "cn3",
                      "ch 0 5 10 0 \"cd", "lc10", "lt3", "lw2", "0 0 10 0", "pn10", "pt 1 1",
                      "lc10 65280", "sl 0 0 1 0 1 1 0 1"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
