// A fresh folder per test, removed afterwards, and plain byte access to the files in it, so the
// tests see exactly what lies on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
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

#ifndef _WIN32
// Rights for a check run by InChild.
enum class ChildRights {
  Same,          // those of the tests
  OrdinaryUser,  // those of user and group 65534 when the tests run as root, the same otherwise
};

// Runs `check` in a child process and gives its result, so that what the child changes about
// itself (its user, its limits) never touches the tests. Nothing when the child could not take
// the rights asked for, `check` threw, or the child did not end by itself.
std::optional<bool> InChild(const std::function<bool()>& check,
                            ChildRights rights = ChildRights::Same);

// When the tests run as root, makes the ordinary user of ChildRights own `path`, so that its
// mode bits decide what a check run with that user's rights may do, as for the tests' own files
// when they do not run as root.
void GiveToOrdinaryUser(const std::filesystem::path& path);
#endif

}  // namespace platform_test

namespace platform_test {

// Test names of parameterised cases that carry a `name`.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

}  // namespace platform_test
