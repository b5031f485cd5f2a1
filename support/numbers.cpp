// Numbers <-> text in the one syntax shared by the exchange file and the settings file.
//
// The digit work is done by std::from_chars / std::to_chars; the code here only enforces the
// exact syntax around them (leading blanks, sign, hexadecimal prefixes, nothing trailing) and
// the 15-digit output form.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "support/MyFunc.h"

namespace {

// The part of s after the leading blanks (U+0020 only; a tab is not a blank here).
std::u16string_view SkipBlanks(std::u16string_view s) {
  const auto first = s.find_first_not_of(u' ');
  return first == std::u16string_view::npos ? std::u16string_view{} : s.substr(first);
}

// Takes an optional "+" or "-" off the front; true when it was "-".
bool TakeSign(std::u16string_view& s) {
  if (!s.empty() && (s.front() == u'+' || s.front() == u'-')) {
    const bool negative = s.front() == u'-';
    s.remove_prefix(1);
    return negative;
  }
  return false;
}

// The text as plain ASCII, or nothing when it holds any other unit (which no number may hold).
std::optional<std::string> ToAscii(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (c > 0x7F) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Unsigned digits in the given base covering the whole text, at least one digit; nothing on any
// other character (from_chars of an unsigned type takes no sign) or on overflow of 64 bits.
std::optional<uint64_t> WholeUnsigned(const std::string& digits, int base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// The hexadecimal prefixes "$", "x", "X", "0x", "0X"; returns the length of the one in front.
std::size_t HexPrefixLength(const std::string& s) {
  if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) return 1;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return 2;
  return 0;
}

// Checks the real syntax: digits, optional "." with digits, at least one digit in all, optional
// exponent "E"/"e" with optional sign and at least one digit, nothing after. from_chars alone
// would also take "inf", "nan" and a missing exponent's digits.
bool IsRealSyntax(const std::string& s) {
  std::size_t i = 0;
  // Moves i past a run of digits and says how many there were.
  auto skipDigits = [&] {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - start;
  };
  std::size_t mantissaDigits = skipDigits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissaDigits += skipDigits();
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (skipDigits() == 0) return false;
  }
  return i == s.size();
}

std::u16string Widen(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

}  // namespace

int32_t TextToInt(std::u16string_view s) {
  std::u16string_view rest = SkipBlanks(s);
  const bool negative = TakeSign(rest);
  const auto ascii = ToAscii(rest);
  if (!ascii) return 0;

  if (const std::size_t prefix = HexPrefixLength(*ascii); prefix > 0) {
    // Up to eight significant hexadecimal digits, read as a 32-bit pattern: "$FFFFFFFF" is -1.
    // A sign applies to the pattern with 32-bit wrap-around, so "-$FFFFFFFF" is 1.
    const auto value = WholeUnsigned(ascii->substr(prefix), 16);
    if (!value || *value > 0xFFFFFFFFu) return 0;
    uint32_t pattern = static_cast<uint32_t>(*value);
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }

  const auto magnitude = WholeUnsigned(*ascii, 10);
  if (!magnitude) return 0;
  if (negative) {
    if (*magnitude > 2147483648u) return 0;
    return static_cast<int32_t>(-static_cast<int64_t>(*magnitude));
  }
  if (*magnitude > 2147483647u) return 0;
  return static_cast<int32_t>(*magnitude);
}

std::u16string IntToText(int32_t v) {
  // At most 11 characters ("-2147483648"), so to_chars cannot run out of room.
  char buf[16];
  static_assert(sizeof buf >= std::numeric_limits<int32_t>::digits10 + 2);
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return Widen(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)));
}

double TextToReal(std::u16string_view s) {
  std::u16string_view rest = SkipBlanks(s);
  const bool negative = TakeSign(rest);
  const auto ascii = ToAscii(rest);
  if (!ascii) return 0.0;
  if (!IsRealSyntax(*ascii)) return 0.0;

  // from_chars rounds correctly to the nearest double, which is what working the value out in
  // a wider format and then rounding to double aims at. Out of range, too large or too small
  // for a double, reads as 0.0 like any invalid text.
  double value = 0.0;
  const char* end = ascii->data() + ascii->size();
  const auto [ptr, ec] = std::from_chars(ascii->data(), end, value, std::chars_format::general);
  if (ec != std::errc{} || ptr != end) return 0.0;
  return negative ? -value : value;
}

