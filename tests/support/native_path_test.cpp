#include "support/native_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/MyFunc.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(NativePath, RefusesAnEmbeddedNul) {
  EXPECT_FALSE(NativePath(std::u16string(u"a\0b", 3)).has_value());
}

TEST(NativePath, PlainNamesGoBothWays) {
  const std::u16string text = u"/tmp/図面 データ/specline.dat";
  const std::optional<fs::path> native = NativePath(text);
  ASSERT_TRUE(native.has_value());
  EXPECT_EQ(PathText(*native), text);
}

#ifndef _WIN32

struct BytesCase {
  const char* name;
  std::string bytes;    // the name as the system has it
  std::u16string text;  // the name as the program holds it
};

// Each byte outside well-formed UTF-8 travels as U+DC00 + byte; everything else is plain UTF-8.
const BytesCase kBytesCases[] = {
    {"Ascii", "/opt/specline", u"/opt/specline"},
    {"Japanese", "/\xE7\xB7\x9A", u"/線"},                          // U+7DDA = E7 B7 9A
    {"OutsideTheBasicPlane", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},  // U+1D11E
    {"Latin1Folder", "/caf\xE9 dir", u"/caf\xDCE9 dir"},
    {"LoneContinuationByte", "a\x80z", u"a\xDC80z"},
    {"CutSequenceAtTheEnd", "x\xE7\xB7", u"x\xDCE7\xDCB7"},
    {"OverlongSlash", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
};

class NativeBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(NativeBytesTest, TextAndBackGiveTheSameBytes) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(PathText(fs::path(c.bytes)), c.text);
  const std::optional<fs::path> native = NativePath(c.text);
  ASSERT_TRUE(native.has_value());
  EXPECT_EQ(native->native(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Names, NativeBytesTest, ::testing::ValuesIn(kBytesCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A surrogate that stands for no byte has no form on the system.
TEST(NativePath, RefusesSurrogatesThatStandForNoByte) {
  for (const std::u16string& text : {std::u16string(u"a\xD800"), std::u16string(u"\xDC7F"),
                                     std::u16string(u"\xDD00"), std::u16string(u"\xDBFF\xD800")}) {
    EXPECT_FALSE(NativePath(text).has_value());
  }
}

// The file routines find and delete a file in a folder whose name is not UTF-8.
TEST(NativePath, FileRoutinesWorkInAFolderThatIsNotUtf8) {
  const specline_test::TestFolder scratch(u"specline-native");
  const fs::path folder = scratch.path() / fs::path(std::string("caf\xE9"));
  fs::create_directory(folder);
  specline_test::WriteBytes(folder / "JWC_TEMP.TXT", "hq\r\n");
  const std::u16string file = PathText(folder / "JWC_TEMP.TXT");
  EXPECT_NE(file.find(u'\xDCE9'), std::u16string::npos);
  EXPECT_TRUE(CheckFileExists(file));
  EXPECT_TRUE(TryDeleteFile(file));
  EXPECT_FALSE(fs::exists(folder / "JWC_TEMP.TXT"));
}

#endif

}  // namespace
