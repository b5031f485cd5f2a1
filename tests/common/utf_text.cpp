/*
 * Converts text between UTF-16 and UTF-8 for the tests through the program's unicode routines. It
 * adds an escaped UTF-8 form that shows unpaired surrogates and backslashes, and a strict UTF-8
 * reader that throws on bad bytes.
 */
#include "tests/common/utf_text.h"

#include <stdexcept>

#include "support/utf.h"

namespace specline_test {

std::string Utf8(std::u16string_view text) {
  return unicode::Utf8Encoded(text);
}

std::string Utf8Escaped(std::u16string_view text) {
  std::string out;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    // A high half pairs only with a low half right after it. For example, D840 DC0B becomes
    // U+2000B as four bytes, and the extra ++i skips the low half.
    if (unicode::IsHighSurrogate(c) && i + 1 < n && unicode::IsLowSurrogate(text[i + 1])) {
      unicode::AppendUtf8(unicode::CombineSurrogates(c, text[i + 1]), out);
      ++i;
    } else if (unicode::IsHighSurrogate(c) || unicode::IsLowSurrogate(c)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    } else if (c == u'\\') {
      out += "\\\\";
    } else {
      unicode::AppendUtf8(c, out);
    }
  }
  return out;
}

std::u16string Utf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const std::size_t length = unicode::WellFormedUtf8(text.substr(i), code);
    // A zero length marks bytes at i that start no well-formed sequence; the message counts bytes,
    // not characters.
    if (length == 0) {
      throw std::invalid_argument("not well-formed UTF-8 at byte " + std::to_string(i) +
                                  " of a test text");
    }
    unicode::AppendUtf16(code, out);
    i += length;
  }
  return out;
}

}  // namespace specline_test
