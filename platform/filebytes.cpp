// What both systems share in reading and replacing whole files: the paths, the names of the
// temporary files, and the clearing away of those that a killed run left behind. The native
// calls are in filebytes_posix.cpp and filebytes_win32.cpp.
#include "platform/filebytes.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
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

std::uint32_t IdentityHash(std::string_view text) {
  // FNV-1a: short, and the same in every run, build and system.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string MachinePart(std::uint32_t hash) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string digits(8, '0');
  for (int k = 7; k >= 0; --k, hash >>= 4) digits[static_cast<std::size_t>(k)] = kHex[hash & 0xF];
  return digits;
}

const WriterIdentity& ThisWriter() {
  static const WriterIdentity identity = ReadThisWriter();
  return identity;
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
  const WriterIdentity& writer = ThisWriter();
  std::string suffix(".");
  suffix.append(writer.machine).append("-").append(writer.space).append("-");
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

// Reads `part` followed by '-' from the front of text.
bool TakePart(std::string_view& text, std::string_view part) {
  if (text.size() <= part.size() || text.substr(0, part.size()) != part ||
      text[part.size()] != '-') {
    return false;
  }
  text.remove_prefix(part.size() + 1);
  return true;
}

bool IsNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name of TemporaryNameFor's form for target, made by a process of this
// machine and this set of processes; or nothing. Names of other writers, or of an older form
// without the identity, give nothing.
std::optional<unsigned long> WriterHereOf(const fs::path& target, const fs::path& candidate) {
  const WriterIdentity& here = ThisWriter();
  if (here.machine.size() != 8 || !IsNumber(here.space)) return std::nullopt;  // not told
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
  if (!TakePart(text, here.machine) || !TakePart(text, here.space) || !TakeNumber(text, '-', pid) ||
      !TakeNumber(text, '-', counter) || !TakeNumber(text, '.', ticks) || text != "tmp") {
    return std::nullopt;
  }
  return pid;
}

// Whether the file was last written at least kStaleTemporaryAge ago; a time in the future is
// not.
bool OldEnough(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(file, error);
  if (error) return false;
  return fs::file_time_type::clock::now() - written >= kStaleTemporaryAge;
}

}  // namespace

bool IsStaleTemporaryOf(const fs::path& target, const fs::path& candidate) {
  const std::optional<unsigned long> writer = WriterHereOf(target, candidate);
  return writer && OldEnough(candidate) && !ProcessRuns(*writer);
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
  return ReplaceUnderRules(path, bytes, ReplaceRules{readOnly, std::nullopt}, TemporaryNameFor);
}

WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly, const TemporaryNamer& nameFor) {
  return ReplaceUnderRules(path, bytes, ReplaceRules{readOnly, std::nullopt}, nameFor);
}

WriteResult ReplaceReplyFile(std::u16string_view path, std::optional<std::string_view> bytes,
                             std::string_view lastResort) {
  return ReplaceUnderRules(path, bytes, ReplaceRules{ReadOnlyTarget::Replace, lastResort},
                           TemporaryNameFor);
}

}  // namespace platform::detail
