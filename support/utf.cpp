/*
 * Converts between code points and their UTF-16 and UTF-8 forms. ClassifyUtf8Lead gives
 * WellFormedUtf8 the count of trailing bytes and the allowed range for the second byte, and
 * WellFormedUtf8 checks and decodes one sequence with them. AppendUtf8Encoded pairs surrogates
 * into code points before handing each one to AppendUtf8, and Utf8Encoded wraps it for a fresh
 * string.
 */
#include "support/utf.h"

namespace unicode {

void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // For U+1F600, cp becomes 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit
    // is 0xDC00 + 0x200 = 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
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
  // Every branch that falls through ends with the low six bits. For U+00E9 the bytes are 0xC0|3 =
  // 0xC3, then 0x80|0x29 = 0xA9.
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

Utf8Lead ClassifyUtf8Lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
  if (byte == 0xE0) return {2, 0xA0, 0xBF};
  if (byte == 0xED) return {2, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
  if (byte == 0xF0) return {3, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
  if (byte == 0xF4) return {3, 0x80, 0x8F};
  return {};
}

std::size_t WellFormedUtf8(std::string_view bytes, char32_t& code) {
  if (bytes.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (byte(0) < 0x80) {
    code = byte(0);
    return 1;
  }
  const Utf8Lead lead = ClassifyUtf8Lead(byte(0));
  if (lead.trailing < 0) return 0;
  const auto length = static_cast<std::size_t>(lead.trailing) + 1;
  // A sequence cut off by the end of bytes gives 0, the same as a malformed one, so callers cannot
  // tell the two apart.
  if (bytes.size() < length) return 0;
  if (byte(1) < lead.secondLow || byte(1) > lead.secondHigh) return 0;
  // The mask keeps only the lead byte's payload bits: 0x1F for one trailing byte, 0x0F for two,
  // 0x07 for three.
  char32_t cp = byte(0) & (0x3Fu >> lead.trailing);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3Fu);
  }
  code = cp;
  return length;
}

void AppendUtf8Encoded(std::u16string_view text, std::string& out) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    // A pair is formed only when a high unit is directly followed by a low one. A low unit first,
    // or a high unit at the end, falls to the replacement branch.
    if (IsHighSurrogate(cp) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      cp = CombineSurrogates(cp, text[i + 1]);
      ++i;
    } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      cp = kReplacementChar;
    }
    AppendUtf8(cp, out);
  }
}

std::string Utf8Encoded(std::u16string_view text) {
  std::string out;
  // The reserve is a lower bound, since each UTF-16 unit yields at least one byte.
  out.reserve(text.size());
  AppendUtf8Encoded(text, out);
  return out;
}

}  // namespace unicode
