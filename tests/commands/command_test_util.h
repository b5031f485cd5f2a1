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
#include "tests/common/utf_text.h"

namespace commands_test {

// Expected lines are written as UTF-8 literals (the odd one holds a full-width name).
using specline_test::Utf16;
using specline_test::Utf8;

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
