// Files are decoded in blocks; a character, a surrogate pair or a CR LF that straddles two
// blocks must come out as if there were no seam. Each case slides a short sequence over the
// seam, one byte further each time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/load_blocks.h"
#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

using platform::LoadTextLines;
using platform::detail::kLoadBlockBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using Lines = std::vector<std::u16string>;

struct SeamCase {
  const char* name;
  std::string mark;
  std::string filler;    // one 'x' in the encoding
  std::string sequence;  // what slides over the seam
  std::u16string firstLineEnd;
  Lines restLines;
};

void PrintTo(const SeamCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockSeam : public testing::TestWithParam<SeamCase> {};

TEST_P(BlockSeam, SequenceAcrossTheSeam) {
  const SeamCase& c = GetParam();
  const TestFolder folder;
  const std::u16string file = folder.file(u"seam.txt");
  for (std::size_t back = 0; back <= c.sequence.size(); back += c.filler.size()) {
    const std::size_t fillers = (kLoadBlockBytes - back) / c.filler.size();
    std::string bytes = c.mark;
    for (std::size_t k = 0; k < fillers; ++k) bytes += c.filler;
    bytes += c.sequence;
    WriteBytes(file, bytes);
    const platform::LoadedText loaded = LoadTextLines(file);
    ASSERT_TRUE(loaded.ok);
    Lines expected{std::u16string(fillers, u'x') + c.firstLineEnd};
    expected.insert(expected.end(), c.restLines.begin(), c.restLines.end());
    ASSERT_EQ(loaded.lines, expected) << "sequence starts " << back << " bytes before the seam";
    ASSERT_EQ(platform_test::HandedOutLines(file), expected)
        << "handed out; sequence starts " << back << " bytes before the seam";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, BlockSeam,
    testing::Values(SeamCase{"Legacy", "", "x", "\x90\xFC\r\n\xB1\x90\xFC", u"線", {u"ｱ線"}},
                    SeamCase{
                        "LegacyLoneCr", "", "x", "\x90\xFC\r\r\n\x90\xFC", u"線", {u"", u"線"}},
                    SeamCase{"Utf8",
                             "\xEF\xBB\xBF",
                             "x",
                             "\xE7\xB7\x9A\r\n\xF0\x9F\x98\x80\xE7\xB7\x9A",
                             u"線",
                             {u"\U0001F600線"}},
                    SeamCase{"Utf16LE",
                             "\xFF\xFE",
                             std::string("x\0", 2),
                             std::string("\xDA\x7D\r\0\n\0\x3D\xD8\x00\xDE\xDA\x7D", 12),
                             u"線",
                             {u"\U0001F600線"}},
                    SeamCase{"Utf16BE",
                             "\xFE\xFF",
                             std::string("\0x", 2),
                             std::string("\x7D\xDA\0\r\0\n\xD8\x3D\xDE\x00\x7D\xDA", 12),
                             u"線",
                             {u"\U0001F600線"}}),
    platform_test::CaseName<SeamCase>);

// Lines longer than a block are gathered across the seams, one after another and between short
// ones; handed out, each must come whole, with nothing of the one before.
TEST(LinesAcrossBlocks, LongerThanABlock) {
  const std::size_t block = kLoadBlockBytes;
  const Lines expected{std::u16string(block + block / 2, u'a'), u"b",
                       std::u16string(3 * block + 7, u'c'),     u"",
                       std::u16string(block - 1, u'd'),         std::u16string(block + 1, u'e')};
  std::string bytes;
  for (const std::u16string& line : expected) {
    for (const char16_t c : line) bytes += static_cast<char>(c);  // ASCII
    bytes += "\r\n";
  }
  const TestFolder folder;
  const std::u16string file = folder.file(u"long.txt");
  WriteBytes(file, bytes);
  EXPECT_EQ(LoadTextLines(file).lines, expected);
  EXPECT_EQ(platform_test::HandedOutLines(file), expected);
}

}  // namespace
