// Free text inside a command line (a text, a dimension text, a font name, a comment) must not
// break the line: the host would read the rest as a command of its own. The file reader splits
// at CR and LF, so those two become blanks.
// Private to the exchange unit.
#pragma once

#include <string>
#include <string_view>

namespace exchange::detail {

inline std::u16string SingleLine(std::u16string_view text) {
  std::u16string out{text};
  for (char16_t& c : out) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return out;
}

}  // namespace exchange::detail
