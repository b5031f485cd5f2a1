// UTF-8 and UTF-16 byte forms of our UTF-16 text, for the files that carry a byte-order mark.
// Malformed input never stops a conversion: each maximal ill-formed piece becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "support/utf.h"

namespace platform::detail {

using unicode::kReplacementChar;

// The decoders take a file piece by piece. They append the text of bytes to out and return how
// many bytes they used: all of them when `last`; otherwise a character cut off at the end stays
// unused, and the caller hands those bytes in again at the front of the next piece.

// UTF-8 without its mark.
std::size_t AppendUtf8Decoded(std::string_view bytes, bool last, std::u16string& out);

// UTF-16 of the given byte order without its mark. An odd last byte of the file becomes U+FFFD;
// unpaired surrogates are kept as they are, like any code unit.
std::size_t AppendUtf16Decoded(std::string_view bytes, bool bigEndian, bool last,
                               std::u16string& out);

// Appends the UTF-8 form of text; an unpaired surrogate becomes U+FFFD.
using unicode::AppendUtf8Encoded;

}  // namespace platform::detail
