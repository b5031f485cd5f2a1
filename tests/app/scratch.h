// Text the program's tests build their files from. The scratch folders and file bytes are the
// shared ones of tests/common (test_files.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace scratch {

// Lines joined with CR LF after each, as the host and the program write them.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline const std::string kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace scratch
