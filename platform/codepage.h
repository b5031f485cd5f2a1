// The legacy code page, decoded piece by piece for files that are read in blocks.
//
// The legacy code page is the system's ANSI code page on Windows (codepage_win32.cpp), CP932 or
// SPECLINE_CODEPAGE elsewhere (codepage_posix.cpp, through iconv). Bytes that the code page does
// not define become U+FFFD and the conversion goes on. Characters it cannot represent are written
// as '?', one per UTF-16 code unit, on both systems (that is what Windows does; best-fit
// look-alikes are switched off, so that the same text gives the same bytes everywhere).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::detail {

// Decodes one text in the legacy code page that arrives in pieces. Decode appends the text of
// bytes to out and returns how many bytes it used: all of them when `last`; otherwise a
// character cut off at the end stays unused and is handed in again with the next piece. A
// stateful code page keeps its shift state from piece to piece.
class LegacyDecoder {
 public:
  LegacyDecoder();
  ~LegacyDecoder();
  LegacyDecoder(const LegacyDecoder&) = delete;
  LegacyDecoder& operator=(const LegacyDecoder&) = delete;

  std::size_t Decode(std::string_view bytes, bool last, std::u16string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::detail
