// Scratch folders and whole-file bytes for every test suite: a fresh folder per test, removed
// afterwards, and plain byte access to the files in it, so the tests see exactly what lies on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace specline_test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes, even where a test took away the rights to read or write it or a file in it.
// `prefix` starts the folder's name and may hold any characters (some tests use Japanese names).
class TestFolder {
 public:
  explicit TestFolder(std::u16string_view prefix = u"specline-test");
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // The UTF-16 path of a file in the folder, as the program's functions take it.
  std::u16string file(std::u16string_view name) const;
  // The names of everything in the folder, sorted.
  std::vector<std::u16string> entries() const;

 private:
  std::filesystem::path path_;
};

// The whole file, byte for byte; std::runtime_error when it cannot be written or read (a missing
// file, a folder) so that a broken test setup never passes for an empty file.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace specline_test
