// What both systems share in reading and replacing whole files: the paths, the names of the
// temporary files, and the clearing away of those that a killed run left behind. The native
// calls are in filebytes_posix.cpp and filebytes_win32.cpp.
#include "platform/filebytes.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "support/native_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform::detail {

namespace fs = std::filesystem;

fs::path ToNativePath(std::u16string_view path) {
  std::optional<fs::path> native = NativePath(path);
  if (!native) throw std::invalid_argument("a path that names no file");
  return std::move(*native);
}

fs::path TemporaryNameFor(const fs::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string suffix(".");
  suffix.append(std::to_string(pid)).append("-").append(std::to_string(counter++));
  suffix.append("-").append(std::to_string((ticks + attempt) % 1000000)).append(".tmp");
  fs::path name = target;
  name += suffix;
  return name;
}

namespace {

// Reads a run of decimal digits followed by `end` from the front of text.
bool TakeNumber(std::string_view& text, char end, unsigned long& number) {
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || rest == text.data() || rest == text.data() + text.size() ||
      *rest != end) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(rest - text.data()) + 1);
  return true;
}

// The process id in a name of TemporaryNameFor's form for target, or nothing.
std::optional<unsigned long> WriterOf(const fs::path& target, const fs::path& candidate) {
  const std::u16string prefix = PathText(target.filename()) + u".";
  const std::u16string name = PathText(candidate.filename());
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  std::string rest;  // the part after the prefix, when it is plain ASCII
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] > 0x7F) return std::nullopt;
    rest += static_cast<char>(name[i]);
  }
  std::string_view text = rest;
  unsigned long pid = 0, counter = 0, ticks = 0;
  if (!TakeNumber(text, '-', pid) || !TakeNumber(text, '-', counter) ||
      !TakeNumber(text, '.', ticks) || text != "tmp") {
    return std::nullopt;
  }
  return pid;
}

}  // namespace

bool IsStaleTemporaryOf(const fs::path& target, const fs::path& candidate) {
  const std::optional<unsigned long> writer = WriterOf(target, candidate);
  return writer && !ProcessRuns(*writer);
}

void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::directory_iterator entries(folder, error);
  if (error) return;
  std::vector<fs::path> stale;
  for (const fs::directory_entry& entry : entries) {
    if (IsStaleTemporaryOf(target, entry.path()) && entry.is_regular_file(error)) {
      stale.push_back(entry.path());
    }
  }
  for (const fs::path& file : stale) fs::remove(file, error);
}

FileError RegularFileStatus(std::u16string_view path) {
  const std::optional<fs::path> native = path.empty() ? std::nullopt : NativePath(path);
  if (!native) return FileError::missing;
  std::error_code error;
  // status() follows a symbolic link to its target.
  const fs::file_status status = fs::status(*native, error);
  if (fs::is_regular_file(status)) return FileError::ok;
  if (fs::is_directory(status)) return FileError::is_folder;
  if (status.type() == fs::file_type::not_found) return FileError::missing;
  return FileError::not_readable;  // a device, a pipe, or a folder on the way that may not be read
}

WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly) {
  return ReplaceFileContents(path, bytes, readOnly, TemporaryNameFor);
}

}  // namespace platform::detail
