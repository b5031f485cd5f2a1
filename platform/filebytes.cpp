// Reading and atomically replacing whole files, with the native calls of each system: the
// standard streams neither refuse a folder on Linux nor shut out writers on Windows.
#include "filebytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

// Throws on a path that cannot be represented (an unpaired surrogate on Linux); callers catch.
fs::path ToPath(std::u16string_view path) {
  return fs::path(std::u16string(path));
}

}  // namespace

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

#ifdef _WIN32

namespace {

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool close() {
    if (!valid()) return true;
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kMaxIoChunk = DWORD{1} << 30;

}  // namespace

std::optional<std::string> ReadWholeFile(std::u16string_view path) {
  try {
    const fs::path file = ToPath(path);
    Handle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) return std::nullopt;  // a folder fails here too
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.get(), &size) || size.QuadPart < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD want =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxIoChunk));
      DWORD got = 0;
      if (!ReadFile(h.get(), bytes.data() + done, want, &got, nullptr)) return std::nullopt;
      if (got == 0) break;  // the file shrank meanwhile; keep what there is
      done += got;
    }
    bytes.resize(done);
    return bytes;
  } catch (...) {
    return std::nullopt;
  }
}

bool ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                         const TemporaryNamer& nameFor) {
  try {
    const fs::path target = ToPath(path);
    if (target.filename().empty()) return false;
    // A read-only file is not to be replaced, and a folder cannot be.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      return false;
    }
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const fs::path temporary = nameFor(target, attempt);
      Handle h(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!h.valid()) {
        if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
        return false;  // the folder is missing or not writable
      }
      bool written = true;
      std::size_t done = 0;
      while (written && done < bytes.size()) {
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxIoChunk));
        DWORD put = 0;
        written = WriteFile(h.get(), bytes.data() + done, want, &put, nullptr) && put == want;
        done += put;
      }
      written = written && FlushFileBuffers(h.get());
      written = h.close() && written;
      written = written && MoveFileExW(temporary.c_str(), target.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      if (!written) DeleteFileW(temporary.c_str());
      return written;
    }
    return false;
  } catch (...) {
    return false;
  }
}

#else  // POSIX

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

// Read-only in the sense of the DOS attribute the host's world knows: nobody may write it.
// Checked by the mode bits as well as by access(), since root passes access() for any file.
bool IsReadOnly(const fs::path& file, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

}  // namespace

std::optional<std::string> ReadWholeFile(std::u16string_view path) {
  try {
    const fs::path file = ToPath(path);
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
    // The size is a hint only: a pipe or a growing file reads on until its end.
    std::string bytes(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 4096,
                      '\0');
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
  } catch (...) {
    return std::nullopt;
  }
}

bool ReplaceFileContents(std::u16string_view path, std::string_view bytes,
                         const TemporaryNamer& nameFor) {
  try {
    fs::path target = ToPath(path);
    if (target.filename().empty()) return false;
    // Through a symbolic link the file it names is replaced, as writing into it would.
    std::error_code error;
    if (fs::is_symlink(target, error)) {
      target = fs::weakly_canonical(target, error);
      if (error) return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || IsReadOnly(target, existing))) return false;

    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const fs::path temporary = nameFor(target, attempt);
      FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!fd.valid()) {
        if (errno == EEXIST) continue;
        return false;  // the folder is missing or not writable
      }
      bool written = WriteAll(fd.get(), bytes);
      // A replaced file keeps its permissions; a new one gets those the umask allows.
      if (written && exists) written = ::fchmod(fd.get(), existing.st_mode & 07777) == 0;
      written = written && ::fsync(fd.get()) == 0;
      written = fd.close() && written;
      written = written && ::rename(temporary.c_str(), target.c_str()) == 0;
      if (!written) ::unlink(temporary.c_str());
      return written;
    }
    return false;
  } catch (...) {
    return false;
  }
}

#endif

bool ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
  return ReplaceFileContents(path, bytes, TemporaryNameFor);
}

}  // namespace platform::detail
