// The floor for a batch run: a program that does only the file work of one, reading
// JWC_TEMP.TXT and the settings file beside itself and writing both back the way the program
// does (a temporary file, flushed to disk, renamed over the old one), with nothing parsed or
// drawn. bench/batch_run.sh times the real program against it.
#include <fcntl.h>
#include <unistd.h>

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

int main() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path folder = self.parent_path();
  fs::path settings = self;
  settings.replace_extension(".dat");
  const std::string request = Read(folder / "JWC_TEMP.TXT");
  const std::string presets = Read(settings);
  SafeWrite(folder / "JWC_TEMP.TXT", request);
  SafeWrite(settings, presets);
  return 0;
}
