// UTF-8 and UTF-16 byte forms of our UTF-16 text, for the files that carry a byte-order mark.
// Malformed input never stops a conversion: each maximal ill-formed piece becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

inline constexpr char16_t kReplacementChar = u'\uFFFD';

// Appends the UTF-16 form of UTF-8 bytes (without a mark) to out.
void AppendUtf8Decoded(std::string_view bytes, std::u16string& out);

// Appends the UTF-16 text of bytes in UTF-16 of the given byte order (without a mark). An odd
// last byte becomes U+FFFD; unpaired surrogates are kept as they are, like any code unit.
void AppendUtf16Decoded(std::string_view bytes, bool bigEndian, std::u16string& out);

// Appends the UTF-8 form of text; an unpaired surrogate, which UTF-8 cannot carry, becomes the
// three bytes of U+FFFD.
void AppendUtf8Encoded(std::u16string_view text, std::string& out);

}  // namespace platform::detail
