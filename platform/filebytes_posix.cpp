// Reading and replacing whole files with the POSIX calls: the standard streams neither refuse a
// folder nor tell a device from a file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/file_descriptor.h"
#include "platform/filebytes.h"

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

// Why an open, a read, a write or a rename failed: a missing file or folder on the way, a folder
// where a file was expected, or else `otherwise` (no permission, a read-only file system, a full
// disk, an input error).
FileError ReasonOf(int error, FileError otherwise) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileError::missing;
    case EISDIR:
      return FileError::is_folder;
    default:
      return otherwise;
  }
}

FileError ReadError(int error) {
  return ReasonOf(error, FileError::not_readable);
}

FileError WriteError(int error) {
  return ReasonOf(error, FileError::not_writable);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Opening a pipe without a partner would wait for one, and the host waits for us; so it is
// opened without waiting, and then read or written as usual.
int OpenWithoutWaiting(const fs::path& file, int flags) {
  const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fd;
  const int status = ::fcntl(fd, F_GETFL);
  if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Read-only in the sense of the DOS attribute the host's world knows: nobody may write it.
// Checked by the mode bits as well as by access(), since root passes access() for any file.
bool IsReadOnly(const fs::path& file, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// Writes into what is there already: a device, a pipe, or a regular file that cannot be
// replaced by renaming. A regular file is cut to nothing first, so that a failure or a kill
// half-way leaves the start of the new bytes and never a mixture with the old ones (a reply
// followed by the rest of the request would be read as commands). Only the rename path can rule
// out a torn file. The target is the end of any links: one that appears meanwhile is not followed.
FileError WriteInPlace(const fs::path& target, std::string_view bytes, bool regular) {
  FileDescriptor fd(OpenWithoutWaiting(target, O_WRONLY | (regular ? O_NOFOLLOW : 0)));
  if (!fd.valid()) return WriteError(errno);
  if (regular) {
    // Checked again on the open file: the name may have been given to something else meanwhile.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return FileError::not_writable;
    }
    if (::ftruncate(fd.get(), 0) != 0) return FileError::not_writable;
  }
  bool written = WriteAll(fd.get(), bytes);
  if (regular) written = written && ::fsync(fd.get()) == 0;
  written = fd.close() && written;
  return written ? FileError::ok : FileError::not_writable;
}

enum class Renamed { Yes, No, NotAllowed };

struct RenameResult {
  Renamed renamed = Renamed::No;
  FileError ec = FileError::ok;  // why not, unless renamed
};

// The new content in a temporary file beside the target, then renamed over it.
RenameResult WriteAndRename(const fs::path& target, std::string_view bytes,
                            std::optional<mode_t> keptMode, const TemporaryNamer& nameFor) {
  for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const fs::path temporary = nameFor(target, attempt);
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid()) {
      const int error = errno;
      if (error == EEXIST) continue;
      // A folder that may not be written; anything else (a missing folder) ends it.
      if (error == EACCES || error == EPERM) return {Renamed::NotAllowed, FileError::not_writable};
      return {Renamed::No, WriteError(error)};
    }
    bool written = WriteAll(fd.get(), bytes);
    // A replaced file keeps its permissions; a new one gets those the umask allows.
    if (written && keptMode) written = ::fchmod(fd.get(), *keptMode) == 0;
    written = written && ::fsync(fd.get()) == 0;
    written = fd.close() && written;
    if (!written) {
      ::unlink(temporary.c_str());
      return {Renamed::No, FileError::not_writable};
    }
    if (::rename(temporary.c_str(), target.c_str()) == 0) return {Renamed::Yes, FileError::ok};
    // In a shared folder with the sticky bit, another user's file may not be renamed over.
    const int error = errno;
    ::unlink(temporary.c_str());
    if (error == EACCES || error == EPERM) return {Renamed::NotAllowed, FileError::not_writable};
    return {Renamed::No, WriteError(error)};
  }
  return {Renamed::No, FileError::not_writable};
}

