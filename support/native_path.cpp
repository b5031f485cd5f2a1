/*
 * Turns UTF-16 path text into a std::filesystem::path and back. On Windows each code unit is
 * copied straight into the wide name. On Linux the text is written as UTF-8, except that a
 * surrogate in U+DC80..U+DCFF stands for one raw byte. PathText reverses this: each byte outside
 * well-formed UTF-8 becomes such a surrogate again.
 */
#include "support/native_path.h"

#include <cstdint>

#include "support/utf.h"

namespace fs = std::filesystem;

#ifdef _WIN32

std::optional<fs::path> NativePath(std::u16string_view path) {
  if (path.find(u'\0') != std::u16string_view::npos) return std::nullopt;
  return fs::path(std::wstring(path.begin(), path.end()));
}

std::u16string PathText(const fs::path& path) {
  const std::wstring& wide = path.native();
  return std::u16string(wide.begin(), wide.end());
}

#else

namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // byte b >= 0x80 travels as U+DC00 + b

}  // namespace

std::optional<fs::path> NativePath(std::u16string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c == u'\0') return std::nullopt;
    // A valid pair is joined here first, so its high half never reaches the lone-surrogate
    // rejection below.
    if (unicode::IsHighSurrogate(c) && i + 1 < path.size() &&
        unicode::IsLowSurrogate(path[i + 1])) {
      unicode::AppendUtf8(unicode::CombineSurrogates(c, path[i + 1]), bytes);
      ++i;
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(c - kEscapeBase);
    } else if (unicode::IsHighSurrogate(c) || unicode::IsLowSurrogate(c)) {
      return std::nullopt;  // UTF-8 has no form for it, and it stands for no byte either
    } else {
      unicode::AppendUtf8(c, bytes);
    }
  }
  return fs::path(std::move(bytes));
}

std::u16string PathText(const fs::path& path) {
  std::string_view bytes = path.native();
  std::u16string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t code = 0;
    const std::size_t length = unicode::WellFormedUtf8(bytes, code);
    // Zero means the front byte starts no well-formed sequence. It is kept as one escape unit, for
    // example 0xE9 becomes U+DCE9, and decoding goes on from the next byte.
    if (length == 0) {
      text += static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes.front()));
      bytes.remove_prefix(1);
    } else {
      unicode::AppendUtf16(code, text);
      bytes.remove_prefix(length);
    }
  }
  return text;
}

#endif
