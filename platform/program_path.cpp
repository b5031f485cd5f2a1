#include "platform/program_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "support/native_path.h"
#endif

#include <vector>

namespace {

bool IsSeparator(char16_t c) {
#ifdef _WIN32
  return c == u'\\' || c == u'/' || c == u':';
#else
  return c == u'/';
#endif
}

size_t FileNameStart(std::u16string_view path) {
  size_t pos = path.size();
  while (pos > 0 && !IsSeparator(path[pos - 1])) --pos;
  return pos;
}

}  // namespace

std::u16string ProgramFullPath() {
#ifdef _WIN32
  // The buffer grows until the whole path fits (long paths may exceed MAX_PATH).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size())
      return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), n);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
#else
  // A path longer than the system's limit cannot be read here at all; the caller then touches
  // no file rather than guess a folder.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !self.is_absolute()) return {};
  return PathText(self);  // a folder name that is not UTF-8 survives the trip
#endif
}

std::u16string FolderOf(std::u16string_view path) {
  return std::u16string(path.substr(0, FileNameStart(path)));
}

std::u16string ChangeExtension(std::u16string_view path, std::u16string_view ext) {
  size_t nameStart = FileNameStart(path);
  size_t dot = path.rfind(u'.');
  size_t stemEnd = (dot != std::u16string_view::npos && dot >= nameStart) ? dot : path.size();
  std::u16string result(path.substr(0, stemEnd));
  result += ext;
  return result;
}
