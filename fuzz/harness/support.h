// Helpers shared by the fuzz targets: a scratch folder, whole-file bytes, a byte reader, checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

namespace fs = std::filesystem;

// A folder of this process's own under the system's temporary folder, made on first use and
// removed when the process ends normally. `area` names a subfolder, so targets never meet.
fs::path ScratchFolder(std::string_view area);

void WriteBytes(const fs::path& file, std::span<const uint8_t> bytes);
void WriteBytes(const fs::path& file, std::string_view bytes);
// Empty when the file cannot be read.
std::string ReadBytes(const fs::path& file);

// UTF-16 text shown as ASCII in a message (others as \uXXXX), cut at `limit` units.
std::string Printable(std::u16string_view text, size_t limit = 80);

// Collects broken properties, one line each.
class Findings {
 public:
  void Expect(bool holds, std::string_view what) {
    if (!holds) Add(what);
  }
  void Add(std::string_view what) {
    // The first few are enough to route a fault; an input may break one property a million times.
    if (++count_ > 8) return;
    text_ += what;
    text_ += '\n';
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  int count_ = 0;
};

// Reads the input front to back; past its end every read gives zeros.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  bool Empty() const { return pos_ >= data_.size(); }
  uint8_t Byte() { return pos_ < data_.size() ? data_[pos_++] : 0; }
  template <class T>
  T Raw() {
    uint8_t buf[sizeof(T)] = {};
    for (uint8_t& b : buf) b = Byte();
    T value;
    std::memcpy(&value, buf, sizeof(T));
    return value;
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// The text RealToText writes, read back and written again, gives the same text.
bool IsStableNumberText(std::u16string_view text);

}  // namespace fuzz
