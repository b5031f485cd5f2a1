// specline-host reemit writes exactly what the exchange library writes for the same calls, in
// both modes and with overrides, in the encoding the drawing came in.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "JwwGaibu.h"
#include "scratch_folder.h"
#include "tool_runner.h"
#include "utf8.h"

namespace {

using host_test::DataPath;
using host_test::ReadBytes;
using host_test::RunTool;
namespace fs = std::filesystem;

struct ReemitCase {
  const char* name;
  const char* fixture;
  bool polylines;
  const char* overrides;  // nullptr: the default
};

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

TEST_F(ReemitEncodingTest, OverridesChangeTheAttributes) {
  EXPECT_NE(Reemit("drawing_utf8.txt"),
            Reemit("drawing_utf8.txt", {"--override", "3,5,10,4,2,7,1,255"}));
}

TEST_F(ReemitEncodingTest, AnOldOutputIsReplaced) {
  host_test::WriteBytes(scratch_.path() / "out.txt", std::string(10000, 'x'));
  const std::string out = Reemit("entities.txt");
  EXPECT_EQ(out.find('x'), std::string::npos);
}

}  // namespace