// The first line of a small system file, or nothing.
std::string FirstLineOf(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

// The machine: its machine id (which clones of one system image may share) with its host name.
// The processes: the PID namespace, whose number /proc gives as "pid:[4026531836]".
WriterIdentity ReadThisWriter() {
  WriterIdentity identity;
  std::string machineId = FirstLineOf("/etc/machine-id");
  if (machineId.empty()) machineId = FirstLineOf("/var/lib/dbus/machine-id");
  struct utsname host {};
  const std::string hostName = ::uname(&host) == 0 ? host.nodename : "";
  identity.machine = MachinePart(IdentityHash(machineId + "\n" + hostName));
  identity.space = "unknown";
  std::error_code error;
  const std::string ns = fs::read_symlink("/proc/self/ns/pid", error).string();
  constexpr std::string_view kOpen = "pid:[";
  if (!error && ns.size() > kOpen.size() + 1 && ns.compare(0, kOpen.size(), kOpen) == 0 &&
      ns.back() == ']') {
    const std::string number = ns.substr(kOpen.size(), ns.size() - kOpen.size() - 1);
    if (number.find_first_not_of("0123456789") == std::string::npos) identity.space = number;
  }
  return identity;
}

bool ProcessRuns(unsigned long id) {
  if (id == 0 || id > static_cast<unsigned long>(INT32_MAX)) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

FileBytes ReadWholeFile(std::u16string_view path) {
  try {
    const fs::path file = ToNativePath(path);
    FileDescriptor fd(OpenWithoutWaiting(file, O_RDONLY));
    if (!fd.valid()) return {{}, ReadError(errno)};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return {{}, FileError::not_readable};
    if (S_ISDIR(status.st_mode)) return {{}, FileError::is_folder};
    // The size is a hint only: a pipe or a growing file reads on until its end.
    std::string bytes(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 4096,
                      '\0');
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return {{}, ReadError(errno)};
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return {std::move(bytes), FileError::ok};
  } catch (const std::invalid_argument&) {
    return {{}, FileError::missing};  // a path that names no file
  } catch (...) {
    return {{}, FileError::not_readable};
  }
}

namespace {

// Where a chain of symbolic links leads, each link followed only as MayFollowLink allows.
struct LinkEnd {
  fs::path file;                 // the end of the chain: no link (or nothing) is there
  FileError ec = FileError::ok;  // not_writable: a link that is not followed
};

LinkEnd FollowLinks(fs::path file) {
  constexpr int kMaxLinks = 40;  // as the kernel's limit, after which it answers ELOOP
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {file};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct stat holder {};
    if (::stat(folder.c_str(), &holder) != 0) return {file, WriteError(errno)};
    if (!MayFollowLink(link.st_uid, holder.st_uid, holder.st_mode, ::geteuid())) {
      return {file, FileError::not_writable};
    }
    std::error_code error;
    const fs::path to = fs::read_symlink(file, error);
    if (error) return {file, FileError::missing};
    file = to.is_absolute() ? to : folder / to;
  }
  return {file, FileError::missing};
}

// Makes a regular file of the running user's, which the user made read-only, writable again
// for its owner, as a replaced one becomes. Anyone else's file is left as it is, and so is a
// link that appears meanwhile.
void MakeOwnFileWritable(const fs::path& file) {
  const auto writable = [](const struct stat& status) {
    return (status.st_mode & 07777) | S_IRUSR | S_IWUSR;
  };
  const auto own = [](const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & S_IWUSR) == 0;
  };
  struct stat status {};
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.valid()) {
    if (::fstat(fd.get(), &status) == 0 && own(status)) ::fchmod(fd.get(), writable(status));
    return;
  }
  // One its owner may not even read.
  if (::lstat(file.c_str(), &status) == 0 && own(status)) {
    ::fchmodat(AT_FDCWD, file.c_str(), writable(status), AT_SYMLINK_NOFOLLOW);
  }
}

// The fallbacks for a reply that could not replace the target (ReplaceReplyFile): `why` is the
// reason of that first failure, and what the result says.
WriteResult ClearOldReply(const fs::path& named, const fs::path& target,
                          std::optional<std::string_view> bytes, bool inPlaceAllowed,
                          std::string_view lastResort, FileError why) {
  if (bytes && inPlaceAllowed) {
    MakeOwnFileWritable(target);
    if (WriteInPlace(target, *bytes, true) == FileError::ok) return {FileError::ok};
  }
  if (::unlink(named.c_str()) == 0) return {why};
  MakeOwnFileWritable(target);
  WriteInPlace(target, lastResort, true);
  return {why};
}

}  // namespace

bool MayFollowLink(unsigned long linkOwner, unsigned long folderOwner, unsigned long folderMode,
                   unsigned long follower) {
  const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & (S_IWGRP | S_IWOTH)) != 0;
  return !shared || linkOwner == follower || linkOwner == folderOwner;
}

WriteResult ReplaceUnderRules(std::u16string_view path, std::optional<std::string_view> bytes,
                              const ReplaceRules& rules, const TemporaryNamer& nameFor) {
  try {
    const fs::path named = ToNativePath(path);
    if (named.filename().empty()) return {FileError::is_folder};  // "folder/" names a folder
    // Through a symbolic link the file it names is replaced, as writing into it would; but not
    // through a link another user may have planted in a shared folder, which is left alone.
    const LinkEnd end = FollowLinks(named);
    if (end.ec != FileError::ok) return {end.ec};
    const fs::path& target = end.file;
    const bool reply = rules.lastResort.has_value();
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists) {
      // Only a regular file is ever renamed over: a device stays a device.
      if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        return {bytes ? WriteInPlace(target, *bytes, false) : FileError::not_writable};
      }
      if (S_ISDIR(existing.st_mode)) return {FileError::is_folder};
      if (!S_ISREG(existing.st_mode)) return {FileError::not_writable};
      if (rules.readOnly == ReadOnlyTarget::Keep && IsReadOnly(target, existing)) {
        return {FileError::not_writable};
      }
    }
    if (!bytes) {
      return exists ? ClearOldReply(named, target, bytes, false, *rules.lastResort,
                                    FileError::not_writable)
                    : WriteResult{FileError::not_writable};
    }
    std::optional<mode_t> keptMode;
    if (exists) {
      keptMode = existing.st_mode & 07777;
      // A read-only target replaced all the same is there to be read back by its owner.
      if (rules.readOnly == ReadOnlyTarget::Replace) *keptMode |= S_IRUSR | S_IWUSR;
    }
    RemoveStaleTemporaries(target);
    const RenameResult result = WriteAndRename(target, *bytes, keptMode, nameFor);
    if (result.renamed == Renamed::Yes) return {FileError::ok};
    if (!exists) return {result.ec};
    // Where no new file may be made or renamed over the target, it may still be written.
    const bool inPlaceAllowed = result.renamed == Renamed::NotAllowed;
    if (reply) {
      return ClearOldReply(named, target, bytes, inPlaceAllowed, *rules.lastResort, result.ec);
    }
    return {inPlaceAllowed ? WriteInPlace(target, *bytes, true) : result.ec};
  } catch (const std::invalid_argument&) {
    return {FileError::missing};  // a path that names no file
  } catch (...) {
    return {FileError::not_writable};
  }
}

}  // namespace platform::detail
