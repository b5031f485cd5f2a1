// Number syntax of the exchange and settings files: tables of (text, value) worked out by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "support/MyFunc.h"

namespace {

// Tables of hand-worked cases for the integer and real number routines, plus a few direct checks
// of IntToText and MakeRGB. Each case struct pairs an input with its exact expected result and
// goes through a parameterized test that compares with EXPECT_EQ. The reading routines give zero
// for any text they refuse, so every Invalid suite expects 0 or 0.0. The printing operators let
// gtest show a failing case as its quoted text and expected value. The cases share no state and
// may run in any order.
struct IntCase {
  std::u16string text;
  int32_t expected;
};
// PrintToString quotes the text, so blanks, tabs and an embedded NUL in a failing case stay
// visible in the test output.
std::ostream& operator<<(std::ostream& os, const IntCase& c) {
  return os << testing::PrintToString(c.text) << " -> " << c.expected;
}

class TextToIntTest : public testing::TestWithParam<IntCase> {};

// Zero is both a valid result ("0", "-0", "$0") and the result for refused text, so this test
// cannot tell a refused "0" from an accepted one.
TEST_P(TextToIntTest, ReadsTheWholeTextOrGivesZero) {
  EXPECT_EQ(TextToInt(GetParam().text), GetParam().expected);
}

// Only spaces may lead, then one sign, then an optional hex prefix ($, 0x, x, either case). Hex is
// taken as a 32-bit pattern: $FFFFFFFF is 4294967295, which becomes -1, and -$FFFFFFFF negates
// that -1 to 1. Negating INT32_MIN wraps back to INT32_MIN, so -$80000000 keeps that value.
INSTANTIATE_TEST_SUITE_P(
    Valid, TextToIntTest,
    testing::Values(IntCase{u"12", 12}, IntCase{u" 12", 12}, IntCase{u"   12", 12},
                    IntCase{u"+12", 12}, IntCase{u"-12", -12}, IntCase{u"0", 0}, IntCase{u"-0", 0},
                    IntCase{u"007", 7}, IntCase{u" -007", -7}, IntCase{u"2147483647", 2147483647},
                    IntCase{u"-2147483648", INT32_MIN}, IntCase{u"00000000000000000000042", 42},
                    // hexadecimal, every prefix
                    IntCase{u"$1F", 31}, IntCase{u"0x1f", 31}, IntCase{u"0X1F", 31},
                    IntCase{u"x1f", 31}, IntCase{u"X1f", 31}, IntCase{u" +$10", 16},
                    IntCase{u"-$10", -16}, IntCase{u"$0", 0},
                    // a 32-bit pattern: the top bit makes it negative
                    IntCase{u"$FFFFFFFF", -1}, IntCase{u"$7FFFFFFF", 2147483647},
                    IntCase{u"$80000000", INT32_MIN}, IntCase{u"0xfffffffe", -2},
                    // leading zeros are not significant digits
                    IntCase{u"$000000001", 1}, IntCase{u"$0000FFFFFFFF", -1},
                    // the sign applies to the pattern, wrapping at 32 bits
                    IntCase{u"-$FFFFFFFF", 1}, IntCase{u"-$80000000", INT32_MIN}));

// Refused: any trailing or inner blank, a tab, a sign after the prefix, hex digits without a
// prefix ("1F"), and decimal text outside int32. "$100000000" has nine significant hex digits, one
// more than 32 bits hold, while "$0000FFFFFFFF" above passes because its leading zeros do not
// count.
INSTANTIATE_TEST_SUITE_P(
    Invalid, TextToIntTest,
    testing::Values(IntCase{u"", 0}, IntCase{u" ", 0}, IntCase{u"-", 0}, IntCase{u"+", 0},
                    IntCase{u"12 ", 0}, IntCase{u"1.5", 0}, IntCase{u"1e3", 0}, IntCase{u"\t12", 0},
                    IntCase{u"12\n", 0}, IntCase{u"1 2", 0}, IntCase{u"- 12", 0},
                    IntCase{u"--12", 0}, IntCase{u"+-12", 0}, IntCase{u"2147483648", 0},
                    IntCase{u"-2147483649", 0}, IntCase{u"99999999999999999999999", 0},
                    IntCase{u"$", 0}, IntCase{u"0x", 0}, IntCase{u"x", 0},
                    IntCase{u"$100000000", 0}, IntCase{u"$1G", 0}, IntCase{u"$-1", 0},
                    IntCase{u"$+1", 0}, IntCase{u"$ 1", 0}, IntCase{u"0x0x1", 0}, IntCase{u"1F", 0},
                    IntCase{u"12abc", 0}, IntCase{u"abc", 0},
                    // full-width digits are not digits here
                    IntCase{u"\uFF11\uFF12", 0},
                    // a NUL unit inside the text is an ordinary invalid character
                    IntCase{std::u16string(u"12\0"
                                           u"3",
                                           4),
                            0}));

// No plus sign and no digit grouping; INT32_MIN is written in full even though its magnitude has
// no positive int32.
TEST(IntToTextTest, PlainDecimalForm) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(7), u"7");
  EXPECT_EQ(IntToText(-12), u"-12");
  EXPECT_EQ(IntToText(1000), u"1000");
  EXPECT_EQ(IntToText(2147483647), u"2147483647");
  EXPECT_EQ(IntToText(INT32_MIN), u"-2147483648");
}

