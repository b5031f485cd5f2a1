// Scratch folders and whole-file bytes for the program's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace scratch {

namespace fs = std::filesystem;

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. `name` may hold any characters (the tests use Japanese names).
class Folder {
 public:
  explicit Folder(std::u16string_view name = u"specline-app") {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::u16string unique(name);
    for (char c : "-" + std::to_string(stamp) + "-" + std::to_string(counter++)) {
      unique.push_back(static_cast<char16_t>(c));
    }
    path_ = fs::temp_directory_path() / fs::path(unique);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lines joined with CR LF after each, as the host and the program write them.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline const std::string kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace scratch
