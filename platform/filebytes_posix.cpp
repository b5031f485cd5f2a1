// Reading and replacing whole files with the POSIX calls: the standard streams neither refuse a
// folder nor tell a device from a file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/filebytes.h"

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  bool close() {
    if (!valid()) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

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
// replaced by renaming. A regular file is cut to the new length; a failure half-way leaves it
// torn, which only the rename path can rule out.
FileError WriteInPlace(const fs::path& target, std::string_view bytes, bool regular) {
  FileDescriptor fd(OpenWithoutWaiting(target, O_WRONLY));
  if (!fd.valid()) return WriteError(errno);
  if (regular) {
    // Checked again on the open file: the name may have been given to something else meanwhile.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return FileError::not_writable;
    }
  }
  bool written = WriteAll(fd.get(), bytes);
  if (regular) {
    written = written && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0;
    written = written && ::fsync(fd.get()) == 0;
  }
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

}  // namespace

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

WriteResult ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                                ReadOnlyTarget readOnly, const TemporaryNamer& nameFor) {
  try {
    fs::path target = ToNativePath(path);
    if (target.filename().empty()) return {FileError::is_folder};  // "folder/" names a folder
    // Through a symbolic link the file it names is replaced, as writing into it would.
    std::error_code error;
    if (fs::is_symlink(target, error)) {
      target = fs::weakly_canonical(target, error);
      if (error) return {FileError::missing};
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
      // Only a regular file is ever renamed over: a device stays a device.
      if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        return {WriteInPlace(target, bytes, false)};
      }
      if (S_ISDIR(existing.st_mode)) return {FileError::is_folder};
      if (!S_ISREG(existing.st_mode)) return {FileError::not_writable};
      if (readOnly == ReadOnlyTarget::Keep && IsReadOnly(target, existing)) {
        return {FileError::not_writable};
      }
    }
    std::optional<mode_t> keptMode;
    if (exists) {
      keptMode = existing.st_mode & 07777;
      // A read-only target replaced all the same is there to be read back by its owner.
      if (readOnly == ReadOnlyTarget::Replace) *keptMode |= S_IRUSR | S_IWUSR;
    }
    RemoveStaleTemporaries(target);
    const RenameResult result = WriteAndRename(target, bytes, keptMode, nameFor);
    switch (result.renamed) {
      case Renamed::Yes:
        return {FileError::ok};
      case Renamed::NotAllowed:
        return {exists ? WriteInPlace(target, bytes, true) : result.ec};
      case Renamed::No:
        return {result.ec};
    }
    return {FileError::not_writable};
  } catch (const std::invalid_argument&) {
    return {FileError::missing};  // a path that names no file
  } catch (...) {
    return {FileError::not_writable};
  }
}

}  // namespace platform::detail
