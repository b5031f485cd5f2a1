// The file side of TJGdata: loading the exchange file into the parser, and writing the command
// buffer back over the exchange file.
//
// Neither answer reports a failure: a file that cannot be read leaves the defaults, a reply that
// cannot be written anyhow has the request deleted or cut to "hq" (the host must not read its own
// request back as the reply), and the run goes on. The reason is kept for LastFileError.
#include <algorithm>
#include <exception>
#include <span>

#include "exchange/JwwGaibu.h"
#include "platform/textfile.h"
#include "support/MyFunc.h"

bool TJGdata::OpenTempFile(std::u16string_view fn) {
  MojiCode = false;
  lastFileError_ = platform::FileError::ok;
  try {
    // Only a regular file is read: a pipe would be drained and a device might never end.
    if (!CheckFileExists(fn)) {
      lastFileError_ = platform::RegularFileStatus(fn);
      // Whatever it has become meanwhile, it was not there to be read.
      if (lastFileError_ == platform::FileError::ok) lastFileError_ = platform::FileError::missing;
      return false;
    }
    platform::LoadedText text = platform::LoadTextLines(fn);
    lastFileError_ = text.ec;
    if (!text.ok) return false;
    MojiCode = text.encoding == platform::TextEncoding::Utf8Bom;
    // Each line's storage is given back once it is parsed, so the text of a large file and the
    // entities made from it are not both held in full at the peak.
    for (std::u16string& line : text.lines) {
      ParseTempLine(line);
      if (!line.empty()) std::u16string().swap(line);
    }
  } catch (const std::exception&) {
    // Out of memory on an absurd file: keep what was parsed so far, like a file cut short.
    lastFileError_ = platform::FileError::not_readable;
  }
  return false;
}

void TJGdata::ParseLines(std::span<const std::u16string> lines) {
  for (const std::u16string& line : lines) ParseTempLine(line);
}

bool TJGdata::SaveTempFile(std::u16string_view fn) {
  // The reply with nothing buffered, and what the file holds at the least when the reply cannot
  // be written: the host must never read its own request back as the reply.
  static const std::u16string quit[] = {u"hq"};
  std::span<const std::u16string> lines(quit);
  if (t_MemN > 0) {
    lines = std::span<const std::u16string>(t_Mem.data(),
                                            std::min(static_cast<size_t>(t_MemN), t_Mem.size()));
  }
  // The exchange file is the program's own and the host waits for the reply in it, so one its
  // user made read-only gets the reply all the same; one that cannot be replaced is rewritten in
  // place, else deleted, else cut to "hq".
  lastFileError_ = platform::SaveReplyLines(fn, lines, MojiCode, quit).ec;
  return false;
}

platform::FileError TJGdata::LastFileError() const {
  return lastFileError_;
}
