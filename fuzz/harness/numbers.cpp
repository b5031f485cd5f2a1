// TextToInt and TextToReal against a reading of the number syntax of our own, on any text;
// RealToText on any double: its text has at most 15 significant digits, reads back to a value
// within that precision, and that value writes the same text again.
//
// Input: the first byte picks how the rest becomes text (each byte one code unit, so number-like
// texts are easy to reach, or byte pairs as UTF-16 code units); the same bytes, eight at a time,
// are also taken as doubles and four at a time as integers.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"
#include "support/MyFunc.h"

namespace fuzz {

namespace {

std::string Shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Leading blanks and an optional sign taken off; true for "-".
bool TakeBlanksAndSign(std::u16string_view& s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  if (!s.empty() && (s.front() == u'+' || s.front() == u'-')) {
    const bool negative = s.front() == u'-';
    s.remove_prefix(1);
    return negative;
  }
  return false;
}

// What TextToInt must answer: decimal in the 32-bit range, or a hexadecimal pattern of at most
// 32 bits (a sign negates the pattern with wrap-around); 0 for anything else.
int32_t ExpectedInt(std::u16string_view s) {
  const bool negative = TakeBlanksAndSign(s);
  size_t prefix = 0;
  if (!s.empty() && (s[0] == u'$' || s[0] == u'x' || s[0] == u'X')) {
    prefix = 1;
  } else if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
    prefix = 2;
  }
  if (prefix > 0) {
    s.remove_prefix(prefix);
    if (s.empty()) return 0;
    uint64_t pattern = 0;
    for (const char16_t c : s) {
      const int v = HexValue(c);
      if (v < 0) return 0;
      pattern = pattern * 16 + static_cast<uint64_t>(v);
      if (pattern > 0xFFFFFFFFu) return 0;
    }
    uint32_t bits = static_cast<uint32_t>(pattern);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (s.empty()) return 0;
  int64_t magnitude = 0;
  for (const char16_t c : s) {
    if (!IsDigit(c)) return 0;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > 2147483648) return 0;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return magnitude > 2147483647 ? 0 : static_cast<int32_t>(magnitude);
}

// The real syntax, checked by hand; the ASCII text after the blanks (sign included) when valid.
std::optional<std::string> RealSyntax(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  std::string ascii;
  size_t i = 0;
  const auto take = [&] { ascii += static_cast<char>(s[i++]); };
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) take();
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) take(), ++digits;
  if (i < s.size() && s[i] == u'.') {
    take();
    while (i < s.size() && IsDigit(s[i])) take(), ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    take();
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) take();
    size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) take(), ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return ascii;
}

void CheckText(std::u16string_view text, Findings& findings) {
  const int32_t i = TextToInt(text);
  const int32_t expectedInt = ExpectedInt(text);
  if (i != expectedInt) {
    findings.Add("TextToInt('" + Printable(text) + "') = " + std::to_string(i) + ", expected " +
                 std::to_string(expectedInt));
  }

  const double r = TextToReal(text);
  findings.Expect(std::isfinite(r), "TextToReal('" + Printable(text) + "') is not finite");
  const std::optional<std::string> ascii = RealSyntax(text);
  if (!ascii) {
    findings.Expect(r == 0.0,
                    "TextToReal('" + Printable(text) + "') reads invalid text as " + Shown(r));
    return;
  }
  // strtod of the C locale rounds correctly; out of range (overflow) reads as 0. Below the
  // normal range either the subnormal value or 0 is accepted.
  errno = 0;
  const double oracle = std::strtod(ascii->c_str(), nullptr);
  double expected = oracle;
  if (std::isinf(oracle)) expected = 0.0;
  const bool tiny = std::fabs(oracle) < std::numeric_limits<double>::min();
  if (!(r == expected || (tiny && r == 0.0))) {
    findings.Add("TextToReal('" + Printable(text) + "') = " + Shown(r) + ", strtod gives " +
                 Shown(oracle));
  }
}

// Significant digits of a number text ("-1.25E-7" has 3).
int SignificantDigits(std::u16string_view text) {
  const size_t e = text.find(u'E');
  std::u16string_view mantissa = text.substr(0, e);
  std::u16string digits;
  for (const char16_t c : mantissa) {
    if (IsDigit(c)) digits += c;
  }
  const size_t first = digits.find_first_not_of(u'0');
  if (first == std::u16string::npos) return 0;
  const size_t last = digits.find_last_not_of(u'0');
  return static_cast<int>(last - first + 1);
}

void CheckReal(double v, Findings& findings) {
  const std::u16string text = RealToText(v);
  const std::string shown = "RealToText(" + Shown(v) + ") = '" + Printable(text) + "'";
  if (v == 0.0 || !std::isfinite(v)) {
    findings.Expect(text == u"0", shown + ", expected '0'");
    return;
  }
  findings.Expect(SignificantDigits(text) >= 1 && SignificantDigits(text) <= 15,
                  shown + ": more than 15 significant digits");
  findings.Expect(text.find(u'+') == std::u16string::npos, shown + ": has a '+'");
  findings.Expect(RealSyntax(text).has_value(), shown + ": not in the number syntax");
  const double back = TextToReal(text);
  findings.Expect(back != 0.0 && (back < 0) == (v < 0), shown + ": reads back as " + Shown(back));
  const double tolerance = std::max(std::fabs(v) * 1e-14, 1e-323);
  findings.Expect(std::fabs(back - v) <= tolerance, shown + ": reads back too far off");
  const std::u16string again = RealToText(back);
  findings.Expect(again == text, shown + ": its value writes '" + Printable(again) + "'");
}

}  // namespace

std::string Numbers(Bytes data) {
  Findings findings;
  if (data.empty()) return {};
  const Bytes rest = data.subspan(1);
  std::u16string text;
  if (data[0] % 2 == 0) {
    for (const uint8_t b : rest) text += static_cast<char16_t>(b);
  } else {
    for (size_t k = 0; k + 1 < rest.size(); k += 2) {
      text += static_cast<char16_t>(rest[k] | (rest[k + 1] << 8));
    }
  }
  CheckText(text, findings);

  ByteReader doubles(rest);
  while (!doubles.Empty()) CheckReal(doubles.Raw<double>(), findings);
  ByteReader integers(rest);
  while (!integers.Empty()) {
    const int32_t v = integers.Raw<int32_t>();
    const std::u16string written = IntToText(v);
    findings.Expect(TextToInt(written) == v,
                    "IntToText(" + std::to_string(v) + ") does not read back");
  }
  return findings.Take();
}

}  // namespace fuzz
