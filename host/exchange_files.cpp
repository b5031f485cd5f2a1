#include "exchange_files.h"

#include <string>

#include "JwwGaibu.h"
#include "file_bytes.h"
#include "host_error.h"
#include "utf8.h"

namespace host {
namespace {

bool HasUtf16Mark(const std::string& bytes) {
  return bytes.size() >= 2 &&
         ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

}  // namespace

std::unique_ptr<TJGdata> LoadExchangeFile(const std::filesystem::path& path) {
  const std::string bytes = ReadFileBytes(path);
  // Text files never hold NUL bytes except in UTF-16; anything else is not an exchange file
  // (an image, an archive, a file picked by mistake).
  if (!HasUtf16Mark(bytes) && bytes.find('\0') != std::string::npos) {
    throw HostError(Quoted(path) + " is not a text file (it contains NUL bytes)");
  }
  auto data = std::make_unique<TJGdata>();
  data->OpenTempFile(PathToU16(path));
  return data;
}

}  // namespace host
