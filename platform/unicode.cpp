// UTF-8 and UTF-16 conversions, written out because they are small and must never fail.
#include "unicode.h"

#include <cstdint>

namespace platform::detail {

namespace {

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendCodePoint(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The shape of a well-formed UTF-8 sequence by its first byte: how many bytes follow and the
// range the second byte must lie in (the later ones always lie in 80..BF). The narrowed second
// ranges shut out overlong forms, surrogates and code points above U+10FFFF.
struct Utf8Lead {
  int trailing = -1;  // -1: the byte cannot start a sequence
  std::uint8_t secondLow = 0x80;
  std::uint8_t secondHigh = 0xBF;
};

Utf8Lead ClassifyLead(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  return {};
}

}  // namespace

std::size_t AppendUtf8Decoded(std::string_view bytes, bool last, std::u16string& out) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b0 = s[i];
    if (b0 < 0x80) {
      out.push_back(static_cast<char16_t>(b0));
      ++i;
      continue;
    }
    const Utf8Lead lead = ClassifyLead(b0);
    if (lead.trailing < 0) {
      out.push_back(kReplacementChar);
      ++i;
      continue;
    }
    // Take the longest valid prefix; a sequence cut short is replaced by one U+FFFD as a whole
    // and decoding resumes at the byte that broke it.
    char32_t cp = b0 & (0x3F >> lead.trailing);
    int taken = 0;
    while (taken < lead.trailing) {
      const std::size_t at = i + 1 + static_cast<std::size_t>(taken);
      if (at >= n) {
        if (!last) return i;  // the rest of this character comes with the next piece
        break;
      }
      const std::uint8_t low = taken == 0 ? lead.secondLow : std::uint8_t{0x80};
      const std::uint8_t high = taken == 0 ? lead.secondHigh : std::uint8_t{0xBF};
      if (s[at] < low || s[at] > high) break;
      cp = (cp << 6) | (s[at] & 0x3Fu);
      ++taken;
    }
    if (taken == lead.trailing) {
      AppendCodePoint(cp, out);
    } else {
      out.push_back(kReplacementChar);
    }
    i += 1 + static_cast<std::size_t>(taken);
  }
  return n;
}

std::size_t AppendUtf16Decoded(std::string_view bytes, bool bigEndian, bool last,
                               std::u16string& out) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t pairs = bytes.size() / 2;
  out.reserve(out.size() + pairs + 1);
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::uint8_t first = s[2 * k];
    const std::uint8_t second = s[2 * k + 1];
    const unsigned unit = bigEndian ? (first << 8) | second : (second << 8) | first;
    out.push_back(static_cast<char16_t>(unit));
  }
  if (bytes.size() % 2 == 0) return bytes.size();
  if (!last) return bytes.size() - 1;
  out.push_back(kReplacementChar);
  return bytes.size();
}

void AppendUtf8Encoded(std::u16string_view text, std::string& out) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (IsHighSurrogate(cp) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      cp = kReplacementChar;
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace platform::detail
