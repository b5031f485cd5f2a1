// The legacy code page: the system's ANSI code page on Windows, CP932 or SPECLINE_CODEPAGE
// elsewhere. Bytes that the code page does not define become U+FFFD and the conversion goes on;
// characters it cannot represent are written as '?' on both systems (no best-fit look-alikes,
// so that the same text gives the same bytes everywhere).
#include <cstring>
#include <string>
#include <string_view>

#include "textfile.h"
#include "unicode.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#else
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <memory>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// Win32 conversions take int lengths; larger texts go in pieces cut where no character can
// continue. A byte below 0x40 is never the second byte of an ANSI code page's double-byte
// character, so a piece may end right after one.
constexpr std::size_t kMaxPieceBytes = std::size_t{1} << 28;

bool ConvertStrict(std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return true;
  const int inLength = static_cast<int>(bytes.size());
  const int needed =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), inLength, nullptr, 0);
  if (needed <= 0) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(needed));
  const int written = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), inLength,
                                          reinterpret_cast<wchar_t*>(out.data() + start), needed);
  if (written != needed) {
    out.resize(start);
    return false;
  }
  return true;
}

// Which bytes start a double-byte character in the ANSI code page.
std::array<bool, 256> LeadBytes() {
  std::array<bool, 256> lead{};
  CPINFO info{};
  if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2) {
    for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2) {
      for (int b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b) lead[b] = true;
    }
  }
  return lead;
}

std::size_t CharLength(const std::array<bool, 256>& lead, std::string_view bytes, std::size_t at) {
  return lead[static_cast<unsigned char>(bytes[at])] && at + 1 < bytes.size() ? 2 : 1;
}

// A piece that failed as a whole: halve it at a character boundary until the pieces are small,
// then go character by character, so a large file with one bad byte stays fast.
void ConvertTolerant(const std::array<bool, 256>& lead, std::string_view bytes,
                     std::u16string& out) {
  if (ConvertStrict(bytes, out)) return;
  constexpr std::size_t kCharByCharBelow = 64;
  if (bytes.size() >= kCharByCharBelow) {
    std::size_t middle = 0;
    while (middle < bytes.size() / 2) middle += CharLength(lead, bytes, middle);
    if (middle > 0 && middle < bytes.size()) {
      ConvertTolerant(lead, bytes.substr(0, middle), out);
      ConvertTolerant(lead, bytes.substr(middle), out);
      return;
    }
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = CharLength(lead, bytes, i);
    if (ConvertStrict(bytes.substr(i, length), out)) {
      i += length;
    } else {
      out.push_back(detail::kReplacementChar);
      ++i;
    }
  }
}

}  // namespace

std::u16string DecodeLegacy(std::string_view bytes) {
  std::u16string out;
  if (GetACP() == CP_UTF8) {
    detail::AppendUtf8Decoded(bytes, out);
    return out;
  }
  out.reserve(bytes.size());
  if (bytes.size() <= kMaxPieceBytes && ConvertStrict(bytes, out)) return out;
  const std::array<bool, 256> lead = LeadBytes();
  while (!bytes.empty()) {
    std::size_t cut = std::min(bytes.size(), kMaxPieceBytes);
    if (cut < bytes.size()) {
      while (cut > 1 && static_cast<unsigned char>(bytes[cut - 1]) >= 0x40) --cut;
    }
    ConvertTolerant(lead, bytes.substr(0, cut), out);
    bytes.remove_prefix(cut);
  }
  return out;
}

std::string EncodeLegacy(std::u16string_view text) {
  std::string out;
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) {
    detail::AppendUtf8Encoded(text, out);
    return out;
  }
  constexpr std::size_t kMaxPieceUnits = std::size_t{1} << 26;
  while (!text.empty()) {
    std::size_t cut = std::min(text.size(), kMaxPieceUnits);
    if (cut < text.size() && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int inLength = static_cast<int>(cut);
    // Some code pages refuse the flags; they get the system's own defaults.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    const char* defaultChar = "?";
    int needed = WideCharToMultiByte(codePage, flags, wide, inLength, nullptr, 0, defaultChar,
                                     nullptr);
    if (needed <= 0) {
      flags = 0;
      defaultChar = nullptr;
      needed = WideCharToMultiByte(codePage, flags, wide, inLength, nullptr, 0, nullptr, nullptr);
    }
    if (needed > 0) {
      const std::size_t start = out.size();
      out.resize(start + static_cast<std::size_t>(needed));
      const int written = WideCharToMultiByte(codePage, flags, wide, inLength, out.data() + start,
                                              needed, defaultChar, nullptr);
      out.resize(start + static_cast<std::size_t>(std::max(written, 0)));
    }
    text.remove_prefix(cut);
  }
  return out;
}