// INT32_MIN and INT32_MAX are included to check that the text at each end of the range is read
// back without overflow.
TEST(IntToTextTest, ReadsBackThroughTextToInt) {
  for (int32_t v : {0, 1, -1, 255, -65536, 123456789, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(TextToInt(IntToText(v)), v) << v;
  }
}

struct RealCase {
  std::u16string text;
  double expected;
};
std::ostream& operator<<(std::ostream& os, const RealCase& c) {
  return os << testing::PrintToString(c.text) << " -> " << c.expected;
}

class TextToRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(TextToRealTest, ReadsTheWholeTextOrGivesZero) {
  // Exact comparison: every expected value is the double nearest to the decimal text.
  EXPECT_EQ(TextToReal(GetParam().text), GetParam().expected);
}

// A digit is needed on only one side of the point. The range is judged on the final value, not the
// exponent alone: "0.00000000000000000001e327" is 1e-20 × 1e327 = 1e307, which is accepted, and a
// zero mantissa accepts any exponent.
INSTANTIATE_TEST_SUITE_P(
    Valid, TextToRealTest,
    testing::Values(RealCase{u"1.5", 1.5}, RealCase{u" -.5", -0.5}, RealCase{u"1e3", 1000.0},
                    RealCase{u"2.5E-2", 0.025}, RealCase{u"5.", 5.0}, RealCase{u".5", 0.5},
                    RealCase{u"+.5e+1", 5.0}, RealCase{u"   12", 12.0}, RealCase{u"0", 0.0},
                    RealCase{u"-0.0", 0.0}, RealCase{u"0.1", 0.1}, RealCase{u"1E3", 1000.0},
                    RealCase{u"1e-3", 0.001}, RealCase{u"007.250", 7.25},
                    RealCase{u"123456789012345678901234567890", 1.2345678901234568e29},
                    RealCase{u"1.7976931348623157e308", DBL_MAX},
                    RealCase{u"4.9406564584124654e-324", 4.9406564584124654e-324},
                    RealCase{u"0e999999999999999999999", 0.0},
                    RealCase{u"0.00000000000000000001e327", 1e307},
                    // 2^53 + 1 + 1e-10 lies above the midpoint between 2^53 and 2^53 + 2;
                    // correct rounding gives 2^53 + 2 (an 80-bit detour would give 2^53)
                    RealCase{u"9007199254740993.0000000001", 9007199254740994.0}));

// Overflow (1.8e308, 0.001e312 = 1e309) and underflow below the smallest subnormal (1e-400) are
// refused. Unlike TextToInt, hex forms are refused. So are inf and nan, the ideographic space
// U+3000 and full-width digits.
INSTANTIATE_TEST_SUITE_P(
    Invalid, TextToRealTest,
    testing::Values(RealCase{u"", 0.0}, RealCase{u" ", 0.0}, RealCase{u"1,5", 0.0},
                    RealCase{u"1.5 ", 0.0}, RealCase{u"1e", 0.0}, RealCase{u"1e+", 0.0},
                    RealCase{u"1E-", 0.0}, RealCase{u"abc", 0.0}, RealCase{u"1e400", 0.0},
                    RealCase{u"-1e400", 0.0}, RealCase{u"0.001e312", 0.0},
                    RealCase{u"1e99999999999999999999999", 0.0}, RealCase{u"1e-400", 0.0},
                    RealCase{u"1e-99999999999999999999999", 0.0}, RealCase{u"1.8e308", 0.0},
                    RealCase{u"-", 0.0}, RealCase{u"+", 0.0}, RealCase{u".", 0.0},
                    RealCase{u"-.", 0.0}, RealCase{u"e5", 0.0}, RealCase{u".e5", 0.0},
                    RealCase{u"\t1", 0.0}, RealCase{u"1.2.3", 0.0}, RealCase{u"1 .5", 0.0},
                    RealCase{u"--1", 0.0}, RealCase{u"- 1", 0.0}, RealCase{u"1e5.0", 0.0},
                    RealCase{u"0x10", 0.0}, RealCase{u"$10", 0.0}, RealCase{u"inf", 0.0},
                    RealCase{u"-INF", 0.0}, RealCase{u"nan", 0.0}, RealCase{u"infinity", 0.0},
                    RealCase{u"1.5\u3000", 0.0}, RealCase{u"\uFF11.5", 0.0}));

struct FormCase {
  double value;
  std::u16string expected;
};
std::ostream& operator<<(std::ostream& os, const FormCase& c) {
  return os << c.value << " -> " << testing::PrintToString(c.expected);
}

class RealToTextTest : public testing::TestWithParam<FormCase> {};

TEST_P(RealToTextTest, WritesAtMostFifteenDigits) {
  EXPECT_EQ(RealToText(GetParam().value), GetParam().expected);
}

// The fixed form is used from 1e-4 up to below 1e15: 0.0001 stays fixed, 0.00001 becomes 1E-5, and
// 123456789012345 (15 digits) stays fixed while 1e15 becomes 1E15. The exponent carries no plus
// sign and no leading zeros, trailing zeros are dropped, and -0.0 is written as 0.
INSTANTIATE_TEST_SUITE_P(Examples, RealToTextTest,
                         testing::Values(FormCase{10.0, u"10"}, FormCase{0.5, u"0.5"},
                                         FormCase{-1234.5678, u"-1234.5678"},
                                         FormCase{1.0 / 3.0, u"0.333333333333333"},
                                         FormCase{0.0001, u"0.0001"}, FormCase{0.00001, u"1E-5"},
                                         FormCase{123456789012345.0, u"123456789012345"},
                                         FormCase{1e15, u"1E15"},
                                         FormCase{1234567890123456.0, u"1.23456789012346E15"},
                                         FormCase{-2.5e-7, u"-2.5E-7"}, FormCase{0.0, u"0"},
                                         FormCase{-0.0, u"0"}, FormCase{0.1, u"0.1"}));

// The form is chosen after rounding, so a value just below a decade boundary can change form. For
// example, 0.1 + 0.2 is 0.30000000000000004: its first 15 significant digits are 300000000000000,
// the 16th digit is 0, and dropping trailing zeros leaves "0.3". For 2/3 the 16th digit is 6, so
// ...666 rounds up to ...667.
INSTANTIATE_TEST_SUITE_P(
    Rounding, RealToTextTest,
    testing::Values(
        // 999999999999999.875 exactly: rounds up into the next decade and the other form
        FormCase{999999999999999.9, u"1E15"},
        // 9.99999999999999912e-5: rounds up to 0.0001, which is written in fixed form
        FormCase{0.00009999999999999999, u"0.0001"}, FormCase{2.0 / 3.0, u"0.666666666666667"},
        FormCase{-2.0 / 3.0, u"-0.666666666666667"}, FormCase{0.1 + 0.2, u"0.3"},
        FormCase{1.0000000000000002, u"1"}, FormCase{0.30000000000000004, u"0.3"},
        // exactly 973.0766349530344996310...: the 18-digit step gives ...034500, whose 16th
        // digit 5 rounds up, although the exact value is below the midpoint
        FormCase{973.0766349530345, u"973.076634953035"},
        FormCase{99999999999999.95, u"100000000000000"},
        // 157287 / 2^19 = 0.3000011444091796875 exactly, a tie at the 18th digit: ...179687|5
        // goes to the even ...179688, and its 16th digit 6 rounds the 15 up
        FormCase{157287.0 / 524288.0, u"0.30000114440918"},
        // rounding up would leave the doubles (1.79769313486232E308 reads back as invalid), so
        // the digits are cut just below the largest double
        FormCase{DBL_MAX, u"1.79769313486231E308"}, FormCase{-DBL_MAX, u"-1.79769313486231E308"},
        FormCase{1.797693134862315E308, u"1.79769313486231E308"},
        FormCase{4.9406564584124654e-324, u"4.94065645841247E-324"}));

// 12345.678901234567 keeps 15 significant digits, 12345.6789012345, and its 16th digit 6 rounds
// that up to 12345.6789012346. 0.000099 is below 1e-4, so it takes the E form 9.9E-5.
INSTANTIATE_TEST_SUITE_P(
    Forms, RealToTextTest,
    testing::Values(FormCase{1.0, u"1"}, FormCase{-1.0, u"-1"}, FormCase{100.0, u"100"},
                    FormCase{1e14, u"100000000000000"},
                    FormCase{999999999999999.0, u"999999999999999"}, FormCase{1.5e15, u"1.5E15"},
                    FormCase{-1e16, u"-1E16"}, FormCase{1e100, u"1E100"},
                    FormCase{1.5e300, u"1.5E300"}, FormCase{0.001, u"0.001"},
                    FormCase{0.00012345, u"0.00012345"}, FormCase{-0.00012, u"-0.00012"},
                    FormCase{0.000099, u"9.9E-5"}, FormCase{1.25e-10, u"1.25E-10"},
                    FormCase{123.456, u"123.456"}, FormCase{12345678.9, u"12345678.9"},
                    FormCase{0.25, u"0.25"}, FormCase{1189.0, u"1189"}, FormCase{841.0, u"841"},
                    FormCase{2.5, u"2.5"}, FormCase{12345.678901234567, u"12345.6789012346"}));

// Infinities and NaN are written as "0", the same text as zero, so they read back as 0.0.
INSTANTIATE_TEST_SUITE_P(NotFinite, RealToTextTest,
                         testing::Values(FormCase{std::numeric_limits<double>::infinity(), u"0"},
                                         FormCase{-std::numeric_limits<double>::infinity(), u"0"},
                                         FormCase{std::numeric_limits<double>::quiet_NaN(), u"0"}));

// Every number written reads back as a number, up to the largest double.
TEST(RealToTextTest, TheLargestDoublesReadBack) {
  // Rounding these values to 15 digits would give 1.79769313486232E308, which lies above DBL_MAX.
  // The loop checks that the cut text still reads as a number and that writing that number again
  // gives the same text.
  for (double v : {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.797693134862315E308}) {
    const std::u16string text = RealToText(v);
    const double back = TextToReal(text);
    // A nonzero result shows the text was accepted, because refused text reads as 0.0.
    EXPECT_NE(back, 0.0);
    EXPECT_EQ(RealToText(back), text);
  }
}

// Red goes in the low byte, green in the next byte and blue in the third. For (1, 2, 3) that is 1
// + 2×256 + 3×65536 = 1 + 512 + 196608.
TEST(MakeRGBTest, PacksRedGreenBlue) {
  EXPECT_EQ(MakeRGB(0, 0, 0), 0);
  EXPECT_EQ(MakeRGB(255, 0, 0), 255);
  EXPECT_EQ(MakeRGB(0, 255, 0), 65280);
  EXPECT_EQ(MakeRGB(0, 0, 255), 16711680);
  EXPECT_EQ(MakeRGB(1, 2, 3), 1 + 512 + 196608);
  EXPECT_EQ(MakeRGB(255, 255, 255), 16777215);
}

}  // namespace
