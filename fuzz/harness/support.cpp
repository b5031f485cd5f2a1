/*
 * Implements the harness helpers. ScratchFolder builds one folder for the whole process on its
 * first call, through a function-local static, and the destructor of that static deletes the
 * folder at normal exit. Targets write their input into a subfolder with WriteBytes and read the
 * results back with ReadBytes.
 */
#include "fuzz/harness/support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "support/MyFunc.h"

namespace fuzz {

namespace {

// Removes the process's scratch folder at exit (a crash leaves it behind, with the evidence).
// SPECLINE_FUZZ_KEEP may name a folder to use instead, which is kept, to look at what a target
// wrote for one input.
class ProcessFolder {
 public:
  ProcessFolder() {
    if (const char* keep = std::getenv("SPECLINE_FUZZ_KEEP"); keep != nullptr && *keep != '\0') {
      path_ = fs::path(keep);
      keep_ = true;
      fs::create_directories(path_);
      return;
    }
    // The tick count and a random salt together keep processes that start at the same moment from
    // sharing a folder.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned salt = std::random_device{}();
    path_ = fs::temp_directory_path() /
            ("specline-fuzz-" + std::to_string(stamp) + "-" + std::to_string(salt));
    fs::create_directories(path_);
  }
  ~ProcessFolder() {
    if (keep_) return;
    std::error_code ec;
    // The error_code overload means a failed removal cannot throw from a destructor during exit.
    fs::remove_all(path_, ec);
  }
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool keep_ = false;
};

}  // namespace

fs::path ScratchFolder(std::string_view area) {
  static const ProcessFolder folder;
  fs::path sub = folder.path() / fs::path(area);
  std::error_code ec;
  // Errors are ignored here, and the same path is returned either way.
  fs::create_directories(sub, ec);
  return sub;
}

void WriteBytes(const fs::path& file, std::span<const uint8_t> bytes) {
  // trunc stops a shorter input from keeping the tail of a longer earlier one.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Printable(std::u16string_view text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < limit; ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  // The limit counts UTF-16 units, so for 100 units and a limit of 80 the output is 80 characters
  // plus "...".
  if (text.size() > limit) out += "...";
  return out;
}

bool IsStableNumberText(std::u16string_view text) {
  // This holds only for text that matches exactly what RealToText writes for the value it reads
  // as.
  return RealToText(TextToReal(text)) == text;
}

}  // namespace fuzz
