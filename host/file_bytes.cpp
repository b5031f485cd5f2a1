/*
 * Reads and writes whole files for the tool's commands, turning each failure into a HostError with
 * a one-line message. RequireRegularFile checks the path by name and follows symbolic links.
 * ReadFileBytes calls it first, then checks the opened descriptor again before reading to the end.
 * WriteFileBytes refuses a folder, then truncates and rewrites the file.
 */
#include "host/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/host_error.h"
#include "platform/file_descriptor.h"

namespace host {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void RefuseNotRegular(const fs::path& path) {
  throw HostError("cannot read " + Quoted(path) +
                  ": not readable (a device, a pipe or a socket, not a regular file)");
}

}  // namespace

void RequireRegularFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_regular_file(status)) return;
  // The missing-file and folder cases are tested before ec, so they get their own wording rather
  // than the system's text.
  if (status.type() == fs::file_type::not_found) {
    throw HostError("cannot read " + Quoted(path) + ": no such file");
  }
  if (fs::is_directory(status)) throw HostError("cannot read " + Quoted(path) + ": it is a folder");
  if (ec) throw HostError("cannot read " + Quoted(path) + ": " + ec.message());
  RefuseNotRegular(path);
}

std::string ReadFileBytes(const fs::path& path) {
  RequireRegularFile(path);
  // Opened without waiting and checked again on the open file: the name may have been given to a
  // pipe or a device since.
  const platform::FileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    throw HostError("cannot read " + Quoted(path) + ": " + std::strerror(errno));
  }
  struct stat status {};
  // A failed fstat is refused the same way as a name that now points at something other than a
  // regular file.
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) RefuseNotRegular(path);
  std::string bytes;
  // st_size only sizes the first reservation. The loop reads until read returns 0, so the result
  // holds whatever was read up to end of file, not st_size bytes.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    // A read interrupted by a signal is retried. Any other failure ends with the system's message.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError("cannot read " + Quoted(path) + ": " + std::strerror(errno));
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  // Only a folder is refused in advance. Any other failure shows up as a stream that did not open.
  if (fs::is_directory(path, ec)) {
    throw HostError("cannot write " + Quoted(path) + ": it is a folder");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw HostError("cannot write " + Quoted(path) + ": " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // close flushes the buffered bytes, so the stream state is checked after it to catch a failed
  // write.
  out.close();
  if (!out) throw HostError("cannot write " + Quoted(path) + ": write error");
}

}  // namespace host
