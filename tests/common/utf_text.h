// UTF-16 and UTF-8 for the tests, on the program's own conversions (support/utf.h), so that
// expected lines can be written as plain UTF-8 literals and no suite carries a converter of its
// own that could drift from the program's.
#pragma once

#include <string>
#include <string_view>

namespace specline_test {

// UTF-16 text as UTF-8, as the program converts it: an unpaired surrogate becomes U+FFFD.
std::string Utf8(std::u16string_view text);

// UTF-8 that tells every UTF-16 text apart, for comparing texts and dumps readably: an unpaired
// surrogate is written as \uD800 (four upper-case hex digits) and a backslash as \\, so a lone
// half never reads like U+FFFD or like the six characters that spell it.
std::string Utf8Escaped(std::u16string_view text);

// UTF-8 as written in the test sources to UTF-16; std::invalid_argument on bytes that are not
// well-formed UTF-8, so that a broken literal never passes for text.
std::u16string Utf16(std::string_view text);

}  // namespace specline_test
