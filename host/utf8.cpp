#include "utf8.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <system_error>

#include "host_error.h"

namespace host {
namespace {

constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per call: the tool converts little text, and this keeps it simple.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw HostError("iconv cannot convert to UTF-8");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  Iconv conv("UTF-8", kNativeUtf16);
  std::string out;
  // iconv wants a non-const input pointer; it only reads through it.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (a lone low surrogate, or a high one not followed by a low one) or EINVAL (a high
    // surrogate at the very end): replace one code unit and go on after it.
    out += kReplacement;
    in += sizeof(char16_t);
    inLeft -= sizeof(char16_t);
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::u16string PathToU16(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (const std::system_error&) {
    throw HostError("the file name " + Quoted(path) + " is not valid UTF-8");
  }
}

}  // namespace host
