// UTF-16 text pieces. Positions are 0-based and count code units; a character outside the Basic
// Multilingual Plane is two units (a surrogate pair), and nothing here joins them.
#include <algorithm>
#include <cstddef>
#include <string>

#include "support/MyFunc.h"

namespace {

// A start position made safe: negative counts as 0, beyond the end as the end.
std::size_t ClampStart(std::u16string_view s, int32_t start) {
  if (start <= 0) return 0;
  return std::min(static_cast<std::size_t>(start), s.size());
}

}  // namespace

int32_t TextLength(std::u16string_view s) {
  return static_cast<int32_t>(s.size());
}

std::u16string TextCharAt(std::u16string_view s, int32_t pos) {
  // Callers stay inside the text; anything else gets an empty text rather than a stray read.
  if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(pos)]);
}

int32_t TextPos(std::u16string_view part, std::u16string_view s) {
  if (part.empty() || s.empty()) return -1;
  const auto found = s.find(part);
  return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

std::u16string TextFrom(std::u16string_view s, int32_t start) {
  return std::u16string(s.substr(ClampStart(s, start)));
}

std::u16string TextMid(std::u16string_view s, int32_t start, int32_t count) {
  if (count <= 0) return {};
  return std::u16string(s.substr(ClampStart(s, start), static_cast<std::size_t>(count)));
}

std::u16string StripBlanks(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (c > u' ' && c != u'\u3000') out.push_back(c);
  }
  return out;
}

bool IsHalfWidth(std::u16string_view ch) {
  // Meant for one character; of a longer text only the first unit is looked at.
  if (ch.empty()) return false;
  const char16_t c = ch.front();
  return (c >= u' ' && c <= u'~') || (c >= u'\uFF61' && c <= u'\uFF9F');
}

int32_t SurrogateKind(std::u16string_view s) {
  if (s.empty()) return 0;
  const char16_t c = s.front();
  if (c >= 0xD800 && c <= 0xDBFF) return 1;
  if (c >= 0xDC00 && c <= 0xDFFF) return 2;
  return 0;
}
