// Whole files as bytes, by UTF-16 path (wide on Windows, bytes on Linux through
// support/native_path.h), so folders with Japanese or odd names work on both systems.
#pragma once

#include <chrono>
#include <cstdint>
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
// it all the same. A replaced file keeps its permissions, but one replaced all the same becomes
// readable and writable for its owner (on Windows: loses its read-only attribute), so it can be
// read back.
enum class ReadOnlyTarget { Keep, Replace };

// Replaces the file's content by bytes.
//
// A regular file, or a new one, is replaced without ever being left half-written: the bytes go to
// a new file of a unique name in the same folder, which is then renamed over the target (on
// Windows, with a few retries while a scanner or indexer holds the target). Where that is
// impossible although the target may be written (a folder its user may not write, a shared
// folder whose sticky bit keeps others' files), the target is cut to nothing and rewritten in
// place: a failure or a kill half-way then leaves the start of the new bytes, never old ones.
// A character device (/dev/null, say) is written through, a pipe only when a reader waits;
// anything else (a folder, a socket) is left alone.
//
// Through a symbolic link the file it names is written, except where another user may have
// planted the link (see MayFollowLink): such a target is not written at all.
//
// A failure says why: missing (no such folder), is_folder (the target is one), not_writable
// (anything else: no permission, a read-only target that is kept, a link not followed, a full
// disk). The target is then as it was, except after a failed in-place rewrite. Temporary files of
// earlier runs that were killed meanwhile are removed (see IsStaleTemporaryOf).
WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly = ReadOnlyTarget::Keep);

// A file whose reader takes whatever it holds for the new content, so that it must never keep
// its old one (the exchange file: the host reads it back as the reply). It is replaced as by
// ReplaceFileContents with ReadOnlyTarget::Replace; where that fails, in this order:
//  - where no new file may be made beside it, it is rewritten in place, after making it writable
//    when it belongs to the running user;
//  - else it is deleted (the name: through a link, the link);
//  - else it is cut to nothing and given `lastResort` in place.
// A link that is not followed is left as it is, and so is the file it names. Without `bytes`
// (they could not be made) the first step is left out. The result says whether `bytes` were
// written, and why not.
WriteResult ReplaceReplyFile(std::u16string_view path, std::optional<std::string_view> bytes,
                             std::string_view lastResort);

#ifndef _WIN32
// The kernel's rule for symbolic links in shared folders (fs.protected_symlinks), which some
// machines switch off, kept by the program itself: in a folder with the sticky bit that others
// than its owner may write (its group or everyone), where anyone may plant a link but only its
// owner remove it, a link is followed only when it belongs to the user who follows it or to the
// folder's owner. Elsewhere every link is followed.
bool MayFollowLink(unsigned long linkOwner, unsigned long folderOwner, unsigned long folderMode,
                   unsigned long follower);
#endif

// Who writes a temporary file, as its name tells. A process id means something only on the
// machine and in the set of processes it was handed out in: on Linux, the PID namespace; under
// Wine, the Wine server (one per prefix); on Windows, the machine itself.
struct WriterIdentity {
  std::string machine;  // 8 hex digits, a hash of what names the machine
  std::string space;    // decimal digits: the namespace's or server's number ("0": the machine's)
};

// This process's identity. A part that cannot be told is "unknown", which no name matches.
const WriterIdentity& ThisWriter();

// The name of the temporary file for one attempt at replacing `target`, beside it:
// "<target's name>.<machine>-<space>-<process id>-<counter>-<clock>.tmp". The writer's identity
// and process id tell processes apart, a counter and the clock the attempts of one process.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, unsigned attempt);

// A temporary file younger than this may belong to a run that is only slow.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Whether `candidate` (a file in the target's folder) is surely a leftover of a replacement of
// `target` by a process that was killed: a name of exactly TemporaryNameFor's form, made on this
// machine and in this run's set of processes (ThisWriter) by a process that no longer runs, and
// last written at least kStaleTemporaryAge ago. Anything else may be a live writer's.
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

// What the names of the machine and of a set of processes are hashed to, for ThisWriter.
std::uint32_t IdentityHash(std::string_view text);
// The hash as the machine part of a WriterIdentity: 8 hex digits.
std::string MachinePart(std::uint32_t hash);

// How a target is treated: ReplaceFileContents's rules (no `lastResort`) or ReplaceReplyFile's.
struct ReplaceRules {
  ReadOnlyTarget readOnly = ReadOnlyTarget::Keep;
  std::optional<std::string_view> lastResort;  // set: the target must never keep its old content
};

// Both of the above, by the system's own calls; without `bytes`, only a reply's fallbacks.
WriteResult ReplaceUnderRules(std::u16string_view path, std::optional<std::string_view> bytes,
                              const ReplaceRules& rules, const TemporaryNamer& nameFor);

// The writer identity as the system tells it (filebytes_posix.cpp, filebytes_win32.cpp).
WriterIdentity ReadThisWriter();

}  // namespace platform::detail
