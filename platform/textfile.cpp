// Text files as lines. The file is read whole; the byte-order mark picks the decoder, which
// works through the bytes in blocks and hands each block's text straight to the line splitter,
// so the whole text never exists a second time beside the lines. A line that lies within one
// block goes out as a view into it; only a line that spans blocks is gathered.
#include "platform/textfile.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/load_blocks.h"
#include "platform/unicode.h"

namespace platform {

namespace {

using detail::kLoadBlockBytes;

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

TextEncoding EncodingByMark(std::string_view bytes, std::size_t& markLength) {
  markLength = 0;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    markLength = 3;
    return TextEncoding::Utf8Bom;
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    markLength = 2;
    return TextEncoding::Utf16LE;
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    markLength = 2;
    return TextEncoding::Utf16BE;
  }
  return TextEncoding::Legacy;
}

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// How many lines the text will have at most, to size the list once: ten million empty lines
// would otherwise be copied again at every doubling. CR and LF are single bytes in UTF-8 and in
// the legacy code pages, whose other characters never contain those bytes.
std::size_t LineCountHint(std::string_view text, TextEncoding encoding) {
  std::size_t breaks = 0;
  if (IsUtf16(encoding)) {
    const std::size_t low = encoding == TextEncoding::Utf16LE ? 0 : 1;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      if (text[i + 1 - low] == '\0' && (text[i + low] == '\n' || text[i + low] == '\r')) {
        ++breaks;
      }
    }
  } else {
    for (char c : text) breaks += (c == '\n' || c == '\r') ? 1 : 0;
  }
  return breaks + 1;
}

// Where the splitter's lines go. A sink takes a line as a view, valid during the call; one that
// does not reuse the gathered strings also takes a line that spans blocks as the string it was
// gathered in, and keeps it.
class KeepLines {
 public:
  explicit KeepLines(std::vector<std::u16string>& lines) : lines_(lines) {}
  void operator()(std::u16string_view line) { lines_.emplace_back(line); }
  void operator()(std::u16string&& line) { lines_.push_back(std::move(line)); }
  // Takes the gathered strings over.
  static constexpr bool kReusesGathered = false;

 private:
  std::vector<std::u16string>& lines_;
};

class HandOutLines {
 public:
  explicit HandOutLines(const std::function<void(std::u16string_view)>& onLine) : onLine_(onLine) {}
  void operator()(std::u16string_view line) { onLine_(line); }
  // The gathered string stays the splitter's, for the next line that spans blocks.
  static constexpr bool kReusesGathered = true;

 private:
  const std::function<void(std::u16string_view)>& onLine_;
};

// Cuts a text that arrives in blocks into lines at CR LF, lone CR and lone LF. A break at the
// very end starts no further line, so an empty text has no lines and "a\r\n" has one.
template <class Sink>
class LineSplitter {
 public:
  explicit LineSplitter(Sink& sink) : sink_(sink) {}

  // `unitsLeft` bounds the text from this block on; a line that outgrows a block reserves room for
  // it once instead of doubling its way up (a 50 MB file may be a single line).
  void Append(std::u16string_view text, std::size_t unitsLeft) {
    std::size_t i = 0;
    if (afterCr_ && !text.empty()) {
      if (text[0] == u'\n') i = 1;  // the LF of a CR LF split between two blocks
      afterCr_ = false;
    }
    const std::size_t n = text.size();
    while (i < n) {
      std::size_t end = i;
      while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
      if (end < n && current_.empty()) {
        sink_(text.substr(i, end - i));  // the whole line lies in this block
      } else {
        if (!reservedForLongLine_ && current_.size() + (end - i) > kLoadBlockBytes) {
          current_.reserve(current_.size() + unitsLeft);
          reservedForLongLine_ = true;
        }
        current_.append(text, i, end - i);
        if (end == n) break;
        EndGatheredLine();
      }
      if (text[end] == u'\r') {
        if (end + 1 == n) {
          afterCr_ = true;
        } else if (text[end + 1] == u'\n') {
          ++end;
        }
      }
      i = end + 1;
    }
  }

  void Finish() {
    if (!current_.empty()) EndGatheredLine();
  }

 private:
  void EndGatheredLine() {
    if constexpr (Sink::kReusesGathered) {
      sink_(std::u16string_view(current_));
      // The room stays for the next long line, unless it is far more than a block needs.
      if (current_.capacity() > 2 * kLoadBlockBytes) std::u16string().swap(current_);
    } else {
      // A line that reserved far more than it used gives the rest back.
      if (reservedForLongLine_ && current_.capacity() > 2 * current_.size()) {
        current_.shrink_to_fit();
      }
      sink_(std::move(current_));
    }
    current_.clear();
    reservedForLongLine_ = false;
  }

  Sink& sink_;
  std::u16string current_;
  bool afterCr_ = false;
  bool reservedForLongLine_ = false;
};

// The decoder the mark chose, with the same piece-by-piece contract for every encoding.
class BlockDecoder {
 public:
  explicit BlockDecoder(TextEncoding encoding) : encoding_(encoding) {
    if (encoding_ == TextEncoding::Legacy) legacy_.emplace();
  }
  std::size_t Decode(std::string_view bytes, bool last, std::u16string& out) {
    switch (encoding_) {
      case TextEncoding::Utf8Bom:
        return detail::AppendUtf8Decoded(bytes, last, out);
      case TextEncoding::Utf16LE:
        return detail::AppendUtf16Decoded(bytes, false, last, out);
      case TextEncoding::Utf16BE:
        return detail::AppendUtf16Decoded(bytes, true, last, out);
      case TextEncoding::Legacy:
        break;
    }
    return legacy_->Decode(bytes, last, out);
  }

