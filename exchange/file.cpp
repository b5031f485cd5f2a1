// The file side of TJGdata: loading the exchange file into the parser, the output buffer, the
// reset of the output attribute state, and writing the buffer back over the exchange file.
//
// Nothing here reports a failure: a file that cannot be read leaves the defaults, a reply that
// cannot be written anyhow has the request deleted where it exists (the host must not read its
// own request back as the reply), and the run goes on.
#include <algorithm>
#include <exception>
#include <span>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "textfile.h"

namespace {
constexpr std::u16string_view kDefaultFont = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";
}  // namespace

bool TJGdata::OpenTempFile(std::u16string_view fn) {
  MojiCode = false;
  try {
    if (!CheckFileExists(fn)) return false;
    platform::LoadedText text = platform::LoadTextLines(fn);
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
  }
  return false;
}

bool TJGdata::SaveTempFile(std::u16string_view fn) {
  // The exchange file is the program's own and the host waits for the reply in it, so one its
  // user made read-only gets the reply all the same.
  constexpr bool kReplaceReadOnly = true;
  bool written = false;
  try {
    if (t_MemN <= 0) {
      const std::u16string quit[] = {u"hq"};
      written = platform::SaveTextLines(fn, quit, MojiCode, kReplaceReadOnly);
    } else {
      const size_t count = std::min(static_cast<size_t>(t_MemN), t_Mem.size());
      written = platform::SaveTextLines(fn, std::span<const std::u16string>(t_Mem.data(), count),
                                        MojiCode, kReplaceReadOnly);
    }
  } catch (const std::exception&) {
    written = false;
  }
  // The host must not read a stale or partial reply as if it were ours.
  if (!written && CheckFileExists(fn)) TryDeleteFile(fn);
  return false;
}

void TJGdata::SendMem(std::u16string_view s) {
  ++t_MemN;
  if (t_MemN % 1000 == 1) t_Mem.resize(static_cast<size_t>(t_MemN) + 999);
  t_Mem[static_cast<size_t>(t_MemN) - 1].assign(s);
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_PtCol = 1;
  w_SlCol = 0;
}
