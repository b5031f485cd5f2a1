/*
 * Converts UTF-16 text to UTF-8, and turns a path whose name cannot be given as UTF-16 into a
 * HostError that quotes it.
 */
#include "host/utf8.h"

#include <system_error>

#include "host/host_error.h"
#include "support/utf.h"

namespace host {

std::string ToUtf8(std::u16string_view text) {
  return unicode::Utf8Encoded(text);
}

std::u16string PathToU16(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (const std::system_error&) {
    throw HostError("the file name " + Quoted(path) + " is not valid UTF-8");
  }
}

}  // namespace host
