// Reading and replacing whole files with the Win32 calls: the standard streams do not shut out
// other writers while a file is read.
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "platform/filebytes.h"

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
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

// A virus scanner or a file indexer opens files for a moment, and while it holds one, renaming
// over it or opening it fails with a sharing or access violation. As SQLite does for the same
// reason, such a failure is tried again a few times, with growing waits (1.4 s at most in all).
constexpr int kBusyRetries = 10;
constexpr DWORD kBusyDelayMs = 25;

bool IsBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

template <typename Operation>
bool RetriedWhileBusy(Operation operation) {
  for (int retry = 0;; ++retry) {
    if (operation()) return true;
    if (retry == kBusyRetries || !IsBusy(GetLastError())) return false;
    Sleep(kBusyDelayMs * static_cast<DWORD>(retry + 1));
  }
}

// Why opening `file` failed with `error`, for reading or writing (`failed`): a missing file or
// folder on the way, or a folder where a file was expected (opening one is refused as access
// denied, so its attributes tell).
FileError OpenError(const fs::path& file, DWORD error, FileError failed) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return FileError::missing;
    case ERROR_ACCESS_DENIED: {
      const DWORD attributes = GetFileAttributesW(file.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileError::is_folder;
      }
      return failed;
    }
    default:
      return failed;
  }
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxIoChunk));
    DWORD put = 0;
    if (!WriteFile(h, bytes.data() + done, want, &put, nullptr) || put != want) return false;
    done += put;
  }
  return true;
}

// Writes into the target itself, for a folder where no new file may be made; cut to the new
// length. A failure half-way leaves it torn, which only the rename path can rule out.
FileError WriteInPlace(const fs::path& target, std::string_view bytes) {
  HANDLE opened = INVALID_HANDLE_VALUE;
  RetriedWhileBusy([&] {
    opened = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    return opened != INVALID_HANDLE_VALUE;
  });
  Handle h(opened);
  if (!h.valid()) return OpenError(target, GetLastError(), FileError::not_writable);
  bool written = WriteAll(h.get(), bytes) && SetEndOfFile(h.get()) && FlushFileBuffers(h.get());
  written = h.close() && written;
  return written ? FileError::ok : FileError::not_writable;
}

}  // namespace

bool ProcessRuns(unsigned long id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

FileBytes ReadWholeFile(std::u16string_view path) {
  try {
    const fs::path file = ToNativePath(path);
    HANDLE opened = INVALID_HANDLE_VALUE;
    // Only a sharing violation is worth waiting for here: denied access is for good.
    for (int retry = 0;; ++retry) {
      opened = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (opened != INVALID_HANDLE_VALUE) break;
      const DWORD error = GetLastError();
      if (retry == kBusyRetries || error != ERROR_SHARING_VIOLATION) {
        return {{}, OpenError(file, error, FileError::not_readable)};
      }
      Sleep(kBusyDelayMs * static_cast<DWORD>(retry + 1));
    }
    Handle h(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.get(), &size) || size.QuadPart < 0) return {{}, FileError::not_readable};
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD want =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxIoChunk));
      DWORD got = 0;
      if (!ReadFile(h.get(), bytes.data() + done, want, &got, nullptr)) {
        return {{}, FileError::not_readable};
      }
      if (got == 0) break;  // the file shrank meanwhile; keep what there is
      done += got;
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
    const fs::path target = ToNativePath(path);
    if (target.filename().empty()) return {FileError::is_folder};  // "folder\" names a folder
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileError::is_folder};
    const bool readOnlyTarget = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnlyTarget) {
      if (readOnly == ReadOnlyTarget::Keep) return {FileError::not_writable};
      // The new file replaces the old one only once the old one may be written.
      if (!SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
        return {FileError::not_writable};
      }
    }
    const auto giveUp = [&](FileError why) {
      if (readOnlyTarget) SetFileAttributesW(target.c_str(), attributes);
      return WriteResult{why};
    };
    RemoveStaleTemporaries(target);
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const fs::path temporary = nameFor(target, attempt);
      Handle h(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!h.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
        // A folder where no new file may be made: the target itself may still be written.
        if (error == ERROR_ACCESS_DENIED && exists) {
          const FileError inPlace = WriteInPlace(target, bytes);
          return inPlace == FileError::ok ? WriteResult{} : giveUp(inPlace);
        }
        return giveUp(OpenError(temporary, error, FileError::not_writable));
      }
      bool written = WriteAll(h.get(), bytes) && FlushFileBuffers(h.get());
      written = h.close() && written;
      written = written && RetriedWhileBusy([&] {
                  return MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
                });
      if (written) return {};
      DeleteFileW(temporary.c_str());
      return giveUp(FileError::not_writable);
    }
    return giveUp(FileError::not_writable);
  } catch (const std::invalid_argument&) {
    return {FileError::missing};  // a path that names no file
  } catch (...) {
    return {FileError::not_writable};
  }
}

}  // namespace platform::detail
