// A fresh folder per test, removed afterwards, and plain byte access to the files in it, so the
// tests see exactly what lies on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform_test {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The UTF-16 path of a file in the folder, as the platform functions take it.
  std::u16string file(std::u16string_view name) const;
  // The names of everything in the folder, sorted.
  std::vector<std::u16string> entries() const;

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

// Whether the tests run with the rights of root, who reads and writes any file.
bool RunningAsRoot();

}  // namespace platform_test

namespace platform_test {

// Test names of parameterised cases that carry a `name`.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

}  // namespace platform_test