 private:
  TextEncoding encoding_;
  std::optional<detail::LegacyDecoder> legacy_;
};

template <class Sink>
void DecodeLines(std::string_view text, TextEncoding encoding, Sink& sink) {
  LineSplitter<Sink> splitter(sink);
  BlockDecoder decoder(encoding);
  std::u16string block;
  // Code units never outnumber bytes, in UTF-8, UTF-16 or the legacy code pages.
  const std::size_t unitsPerByteDivisor = IsUtf16(encoding) ? 2 : 1;
  while (!text.empty()) {
    std::string_view piece = text.substr(0, kLoadBlockBytes);
    bool last = piece.size() == text.size();
    block.clear();
    std::size_t used = decoder.Decode(piece, last, block);
    if (used == 0 && !last) {
      // Not even one character in a whole block: cannot happen with the code pages in use,
      // but never loop forever.
      piece = text;
      last = true;
      block.clear();
      used = decoder.Decode(piece, last, block);
    }
    text.remove_prefix(used);
    splitter.Append(block, block.size() + text.size() / unitsPerByteDivisor + 1);
    if (last) break;
  }
  splitter.Finish();
}

}  // namespace

TextFileLines::TextFileLines(std::u16string_view path) {
  detail::FileBytes file = detail::ReadWholeFile(path);
  ec_ = file.ec;
  if (ec_ != FileError::ok) return;
  bytes_ = std::move(file.bytes);
  encoding_ = EncodingByMark(bytes_, markLength_);
  // NUL bytes stand for themselves in UTF-8 and the legacy code pages, but no text holds them.
  if (!IsUtf16(encoding_) &&
      std::string_view(bytes_).substr(markLength_).find('\0') != std::string_view::npos) {
    ec_ = FileError::bad_encoding;
  }
  ok_ = true;
}

void TextFileLines::ForEachLine(const std::function<void(std::u16string_view)>& onLine) const {
  if (!ok_) return;
  HandOutLines sink(onLine);
  DecodeLines(std::string_view(bytes_).substr(markLength_), encoding_, sink);
}

LoadedText LoadTextLines(std::u16string_view path) {
  LoadedText loaded;
  try {
    const TextFileLines file(path);
    loaded.ec = file.error();
    if (!file.ok()) return loaded;
    loaded.encoding = file.encoding();
    const std::string_view text = std::string_view(file.bytes_).substr(file.markLength_);
    loaded.lines.reserve(LineCountHint(text, loaded.encoding));
    KeepLines sink(loaded.lines);
    DecodeLines(text, loaded.encoding, sink);
    loaded.ok = true;
  } catch (const std::bad_alloc&) {
    // Too large to hold: as unreadable.
    loaded = LoadedText{};
    loaded.ec = FileError::not_readable;
  }
  return loaded;
}

FileError RegularFileStatus(std::u16string_view path) {
  return detail::RegularFileStatus(path);
}

namespace {

// Every line followed by CR LF, in UTF-8 after its mark or in the legacy code page.
std::string EncodeLines(std::span<const std::u16string> lines, bool utf8Bom) {
  std::size_t units = 0;
  for (const std::u16string& line : lines) units += line.size() + 2;
  std::string bytes;
  if (utf8Bom) {
    bytes.reserve(3 + units + units / 2);
    bytes = "\xEF\xBB\xBF";
    for (const std::u16string& line : lines) {
      detail::AppendUtf8Encoded(line, bytes);
      bytes += "\r\n";
    }
    return bytes;
  }
  // Joined first and converted in one call, which also keeps a stateful code page's shift state
  // right across the line ends.
  std::u16string text;
  text.reserve(units);
  for (const std::u16string& line : lines) {
    text += line;
    text += u"\r\n";
  }
  return EncodeLegacy(text);
}

}  // namespace

WriteResult SaveTextLines(std::u16string_view path, std::span<const std::u16string> lines,
                          bool utf8Bom, bool replaceReadOnly) {
  try {
    const std::string bytes = EncodeLines(lines, utf8Bom);
    return detail::ReplaceFileContents(
        path, bytes,
        replaceReadOnly ? detail::ReadOnlyTarget::Replace : detail::ReadOnlyTarget::Keep);
  } catch (const std::bad_alloc&) {
    return {FileError::not_writable};
  }
}

WriteResult SaveReplyLines(std::u16string_view path, std::span<const std::u16string> lines,
                           bool utf8Bom, std::span<const std::u16string> lastResort) {
  try {
    const std::string fallback = EncodeLines(lastResort, utf8Bom);
    std::optional<std::string> bytes;
    try {
      bytes = EncodeLines(lines, utf8Bom);
    } catch (const std::exception&) {
      // Too large to put together (out of memory): the old content still must not stay.
    }
    return detail::ReplaceReplyFile(
        path, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, fallback);
  } catch (const std::exception&) {
    return {FileError::not_writable};
  }
}

}  // namespace platform
