// The floor for a batch run: a program that does only the file work of one, reading
// JWC_TEMP.TXT and the settings file beside itself and writing the reply and the settings the way
// the program does (a temporary file, flushed to disk, renamed over the old one), with nothing
// parsed or drawn. The reply is the one the real program writes for that request, read from
// reply.txt beside it (bench/batch_run.sh puts it there), so that both write as many bytes; without
// that file the request itself is written back. bench/batch_run.sh times the real program
// against it.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

static std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef _WIN32
// The same on Windows, with the system's own calls (the .exe built with mingw-w64, -static).
static fs::path Self() {
  static wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
  return fs::path(std::wstring(buffer, n));
}

static void SafeWrite(const fs::path& file, const std::string& bytes) {
  fs::path temp = file;
  temp += ".tmp";
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  ok = FlushFileBuffers(h) && ok;
  CloseHandle(h);
  if (ok) MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}
#else
static fs::path Self() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

static void SafeWrite(const fs::path& file, const std::string& bytes) {
  fs::path temp = file;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  if (written) std::rename(temp.c_str(), file.c_str());
}
#endif

int main() {
  const fs::path self = Self();
  const fs::path folder = self.parent_path();
  fs::path settings = self;
  settings.replace_extension(".dat");
  const std::string request = Read(folder / "JWC_TEMP.TXT");
  const std::string presets = Read(settings);
  const std::string reply = Read(folder / "reply.txt");
  SafeWrite(folder / "JWC_TEMP.TXT", reply.empty() ? request : reply);
  SafeWrite(settings, presets);
  return 0;
}
