// Reading and replacing whole files with the Win32 calls: the standard streams do not shut out
// other writers while a file is read.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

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

// Writes into the target itself, for a folder where no new file may be made. It is cut to
// nothing first, so that a failure or a kill half-way leaves the start of the new bytes and never
// a mixture with the old ones. Only the rename path can rule out a torn file.
FileError WriteInPlace(const fs::path& target, std::string_view bytes) {
  HANDLE opened = INVALID_HANDLE_VALUE;
  RetriedWhileBusy([&] {
    opened = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    return opened != INVALID_HANDLE_VALUE;
  });
  Handle h(opened);
  if (!h.valid()) return OpenError(target, GetLastError(), FileError::not_writable);
  if (!SetEndOfFile(h.get())) return FileError::not_writable;  // at the start: cut to nothing
  bool written = WriteAll(h.get(), bytes) && FlushFileBuffers(h.get());
  written = h.close() && written;
  return written ? FileError::ok : FileError::not_writable;
}

// The fallbacks for a reply that could not replace the target (ReplaceReplyFile): `why` is the
// reason of that first failure, and what the result says. The read-only attribute is off.
WriteResult ClearOldReply(const fs::path& target, std::optional<std::string_view> bytes,
                          bool inPlaceAllowed, std::string_view lastResort, FileError why) {
  if (bytes && inPlaceAllowed && WriteInPlace(target, *bytes) == FileError::ok) {
    return {FileError::ok};
  }
  if (DeleteFileW(target.c_str())) return {why};
  WriteInPlace(target, lastResort);
  return {why};
}

}  // namespace

namespace {

// Text as bytes, for hashing.
std::string BytesOf(std::wstring_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The installation's own identifier, made when Windows (or a Wine prefix) was set up; empty when
// there is none. It lives in the 64-bit view of the registry, which a 32-bit program asks for.
std::wstring MachineGuid() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t value[128] = {};
  DWORD type = 0;
  DWORD size = sizeof(value) - sizeof(wchar_t);
  const LONG read =
      RegQueryValueExW(key, L"MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) return {};
  return value;
}

// Under Wine, the Unix folder of drive C: (the prefix, which has a Wine server of its own);
// elsewhere empty.
std::string WinePrefix() {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return {};
  const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (unixFileName == nullptr) return {};
  char* folder = unixFileName(L"C:\\");
  if (folder == nullptr) return {};
  std::string text(folder);
  HeapFree(GetProcessHeap(), 0, folder);
  return text;
}

}  // namespace

// The machine: its name with the installation's identifier (which clones of one system image may
// share). Process ids are the machine's own, except under Wine, where each Wine server hands out
// its own: there the prefix tells the server.
WriterIdentity ReadThisWriter() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  const std::wstring computer = GetComputerNameW(name, &length) ? std::wstring(name, length) : L"";
  WriterIdentity identity;
  identity.machine = MachinePart(IdentityHash(BytesOf(computer) + "\n" + BytesOf(MachineGuid())));
  const std::string prefix = WinePrefix();
  identity.space = prefix.empty() ? "0" : std::to_string(IdentityHash(prefix));
  return identity;
}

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

WriteResult ReplaceUnderRules(std::u16string_view path, std::optional<std::string_view> bytes,
                              const ReplaceRules& rules, const TemporaryNamer& nameFor) {
  try {
    const fs::path target = ToNativePath(path);
    if (target.filename().empty()) return {FileError::is_folder};  // "folder\" names a folder
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileError::is_folder};
    const bool readOnlyTarget = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnlyTarget) {
      if (rules.readOnly == ReadOnlyTarget::Keep) return {FileError::not_writable};
      // The new file replaces the old one only once the old one may be written.
      if (!SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
        return {FileError::not_writable};
      }
    }
    // After a failure: a reply's fallbacks, or the target as it was.
    const auto giveUp = [&](FileError why, bool inPlaceAllowed) {
      if (rules.lastResort && exists) {
        const WriteResult cleared =
            ClearOldReply(target, bytes, inPlaceAllowed, *rules.lastResort, why);
        if (cleared || GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
          return cleared;
        }
      }
      if (readOnlyTarget) SetFileAttributesW(target.c_str(), attributes);
      return WriteResult{why};
    };
    if (!bytes) return giveUp(FileError::not_writable, false);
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
          if (rules.lastResort) return giveUp(FileError::not_writable, true);
          const FileError inPlace = WriteInPlace(target, *bytes);
          return inPlace == FileError::ok ? WriteResult{} : giveUp(inPlace, false);
        }
        return giveUp(OpenError(temporary, error, FileError::not_writable), false);
      }
      bool written = WriteAll(h.get(), *bytes) && FlushFileBuffers(h.get());
      written = h.close() && written;
      written = written && RetriedWhileBusy([&] {
                  return MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
                });
      if (written) return {};
      DeleteFileW(temporary.c_str());
      return giveUp(FileError::not_writable, false);
    }
    return giveUp(FileError::not_writable, false);
  } catch (const std::invalid_argument&) {
    return {FileError::missing};  // a path that names no file
  } catch (...) {
    return {FileError::not_writable};
  }
}

}  // namespace platform::detail
