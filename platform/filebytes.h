// Whole files as bytes, by UTF-16 path (wide on Windows, UTF-8 on Linux), so folders with
// Japanese names work on both systems.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// The whole content of a file; nothing when it cannot be opened or read (missing, a folder, no
// read access, locked by another program). While it is read, other writers are shut out on
// Windows.
std::optional<std::string> ReadWholeFile(std::u16string_view path);

// Replaces the file's content by bytes without ever leaving a half-written file: the bytes go to
// a new file of a unique name in the same folder, which is then renamed over the target. False
// (with the temporary file removed and the target untouched) when anything fails, also when the
// target is read-only or a folder.
bool ReplaceFileContents(std::u16string_view path, std::string_view bytes);

// The name of the temporary file for one attempt at replacing `target`, beside it: the process
// id tells processes apart, a counter and the clock the attempts of one process.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, unsigned attempt);

// The temporary file is created exclusively; a name that is taken already (by another writer)
// costs one attempt, and after this many ReplaceFileContents gives up.
inline constexpr unsigned kTemporaryNameAttempts = 100;

using TemporaryNamer =
    std::function<std::filesystem::path(const std::filesystem::path& target, unsigned attempt)>;

// ReplaceFileContents with the temporary names made by `nameFor` (TemporaryNameFor above in
// the program), attempt 0 first.
bool ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                         const TemporaryNamer& nameFor);

}  // namespace platform::detail
