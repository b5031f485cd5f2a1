// Text files as lines, the way the host reads and writes them.
//
// Loading: a byte-order mark decides the encoding (EF BB BF UTF-8, FF FE UTF-16 LE, FE FF
// UTF-16 BE); without one the legacy code page is used. Lines end at CR LF, a lone CR or a lone
// LF; a line break at the very end starts no further line. Invalid bytes become U+FFFD and the
// rest of the file is still read.
//
// Saving: every line followed by CR LF, in UTF-8 with its mark or in the legacy code page. The
// content goes to a temporary file in the same folder that is then renamed over the target, so
// the host never sees a half-written file.
//
// Failures carry their reason (filebytes_error.h): missing, a folder, not readable, not writable.
// A file that holds NUL bytes without being UTF-16 is no text file (an image, an archive picked
// by mistake): it is loaded all the same, and said to be of a bad encoding.
//
// The legacy code page is the system's ANSI code page on Windows. On Linux it is CP932 (the host
// writes Japanese text) unless the environment variable SPECLINE_CODEPAGE names another iconv
// encoding.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filebytes_error.h"

namespace platform {

enum class TextEncoding { Legacy, Utf8Bom, Utf16LE, Utf16BE };

struct LoadedText {
  bool ok = false;  // false: the file could not be opened or read; nothing else is meaningful
  TextEncoding encoding = TextEncoding::Legacy;
  std::vector<std::u16string> lines;
  // Why it could not be read (ok false); or bad_encoding for a file read that is no text.
  FileError ec = FileError::ok;
};

LoadedText LoadTextLines(std::u16string_view path);

// The same file read by the same rules, its lines handed out one at a time instead of kept: a
// reader that keeps little of each line (the exchange file's parser, to which most lines of a
// large request are empty or a few numbers) then needs about the file's own size, where a list of
// ten million empty lines costs over 300 MB. The file is read whole at construction, so a file
// that cannot be read hands out no line at all.
class TextFileLines {
 public:
  explicit TextFileLines(std::u16string_view path);

  bool ok() const { return ok_; }  // false: it could not be opened or read
  TextEncoding encoding() const { return encoding_; }
  // As LoadedText's ec: why it could not be read, or bad_encoding for a file read that is no text.
  FileError error() const { return ec_; }

  // Hands every line, first to last and without its break, to onLine; the view lasts until
  // onLine returns. Running out of memory leaves as std::bad_alloc (from the decoding here or
  // from onLine), after the lines handed out so far.
  void ForEachLine(const std::function<void(std::u16string_view)>& onLine) const;

 private:
  friend LoadedText LoadTextLines(std::u16string_view path);

  std::string bytes_;  // the whole file, its byte-order mark included
  std::size_t markLength_ = 0;
  bool ok_ = false;
  TextEncoding encoding_ = TextEncoding::Legacy;
  FileError ec_ = FileError::ok;
};

// Whether the path names a regular file (through symbolic links), without opening it: ok, or
// missing, is_folder, or not_readable for anything else (a device, a pipe, a socket). A reader
// that must not wait on a pipe or read a device for ever asks this first.
FileError RegularFileStatus(std::u16string_view path);

// Fails (tests false, with the reason in ec) when the file could not be written completely; the
// target is then left as it was and the temporary file removed (the caller decides what to do
// with the target). A target its user made read-only is kept unless `replaceReadOnly`. Devices,
// pipes and folders where no new file may be made: see ReplaceFileContents in filebytes.h.
WriteResult SaveTextLines(std::u16string_view path, std::span<const std::u16string> lines,
                          bool utf8Bom, bool replaceReadOnly = false);

// Saves lines that their reader takes for the new content whatever the file holds (the exchange
// file, which the host reads back as the reply), so the file never keeps its old content: where
// the lines cannot replace it, it is rewritten in place, else deleted, else cut to `lastResort`
// alone (ReplaceReplyFile in filebytes.h). `lastResort` is written like the lines, in the same
// encoding. Tests false, with the reason, when the lines were not written.
WriteResult SaveReplyLines(std::u16string_view path, std::span<const std::u16string> lines,
                           bool utf8Bom, std::span<const std::u16string> lastResort);

// The legacy code page conversions on their own, for callers that deal in bytes.
std::u16string DecodeLegacy(std::string_view bytes);
std::string EncodeLegacy(std::u16string_view text);

}  // namespace platform