namespace {

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Uint128;

// 10^0 .. 10^22; 2^53 x 10^22 still fits in 128 bits.
constexpr int kMaxPowerOfTen = 22;
constexpr std::array<Uint128, kMaxPowerOfTen + 1> kPowersOfTen = [] {
  std::array<Uint128, kMaxPowerOfTen + 1> powers{};
  Uint128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The drawing's coordinates (from 1e-5 up to 2^53, with a fraction) in 128-bit integers: a is
// m / 2^s exactly, so its 18 digits are m x 10^k / 2^s rounded to the nearest, ties to even as
// to_chars rounds them, for the k that leaves 18 digits before the point. Nothing for the rest.
std::optional<int> EighteenDigitsInIntegers(double a, char (&digits)[18]) {
  int binaryExponent = 0;
  const double fraction = std::frexp(a, &binaryExponent);  // a = fraction x 2^binaryExponent
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // exact: 53 bits
  const int s = 53 - binaryExponent;
  if (s <= 0 || s > 127) return std::nullopt;
  int exponent10 = static_cast<int>(std::floor(std::log10(a)));  // may be one off; checked below
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 17 - exponent10;
    if (k < 0 || k > kMaxPowerOfTen) return std::nullopt;
    const Uint128 product = Uint128{m} * kPowersOfTen[static_cast<std::size_t>(k)];
    Uint128 q = product >> s;
    const Uint128 rest = product & ((Uint128{1} << s) - 1);
    const Uint128 half = Uint128{1} << (s - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    if (q >= kPowersOfTen[18]) {
      ++exponent10;
    } else if (q < kPowersOfTen[17]) {
      --exponent10;
    } else {
      std::to_chars(digits, digits + 18, static_cast<std::uint64_t>(q));
      return exponent10 + 1;
    }
  }
  return std::nullopt;
}
#endif

// The 18 significant digits of a (finite, above 0), correctly rounded, and their exponent as
// 0.d1d2... x 10^exponent.
int EighteenDigits(double a, char (&digits)[18]) {
#ifdef __SIZEOF_INT128__
  if (const std::optional<int> exponent = EighteenDigitsInIntegers(a, digits)) return *exponent;
#endif
  // "d.ddddddddddddddddde[+-]xx": at most 24 characters ("d", ".", 17 digits, "e+308"), so
  // to_chars cannot run out of room.
  char sci[40];
  const char* const sciEnd =
      std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 17).ptr;
  constexpr std::size_t kEPos = 19;  // after "d." and 17 digits
  digits[0] = sci[0];
  std::memcpy(digits + 1, sci + 2, 17);
  int exponent = 0;
  const char* expText = sci + kEPos + 1;
  if (*expText == '+') ++expText;
  std::from_chars(expText, sciEnd, exponent);
  return exponent + 1;
}

}  // namespace

std::u16string RealToText(double v) {
  std::u16string text;
  AppendRealText(text, v);
  return text;
}

void AppendRealText(std::u16string& out, double v) {
  // Not-a-number and the infinities have no form in the number syntax; "0" keeps every file we
  // write readable by the host and by TextToReal.
  if (v == 0.0 || !std::isfinite(v)) {
    out += u'0';
    return;
  }

  // 18 significant digits first, then 15 from them. Everything works in fixed buffers: the
  // program writes every coordinate through here.
  char digits[18];
  int exponent = EighteenDigits(std::fabs(v), digits);  // magnitude = 0.d1d2... x 10^exponent

  // Then 15, rounding half up on those decimal digits. Just below the largest double, rounding
  // up would write 1.79769313486232E308, which is no double at all and would read back as 0:
  // there the digits are cut instead, so that every written number reads back.
  const bool aboveLargestDouble =
      exponent == 309 && std::string_view(digits, 15) == "179769313486231";
  if (digits[15] >= '5' && !aboveLargestDouble) {
    int k = 14;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits[0] = '1';  // 999... rounds up to 1000...
      ++exponent;
    }
  }
  std::size_t n = 15;
  while (digits[n - 1] == '0') --n;  // the first digit is never 0
  const std::string_view kept(digits, n);

  // At most "-", 15 digits, "." and "E-324", or "-0.000" and 15 digits.
  char text[32];
  char* end = text;
  const auto put = [&end](std::string_view part) {
    std::memcpy(end, part.data(), part.size());
    end += part.size();
  };
  if (v < 0) *end++ = '-';
  if (exponent > 15 || exponent < -3) {
    *end++ = kept[0];
    if (n > 1) {
      *end++ = '.';
      put(kept.substr(1));
    }
    *end++ = 'E';
    end = std::to_chars(end, text + sizeof text, exponent - 1).ptr;
  } else if (exponent > 0) {
    const auto whole = static_cast<std::size_t>(exponent);
    if (n <= whole) {
      put(kept);
      end = std::fill_n(end, whole - n, '0');
    } else {
      put(kept.substr(0, whole));
      *end++ = '.';
      put(kept.substr(whole));
    }
  } else {
    put("0.");
    end = std::fill_n(end, -exponent, '0');
    put(kept);
  }
  out.append(text, end);
}

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  // Worked out in 64 bits and wrapped to 32, so out-of-range parts cannot overflow.
  const int64_t packed = int64_t{r} + 256 * int64_t{g} + 65536 * int64_t{b};
  return static_cast<int32_t>(static_cast<uint32_t>(packed));
}