#else  // iconv

namespace {

constexpr const char* kDefaultCodePage = "CP932";
constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE"
                                                                                 : "UTF-16BE";

// One conversion descriptor per direction, opened for the code page in effect and kept while
// the code page stays the same (the environment is consulted on every call, so a test or a
// caller may switch it).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

struct CodePageConverters {
  std::string name;
  Converter decoder;
  Converter encoder;

  explicit CodePageConverters(std::string codePage)
      : name(std::move(codePage)),
        decoder(kUtf16Native, name.c_str()),
        encoder(name.c_str(), kUtf16Native) {}
  bool valid() const { return decoder.valid() && encoder.valid(); }
};

std::string ConfiguredCodePage() {
  const char* configured = std::getenv("SPECLINE_CODEPAGE");
  return configured != nullptr && *configured != '\0' ? configured : kDefaultCodePage;
}

// The converters for the code page in effect; a name that iconv does not know falls back to
// CP932, so a mistyped setting still reads the host's files.
const CodePageConverters& Converters() {
  thread_local std::unique_ptr<CodePageConverters> current;
  const std::string wanted = ConfiguredCodePage();
  if (!current || current->name != wanted) {
    current.reset();
    auto fresh = std::make_unique<CodePageConverters>(wanted);
    if (!fresh->valid()) {
      fresh = std::make_unique<CodePageConverters>(kDefaultCodePage);
      fresh->name = wanted;  // remember the request, so it is not retried on every call
    }
    current = std::move(fresh);
  }
  return *current;
}

// Runs input through cd into code units of type Output::value_type. A piece the descriptor
// rejects (EILSEQ: not in the code page; EINVAL: cut short at the end) is replaced by
// `replacement` and `skip(rest)` bytes of it are passed over; the run then goes on.
template <typename Output, typename Skip>
Output Convert(iconv_t cd, std::string_view input, std::size_t initialUnits,
               typename Output::value_type replacement, Skip skip) {
  using Unit = typename Output::value_type;
  Output out(initialUnits + 8, Unit{});
  std::size_t usedBytes = 0;

  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // start from the initial shift state
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  bool flushing = false;
  for (;;) {
    char* outStart = reinterpret_cast<char*>(out.data()) + usedBytes;
    char* outPtr = outStart;
    std::size_t outLeft = out.size() * sizeof(Unit) - usedBytes;
    const std::size_t result = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                        : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    usedBytes += static_cast<std::size_t>(outPtr - outStart);
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      if (inLeft == 0) flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 8);
      continue;
    }
    if (flushing) break;  // a shift state that cannot be closed: nothing more to write
    if (outLeft < sizeof(Unit)) out.resize(out.size() * 2 + 8);
    std::memcpy(reinterpret_cast<char*>(out.data()) + usedBytes, &replacement, sizeof(Unit));
    usedBytes += sizeof(Unit);
    const std::size_t skipped = std::min(inLeft, skip(std::string_view(in, inLeft)));
    in += skipped;
    inLeft -= skipped;
    if (inLeft == 0) flushing = true;
  }
  out.resize(usedBytes / sizeof(Unit));
  return out;
}

}  // namespace

std::u16string DecodeLegacy(std::string_view bytes) {
  if (bytes.empty()) return {};
  // One code unit per byte is enough for CP932 and its kin; others grow the buffer on demand.
  return Convert<std::u16string>(Converters().decoder.get(), bytes, bytes.size(),
                                 detail::kReplacementChar,
                                 [](std::string_view) { return std::size_t{1}; });
}

std::string EncodeLegacy(std::u16string_view text) {
  if (text.empty()) return {};
  const std::string_view input(reinterpret_cast<const char*>(text.data()),
                               text.size() * sizeof(char16_t));
  // A character the code page lacks is one code unit, or two for a surrogate pair.
  auto skipCharacter = [](std::string_view rest) -> std::size_t {
    if (rest.size() >= 4) {
      char16_t first = 0;
      char16_t second = 0;
      std::memcpy(&first, rest.data(), 2);
      std::memcpy(&second, rest.data() + 2, 2);
      if (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF) return 4;
    }
    return 2;
  };
  return Convert<std::string>(Converters().encoder.get(), input, text.size() * 2, '?',
                              skipCharacter);
}

#endif

}  // namespace platform
