#include "host/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/host_error.h"

namespace host {
namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) throw HostError("cannot read " + Quoted(path) + ": no such file");
  if (fs::is_directory(status)) throw HostError("cannot read " + Quoted(path) + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw HostError("cannot read " + Quoted(path) + ": " + std::strerror(errno));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw HostError("cannot read " + Quoted(path) + ": read error");
  return bytes;
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    throw HostError("cannot write " + Quoted(path) + ": it is a folder");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw HostError("cannot write " + Quoted(path) + ": " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw HostError("cannot write " + Quoted(path) + ": write error");
}

}  // namespace host
