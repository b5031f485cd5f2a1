// The file side of TJGdata: loading the exchange file into the parser, and writing the command
// buffer back over the exchange file.
//
// Neither answer reports a failure: a file that cannot be read leaves the defaults, a reply that
// cannot be written anyhow has the request deleted or cut to "hq" (the host must not read its own
// request back as the reply), and the run goes on. The reason is kept for LastFileError.
#include <exception>
#include <span>

#include "exchange/JwwGaibu.h"
#include "platform/textfile.h"
#include "support/MyFunc.h"

bool TJGdata::OpenTempFile(std::u16string_view fn) {
  MojiCode = false;
  lastFileError_ = platform::FileError::ok;
  loadCutShort_ = false;
  try {
    // Only a regular file is read: a pipe would be drained and a device might never end.
    if (!CheckFileExists(fn)) {
      lastFileError_ = platform::RegularFileStatus(fn);
      // Whatever it has become meanwhile, it was not there to be read.
      if (lastFileError_ == platform::FileError::ok) lastFileError_ = platform::FileError::missing;
      return false;
    }
    const platform::TextFileLines text(fn);
    lastFileError_ = text.error();
    if (!text.ok()) return false;
    MojiCode = text.encoding() == platform::TextEncoding::Utf8Bom;
    // Each line goes to the parser as it is cut from the text and is not kept: a request of
    // millions of empty lines costs its own size, not a string for every line.
    text.ForEachLine([this](std::u16string_view line) { ParseTempLine(line); });
  } catch (const std::exception&) {
    // Out of memory on an absurd file. Part of a request is no request: the model goes back to
    // its defaults, which also gives back the memory that the reply needs.
    lastFileError_ = platform::FileError::not_readable;
    loadCutShort_ = true;
    const bool utf8 = MojiCode;
    DataFree();
    DataInit();
    MojiCode = utf8;
  }
  return false;
}

bool TJGdata::LoadCutShort() const {
  return loadCutShort_;
}

void TJGdata::ParseLines(std::span<const std::u16string> lines) {
  for (const std::u16string& line : lines) ParseTempLine(line);
}

bool TJGdata::SaveTempFile(std::u16string_view fn) {
  // The reply with nothing buffered, and what the file holds at the least when the reply cannot
  // be written: the host must never read its own request back as the reply.
  static const std::u16string quit[] = {u"hq"};
  std::span<const std::u16string> lines(quit);
  if (t_MemN > 0) lines = Commands();
  // The exchange file is the program's own and the host waits for the reply in it, so one its
  // user made read-only gets the reply all the same; one that cannot be replaced is rewritten in
  // place, else deleted, else cut to "hq".
  lastFileError_ = platform::SaveReplyLines(fn, lines, MojiCode, quit).ec;
  return false;
}

platform::FileError TJGdata::LastFileError() const {
  return lastFileError_;
}
