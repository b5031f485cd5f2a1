// UTF-8 and UTF-16 code points, written out by hand because they are small and must never fail.
// Every other unit converts through these: the text files (platform), the system's path names
// (native_path) and the companion tool's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unicode {

inline constexpr char16_t kReplacementChar = u'\uFFFD';

constexpr bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// One code point (not a surrogate) in UTF-16 or UTF-8.
void AppendUtf16(char32_t cp, std::u16string& out);
void AppendUtf8(char32_t cp, std::string& out);

// What the first byte of a UTF-8 sequence says: how many bytes follow and the range the second
// byte must lie in (the later ones always lie in 80..BF). The narrowed second ranges shut out
// overlong forms, surrogates and code points above U+10FFFF.
struct Utf8Lead {
  int trailing = -1;  // -1: the byte cannot start a sequence
  std::uint8_t secondLow = 0x80;
  std::uint8_t secondHigh = 0xBF;
};
Utf8Lead ClassifyUtf8Lead(std::uint8_t byte);

// The length of the well-formed UTF-8 sequence at the start of bytes, with its code point in
// code; 0 when the bytes there do not form one.
std::size_t WellFormedUtf8(std::string_view bytes, char32_t& code);

// Appends the UTF-8 form of text; an unpaired surrogate, which UTF-8 cannot carry, becomes the
// three bytes of U+FFFD.
void AppendUtf8Encoded(std::u16string_view text, std::string& out);
std::string Utf8Encoded(std::u16string_view text);

}  // namespace unicode
