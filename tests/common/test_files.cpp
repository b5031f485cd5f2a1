#include "tests/common/test_files.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace specline_test {

namespace fs = std::filesystem;

namespace {

// A path for a message, as UTF-8 on every system (string() throws on Windows for a name the
// ANSI code page cannot hold).
std::string Shown(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

TestFolder::TestFolder(std::u16string_view prefix) {
  // The tests of one suite run as separate processes at the same time, so the name carries a
  // random part, and a folder that already exists is never taken over.
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::u16string name(prefix);
    for (char c : "-" + std::to_string(seed()) + "-" + std::to_string(counter++)) {
      name.push_back(static_cast<char16_t>(c));
    }
    const fs::path candidate = base / fs::path(name);
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no scratch folder could be made in " + Shown(base));
}

TestFolder::~TestFolder() {
  // A test may have left the folder, or a folder or file in it, without rights: give the owner
  // all of them back, a folder before it is entered, so that everything can go. Links are not
  // followed: what they point to is not ours.
  std::error_code error;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, error);
}

std::u16string TestFolder::file(std::u16string_view name) const {
  return (path_ / fs::path(std::u16string(name))).u16string();
}

std::vector<std::u16string> TestFolder::entries() const {
  std::vector<std::u16string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().u16string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write test file " + Shown(file));
}

std::string ReadBytes(const fs::path& file) {
  std::error_code error;
  // A folder opens like a file on Linux and reads as nothing.
  if (fs::is_directory(file, error)) {
    throw std::runtime_error("test file is a folder: " + Shown(file));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file " + Shown(file));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read test file " + Shown(file));
  return bytes;
}

}  // namespace specline_test
