// Helpers shared by the command tests: a fresh exchange object ready for writing, and the output
// buffer as UTF-8 strings so that expected lines read as plain literals.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace commands_test {

// UTF-16 to UTF-8, surrogate pairs included (expected lines hold the odd full-width name).
inline std::string Utf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
      ++i;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// UTF-8 (as written in the test sources) to UTF-16.
inline std::u16string Utf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t c = 0;
    size_t n = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1Fu;
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0Fu;
      n = 3;
    } else {
      c = b & 0x07u;
      n = 4;
    }
    for (size_t k = 1; k < n && i + k < s.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// The buffered output lines 0 .. t_MemN - 1.
inline std::vector<std::string> Lines(const TJGdata& d) {
  std::vector<std::string> out;
  for (const std::u16string& line : d.Commands()) out.push_back(Utf8(line));
  return out;
}

// An exchange object as a batch run has it when it starts writing: defaults, a width line seen,
// and the write state reset.
inline std::unique_ptr<TJGdata> WritingObject(bool widF = true) {
  auto d = std::make_unique<TJGdata>();
  d->WidF = widF;
  d->S_Init();
  return d;
}

// One row of a table test: what to do to a writing object, and the lines it must produce.
struct CommandCase {
  const char* name;
  std::function<void(TJGdata&)> act;
  std::vector<std::string> lines;
};

// Failure messages name the case instead of dumping its bytes.
inline void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace commands_test
