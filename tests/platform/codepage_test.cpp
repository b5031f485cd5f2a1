// The legacy code page on its own. Windows runs these under Wine with a Japanese locale, whose
// ANSI code page is 932, and Linux defaults to CP932, so the same table holds on both. The
// byte values come from the CP932 table (cross-checked with `iconv -f CP932`).
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/textfile.h"
#include "tests/platform/platform_test_support.h"

namespace {

using platform_test::CaseName;

using platform::DecodeLegacy;
using platform::EncodeLegacy;

struct Cp932Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const Cp932Case& c, std::ostream* os) {
  *os << c.name;
}

class Cp932RoundTrip : public testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932RoundTrip, DecodesAndEncodes) {
  EXPECT_EQ(DecodeLegacy(GetParam().bytes), GetParam().text);
  EXPECT_EQ(EncodeLegacy(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, Cp932RoundTrip,
    testing::Values(Cp932Case{"Ascii", "hl 1.5 -2", u"hl 1.5 -2"},
                    // 5C and 7E stay backslash and tilde in Microsoft's table.
                    Cp932Case{"BackslashTilde", "a\\b~", u"a\\b~"},
                    Cp932Case{"Kanji", "\x90\xFC", u"線"},
                    Cp932Case{"HalfWidthKatakana", "\xB1", u"ｱ"},
                    Cp932Case{"Hiragana", "\x82\xA0", u"あ"},
                    // Second byte 5C, which a byte-wise search for a backslash would take for one.
                    Cp932Case{"TrailByte5C", "\x95\x5C\x83\x5C", u"表ソ"},
                    // The wave dash of CP932 is the full-width tilde, not U+301C.
                    Cp932Case{"FullWidthTilde", "\x81\x60", u"\uFF5E"},
                    Cp932Case{"CircledDigitNec", "\x87\x40", u"①"},
                    Cp932Case{"FontName", "<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>",
                              u"<ＭＳ ゴシック>"},
                    Cp932Case{"Mixed", "x\x90\xFC\xB1y", u"x線ｱy"}),
    CaseName<Cp932Case>);

TEST(DecodeLegacy, EmptyGivesEmpty) {
  EXPECT_EQ(DecodeLegacy(""), u"");
}

TEST(DecodeLegacy, NulBytesAreCharacters) {
  EXPECT_EQ(DecodeLegacy(std::string("a\0b\0", 4)), std::u16string(u"a\0b\0", 4));
}

struct InvalidCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeLegacyInvalid : public testing::TestWithParam<InvalidCase> {};

// A byte that starts no character of the code page becomes U+FFFD and decoding resumes at the
// very next byte, so a following line break or letter survives.
TEST_P(DecodeLegacyInvalid, ReplacesAndReadsOn) {
  EXPECT_EQ(DecodeLegacy(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, DecodeLegacyInvalid,
    testing::Values(InvalidCase{"LeadByteAtEnd", "A\x90", u"A\uFFFD"},
                    InvalidCase{"LeadByteBeforeCr", "\x90\rB", u"\uFFFD\rB"},
                    InvalidCase{"LeadByteBeforeSpace", "\x90 \x90\xFC", u"\uFFFD 線"},
                    // 85 40 lies in a row the code page leaves empty; 40 alone is '@'.
                    InvalidCase{"UnassignedPair",
                                "B\x85\x40"
                                "C",
                                u"B\uFFFD@C"},
                    InvalidCase{"TwoBad", "\x90\x0A\x90", u"\uFFFD\n\uFFFD"}),
    CaseName<InvalidCase>);

// Characters CP932 lacks become '?', one per UTF-16 code unit as Windows writes them: a
// surrogate pair gives two.
TEST(EncodeLegacy, UnrepresentableBecomesQuestionMark) {
  EXPECT_EQ(EncodeLegacy(u"a\u00E9b"), "a?b");
  EXPECT_EQ(EncodeLegacy(u"[\U0001F600]"), "[??]");
  EXPECT_EQ(EncodeLegacy(u"\u00E9\u00E9"), "??");
}

TEST(EncodeLegacy, UnpairedSurrogateBecomesQuestionMark) {
  EXPECT_EQ(EncodeLegacy(std::u16string(u"x\xD800y", 3)), "x?y");
}

TEST(EncodeLegacy, NulCharactersAreBytes) {
  EXPECT_EQ(EncodeLegacy(std::u16string(u"\0線", 2)), std::string("\0\x90\xFC", 3));
}

#ifndef _WIN32

// Sets SPECLINE_CODEPAGE for one test and restores what was there.
class CodePageSetting {
 public:
  explicit CodePageSetting(const char* value) {
    if (const char* old = std::getenv(kName)) saved_ = old;
    ::setenv(kName, value, 1);
  }
  ~CodePageSetting() {
    if (saved_) {
      ::setenv(kName, saved_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }
  CodePageSetting(const CodePageSetting&) = delete;
  CodePageSetting& operator=(const CodePageSetting&) = delete;

 private:
  static constexpr const char* kName = "SPECLINE_CODEPAGE";
  std::optional<std::string> saved_;
};

TEST(LegacyCodePageSetting, NamesAnotherCodePage) {
  const CodePageSetting latin1("ISO-8859-1");
  EXPECT_EQ(DecodeLegacy("caf\xE9"), u"café");
  EXPECT_EQ(EncodeLegacy(u"café"), "caf\xE9");
  EXPECT_EQ(EncodeLegacy(u"線"), "?");
}

TEST(LegacyCodePageSetting, UnknownNameFallsBackToCp932) {
  const CodePageSetting bogus("NO-SUCH-CODE-PAGE-42");
  EXPECT_EQ(DecodeLegacy("\x90\xFC"), u"線");
  EXPECT_EQ(EncodeLegacy(u"ｱ"), "\xB1");
}

TEST(LegacyCodePageSetting, EmptySettingMeansCp932) {
  const CodePageSetting empty("");
  EXPECT_EQ(DecodeLegacy("\xB1"), u"ｱ");
}

TEST(LegacyCodePageSetting, SwitchingBackTakesEffect) {
  {
    const CodePageSetting latin1("ISO-8859-1");
    EXPECT_EQ(DecodeLegacy("\xB1"), u"\u00B1");
  }
  {
    const CodePageSetting cp932("CP932");
    EXPECT_EQ(DecodeLegacy("\xB1"), u"ｱ");
  }
}

// A stateful code page must close its shift state at the end: the escape back to ASCII.
TEST(LegacyCodePageSetting, StatefulCodePageEndsInInitialState) {
  const CodePageSetting iso2022("ISO-2022-JP");
  EXPECT_EQ(EncodeLegacy(u"線"), "\x1B$B@~\x1B(B");
  EXPECT_EQ(DecodeLegacy("\x1B$B@~\x1B(Bx"), u"線x");
}

// Read piece by piece, a shift into the double-byte set holds for a piece that would read as
// plain ASCII on its own ("@~" is 線 there).
TEST(LegacyCodePageSetting, StatefulShiftHoldsAcrossPieces) {
  const CodePageSetting iso2022("ISO-2022-JP");
  platform::detail::LegacyDecoder decoder;
  std::u16string text;
  EXPECT_EQ(decoder.Decode("ab", false, text), 2u);
  EXPECT_EQ(decoder.Decode("\x1B$B", false, text), 3u);
  EXPECT_EQ(decoder.Decode("@~", false, text), 2u);
  EXPECT_EQ(decoder.Decode("\x1B(Bx", true, text), 4u);
  EXPECT_EQ(text, u"ab線x");
}

// Every ASCII character is the same byte in CP932, control characters included, both ways.
TEST(LegacyCodePageSetting, AsciiIsItselfInCp932) {
  const CodePageSetting cp932("CP932");
  std::string bytes;
  std::u16string text;
  for (int c = 0; c < 0x80; ++c) {
    bytes += static_cast<char>(c);
    text += static_cast<char16_t>(c);
  }
  EXPECT_EQ(DecodeLegacy(bytes), text);
  EXPECT_EQ(EncodeLegacy(text), bytes);
}

#endif

}  // namespace
