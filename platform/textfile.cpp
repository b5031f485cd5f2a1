// Text files as lines: the byte-order mark picks the decoder, the text is split in one pass,
// and saving joins the lines with CR LF and replaces the file in one go.
#include "textfile.h"

#include <new>

#include "filebytes.h"
#include "unicode.h"

namespace platform {

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

struct Decoded {
  TextEncoding encoding;
  std::u16string text;
};

Decoded DecodeByMark(std::string_view bytes) {
  Decoded decoded{TextEncoding::Legacy, {}};
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    decoded.encoding = TextEncoding::Utf8Bom;
    bytes.remove_prefix(3);
    decoded.text.reserve(bytes.size());
    detail::AppendUtf8Decoded(bytes, decoded.text);
  } else if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    decoded.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    bytes.remove_prefix(2);
    detail::AppendUtf16Decoded(bytes, bigEndian, decoded.text);
  } else {
    decoded.text = DecodeLegacy(bytes);
  }
  return decoded;
}

// Splits at CR LF, lone CR and lone LF. A break at the very end starts no further line, so an
// empty text has no lines and "a\r\n" has one.
std::vector<std::u16string> SplitLines(std::u16string&& text) {
  const std::size_t n = text.size();
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == n || text[i + 1] != u'\n'))) ++breaks;
  }
  std::vector<std::u16string> lines;
  if (breaks == 0) {
    if (n > 0) lines.push_back(std::move(text));  // one line needs no copy
    return lines;
  }
  lines.reserve(breaks + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.emplace_back(text, start, i - start);
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.emplace_back(text, start, n - start);
  return lines;
}

}  // namespace

LoadedText LoadTextLines(std::u16string_view path) {
  LoadedText loaded;
  try {
    std::optional<std::string> bytes = detail::ReadWholeFile(path);
    if (!bytes) return loaded;
    Decoded decoded = DecodeByMark(*bytes);
    bytes.reset();  // the bytes are no longer needed while the lines are cut
    loaded.encoding = decoded.encoding;
    loaded.lines = SplitLines(std::move(decoded.text));
    loaded.ok = true;
  } catch (const std::bad_alloc&) {
    // Too large to hold: as unreadable.
    loaded = LoadedText{};
  }
  return loaded;
}

bool SaveTextLines(std::u16string_view path, std::span<const std::u16string> lines,
                   bool utf8Bom) {
  try {
    std::string bytes;
    if (utf8Bom) {
      std::size_t units = 0;
      for (const std::u16string& line : lines) units += line.size() + 2;
      bytes.reserve(3 + units + units / 2);
      bytes = "\xEF\xBB\xBF";
      for (const std::u16string& line : lines) {
        detail::AppendUtf8Encoded(line, bytes);
        bytes += "\r\n";
      }
    } else {
      // Joined first and converted in one call, which also keeps a stateful code page's shift
      // state right across the line ends.
      std::u16string text;
      std::size_t units = 0;
      for (const std::u16string& line : lines) units += line.size() + 2;
      text.reserve(units);
      for (const std::u16string& line : lines) {
        text += line;
        text += u"\r\n";
      }
      bytes = EncodeLegacy(text);
    }
    return detail::ReplaceFileContents(path, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
