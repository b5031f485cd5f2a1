// The keywords of the host's text lines, by text line code: "ch" is 0, "cs" (the one dimensions
// use) is 2, "c2" is 9. The parser reads them, the text command writes them. Private to the
// exchange unit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace exchange::detail {

inline constexpr std::array<std::u16string_view, 10> kTextKeywords = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};

// The text line code of a keyword; -1 for any other field.
inline int32_t TextLineCode(std::u16string_view keyword) {
  const auto* found = std::find(kTextKeywords.begin(), kTextKeywords.end(), keyword);
  return found == kTextKeywords.end() ? -1 : static_cast<int32_t>(found - kTextKeywords.begin());
}

// The keyword of a text line code; a code outside 0..9 writes "ch".
inline std::u16string_view TextKeyword(int32_t code) {
  return code >= 0 && code < static_cast<int32_t>(kTextKeywords.size())
             ? kTextKeywords[static_cast<size_t>(code)]
             : kTextKeywords[0];
}

}  // namespace exchange::detail
