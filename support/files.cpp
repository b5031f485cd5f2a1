// Whether a file exists, and deleting one. Neither reports why: a failure is simply false.
// std::filesystem is used with error codes only; a name that cannot be turned into a path
// (an embedded NUL, say) counts as a failure too.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "support/MyFunc.h"
#include "support/native_path.h"

namespace fs = std::filesystem;

namespace {

// The name as a path, or false when it is empty or cannot name a file at all.
bool ToPath(std::u16string_view fileName, fs::path& path) {
  if (fileName.empty()) return false;
  std::optional<fs::path> native = NativePath(fileName);
  if (!native) return false;
  path = std::move(*native);
  return true;
}

}  // namespace

bool CheckFileExists(std::u16string_view fileName) {
  fs::path path;
  if (!ToPath(fileName, path)) return false;
  std::error_code ec;
  // status() follows a symbolic link to its target. Only a regular file counts: not a folder,
  // and not a pipe or device either, which a caller would go on to read from.
  return fs::is_regular_file(fs::status(path, ec));
}

bool TryDeleteFile(std::u16string_view fileName) {
  fs::path path;
  if (!ToPath(fileName, path)) return false;
  std::error_code ec;
  // fs::remove would also remove an empty folder; deleting a file never does. A symbolic link
  // is removed itself, never its target.
  const fs::file_status own = fs::symlink_status(path, ec);
  if (ec || !fs::exists(own) || fs::is_directory(own)) return false;
  return fs::remove(path, ec) && !ec;
}
