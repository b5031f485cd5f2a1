// Whole files as bytes, by UTF-16 path (wide on Windows, bytes on Linux through
// support/native_path.h), so folders with Japanese or odd names work on both systems.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filebytes_error.h"

namespace platform::detail {

// The whole content of a file, or why there is none.
struct FileBytes {
  std::string bytes;  // empty unless ec is ok
  FileError ec = FileError::ok;
};

// The whole content of a file; when it cannot be opened or read, the reason: missing (or a path
// that names no file), a folder, no read access or locked by another program (not_readable).
// While it is read, other writers are shut out on Windows. A pipe is opened without waiting for a
// writer.
FileBytes ReadWholeFile(std::u16string_view path);

// Whether the path names a regular file (through symbolic links), without opening it: ok, or
// missing, is_folder, or not_readable for anything else (a device, a pipe, a socket).
FileError RegularFileStatus(std::u16string_view path);

// What to do with a target its user has made read-only: keep it (a settings file), or replace
// it all the same (the exchange file, which belongs to the program and which the host reads).
// A replaced file keeps its permissions, but one replaced all the same becomes readable and
// writable for its owner (on Windows: loses its read-only attribute), so the reply can be read.
enum class ReadOnlyTarget { Keep, Replace };

// Replaces the file's content by bytes.
//
// A regular file, or a new one, is replaced without ever being left half-written: the bytes go to
// a new file of a unique name in the same folder, which is then renamed over the target (on
// Windows, with a few retries while a scanner or indexer holds the target). Where that is
// impossible although the target may be written (a folder its user may not write, a shared
// folder whose sticky bit keeps others' files), the target is rewritten in place, which cannot
// promise the same. Through a symbolic link the file it names is written. A character device
// (/dev/null, say) is written through, a pipe only when a reader waits; anything else (a folder,
// a socket) is left alone.
//
// A failure says why: missing (no such folder), is_folder (the target is one), not_writable
// (anything else: no permission, a read-only target that is kept, a full disk). The target is then
// as it was, except after a failed in-place rewrite. Temporary files of earlier runs that were
// killed meanwhile are removed (see IsStaleTemporaryOf).
WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly = ReadOnlyTarget::Keep);

// The name of the temporary file for one attempt at replacing `target`, beside it:
// "<target's name>.<process id>-<counter>-<clock>.tmp". The process id tells processes apart, a
// counter and the clock the attempts of one process.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, unsigned attempt);

// Whether `candidate` (a file name in the target's folder) is a temporary file of a replacement
// of `target` by a process that no longer runs: only a name of exactly that form qualifies.
bool IsStaleTemporaryOf(const std::filesystem::path& target,
                        const std::filesystem::path& candidate);

// The temporary file is created exclusively; a name that is taken already (by another writer)
// costs one attempt, and after this many ReplaceFileContents gives up.
inline constexpr unsigned kTemporaryNameAttempts = 100;

using TemporaryNamer =
    std::function<std::filesystem::path(const std::filesystem::path& target, unsigned attempt)>;

// ReplaceFileContents with the temporary names made by `nameFor` (TemporaryNameFor above in
// the program), attempt 0 first.
WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly, const TemporaryNamer& nameFor);

// --- shared by the system's own parts --------------------------------------------------------

// The system's form of a path; throws std::invalid_argument when the text names no file.
std::filesystem::path ToNativePath(std::u16string_view path);

// Removes the stale temporary files of target's earlier replacements (IsStaleTemporaryOf).
void RemoveStaleTemporaries(const std::filesystem::path& target);

// Whether the process with this id still runs (or may: when in doubt, yes).
bool ProcessRuns(unsigned long id);

}  // namespace platform::detail
