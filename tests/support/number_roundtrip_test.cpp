// Properties of the number routines over many values, checked against the C library's own
// printf/strtod, which share no code with the routines under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/MyFunc.h"

namespace {

std::string Narrow(const std::u16string& s) {
  return std::string(s.begin(), s.end());
}

// The value RealToText should write, worked out with printf: the magnitude to 18 significant
// digits, then to 15 with a 16th digit of 5 or more rounding up. printf rounds half to even, so
// an exact tie at 18 digits ("...500") is nudged to "...501" first; the 18-digit decimal is held
// in a long double (64-bit mantissa), more than enough to keep it apart from the midpoint.
double ExpectedFifteenDigits(double x) {
  char d18[64];
  std::snprintf(d18, sizeof d18, "%.17e", std::fabs(x));
  std::string digits18 = d18;  // d.ddddddddddddddddde+XX: digit k at index k for k >= 2
  if (digits18.compare(16, 3, "500") == 0) digits18[18] = '1';
  const long double decimal18 = std::strtold(digits18.c_str(), nullptr);
  char d15[64];
  std::snprintf(d15, sizeof d15, "%.14Le", decimal18);
  const double magnitude = std::strtod(d15, nullptr);
  return x < 0 ? -magnitude : magnitude;
}

int SignificantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find('E'));
  std::string digits;
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const auto last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

std::vector<double> SampleValues() {
  std::mt19937_64 rng(20261216);
  std::vector<double> values;
  // Any finite magnitude: random mantissa bits, random exponent field (subnormals included).
  for (int i = 0; i < 50000; ++i) {
    const uint64_t bits = rng();
    const uint64_t exponentField = rng() % 2047;  // 0 .. 2046, never Inf/NaN
    const uint64_t pattern = (bits & 0x800FFFFFFFFFFFFFull) | (exponentField << 52);
    double v;
    std::memcpy(&v, &pattern, sizeof v);
    values.push_back(v);
  }
  // Values like the ones in drawings: a few decimals, millimetres to kilometres.
  for (int i = 0; i < 30000; ++i) {
    const double whole = static_cast<double>(rng() % 1000000000u);
    const int decimals = static_cast<int>(rng() % 10);
    const double v = whole / std::pow(10.0, decimals);
    values.push_back(rng() % 2 ? -v : v);
  }
  // Just around powers of ten, where the form and the digit count change.
  for (int i = 0; i < 20000; ++i) {
    const int power = static_cast<int>(rng() % 61) - 30;
    double v = std::strtod(("1e" + std::to_string(power)).c_str(), nullptr);
    const int steps = static_cast<int>(rng() % 101) - 50;
    for (int k = 0; k < std::abs(steps); ++k) v = std::nextafter(v, steps < 0 ? 0.0 : 1e300);
    values.push_back(v);
  }
  return values;
}

TEST(NumberRoundTripTest, WrittenTextReadsBackAsTheValueRoundedToFifteenDigits) {
  int failures = 0;
  for (const double x : SampleValues()) {
    const std::u16string text = RealToText(x);
    const std::string narrow = Narrow(text);
    const double back = TextToReal(text);
    const double expected = ExpectedFifteenDigits(x);
    if (std::isinf(expected)) {
      // Rounded up to 15 digits the value would lie beyond the largest double, which could not
      // be read back: the digits are cut instead, to the largest 15-digit value below it.
      EXPECT_EQ(narrow, x < 0 ? "-1.79769313486231E308" : "1.79769313486231E308");
      EXPECT_EQ(RealToText(back), text) << narrow;
      continue;
    }
    const bool ok = back == expected && std::strtod(narrow.c_str(), nullptr) == back &&
                    SignificantDigits(narrow) <= 15 && RealToText(back) == text;
    if (!ok && ++failures <= 20) {
      ADD_FAILURE() << "x = " << std::to_string(x) << " (" << x << ") text " << narrow << " back "
                    << back << " expected " << expected;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Random texts in the real syntax: TextToReal must agree with strtod on every one.
TEST(NumberRoundTripTest, TextToRealAgreesWithStrtod) {
  std::mt19937_64 rng(7);
  auto digits = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  int failures = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const int sign = static_cast<int>(rng() % 3);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    std::string mantissa = digits(static_cast<int>(rng() % 22));
    if (rng() % 2) mantissa += '.' + digits(static_cast<int>(rng() % 22));
    if (mantissa.find_first_of("0123456789") == std::string::npos) mantissa += '7';
    text += mantissa;
    if (rng() % 2) {
      text += rng() % 2 ? 'e' : 'E';
      const int expSign = static_cast<int>(rng() % 3);
      if (expSign == 1) text += '-';
      if (expSign == 2) text += '+';
      text += std::to_string(rng() % 330);
    }
    const std::u16string wide(text.begin(), text.end());
    double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) expected = 0.0;  // too large for a double: invalid
    if (TextToReal(wide) != expected && ++failures <= 20) {
      ADD_FAILURE() << text << " read as " << TextToReal(wide) << ", strtod gives " << expected;
    }
    // The same text with one blank behind it is invalid, with blanks in front still valid.
    if (TextToReal(wide + u" ") != 0.0 && ++failures <= 20) ADD_FAILURE() << text << " + blank";
    if (TextToReal(u"  " + wide) != expected && ++failures <= 20)
      ADD_FAILURE() << "blanks + " << text;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
