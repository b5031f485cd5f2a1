// The decoders of the text files; the code points themselves come from support/utf.h.
#include "platform/unicode.h"

#include <cstdint>

namespace platform::detail {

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
    const unicode::Utf8Lead lead = unicode::ClassifyUtf8Lead(b0);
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
      unicode::AppendUtf16(cp, out);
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

}  // namespace platform::detail
