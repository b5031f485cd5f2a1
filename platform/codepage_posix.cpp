// The legacy code page: the system's ANSI code page on Windows, CP932 or SPECLINE_CODEPAGE
// elsewhere. Bytes that the code page does not define become U+FFFD and the conversion goes on.
// Characters it cannot represent are written as '?', one per UTF-16 code unit, on both systems
// (that is what Windows does; best-fit look-alikes are switched off, so that the same text gives
// the same bytes everywhere).
#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/textfile.h"
#include "platform/unicode.h"

#ifdef _WIN32
#include <windows.h>

#include <array>
#else
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// Win32 conversions take int lengths; larger texts go in pieces.
constexpr std::size_t kMaxPieceBytes = std::size_t{1} << 28;

using LeadByteTable = std::array<bool, 256>;

// Which bytes start a double-byte character in the ANSI code page.
LeadByteTable LeadBytes() {
  LeadByteTable lead{};
  CPINFO info{};
  if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2) {
    for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2) {
      for (int b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b) lead[b] = true;
    }
  }
  return lead;
}

bool IsLead(const LeadByteTable& lead, char b) {
  return lead[static_cast<unsigned char>(b)];
}

// The last character boundary at or before `limit`, walking from `from` (itself a boundary).
std::size_t BoundaryBefore(const LeadByteTable& lead, std::string_view bytes, std::size_t from,
                           std::size_t limit) {
  std::size_t i = from;
  while (i < limit) {
    const std::size_t length = IsLead(lead, bytes[i]) ? 2 : 1;
    if (i + length > limit) break;
    i += length;
  }
  return i;
}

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

// A piece that failed as a whole: halve it at a character boundary until the pieces are small,
// then go character by character, so a large file with one bad byte stays fast.
void ConvertTolerant(const LeadByteTable& lead, std::string_view bytes, std::u16string& out) {
  if (ConvertStrict(bytes, out)) return;
  constexpr std::size_t kCharByCharBelow = 64;
  if (bytes.size() >= kCharByCharBelow) {
    const std::size_t middle = BoundaryBefore(lead, bytes, 0, bytes.size() / 2);
    if (middle > 0 && middle < bytes.size()) {
      ConvertTolerant(lead, bytes.substr(0, middle), out);
      ConvertTolerant(lead, bytes.substr(middle), out);
      return;
    }
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = IsLead(lead, bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
    if (ConvertStrict(bytes.substr(i, length), out)) {
      i += length;
    } else {
      out.push_back(detail::kReplacementChar);
      ++i;
    }
  }
}

}  // namespace

struct detail::LegacyDecoder::State {
  bool utf8 = GetACP() == CP_UTF8;
  LeadByteTable lead = LeadBytes();
};

std::size_t detail::LegacyDecoder::Decode(std::string_view bytes, bool last, std::u16string& out) {
  if (state_->utf8) return AppendUtf8Decoded(bytes, last, out);
  const LeadByteTable& lead = state_->lead;
  // A lead byte at the very end waits for its second byte in the next piece.
  const std::size_t end = last ? bytes.size() : BoundaryBefore(lead, bytes, 0, bytes.size());
  std::size_t done = 0;
  while (done < end) {
    const std::size_t piece = end - done <= kMaxPieceBytes
                                  ? end
                                  : BoundaryBefore(lead, bytes, done, done + kMaxPieceBytes);
    const std::string_view part = bytes.substr(done, piece - done);
    if (!ConvertStrict(part, out)) ConvertTolerant(lead, part, out);
    done = piece;
  }
  return end;
}

std::u16string DecodeLegacy(std::string_view bytes) {
  std::u16string out;
  detail::LegacyDecoder().Decode(bytes, true, out);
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
    int needed =
        WideCharToMultiByte(codePage, flags, wide, inLength, nullptr, 0, defaultChar, nullptr);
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
constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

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

enum class Direction { ToText, FromText };

std::string ConfiguredCodePage() {
  const char* configured = std::getenv("SPECLINE_CODEPAGE");
  return configured != nullptr && *configured != '\0' ? configured : kDefaultCodePage;
}

// A descriptor for the code page in effect; a name that iconv does not know falls back to
// CP932, so a mistyped setting still reads the host's files.
std::unique_ptr<Converter> OpenConverter(Direction direction, const std::string& codePage) {
  auto open = [direction](const char* name) {
    return direction == Direction::ToText ? std::make_unique<Converter>(kUtf16Native, name)
                                          : std::make_unique<Converter>(name, kUtf16Native);
  };
  std::unique_ptr<Converter> converter = open(codePage.c_str());
  if (!converter->valid()) converter = open(kDefaultCodePage);
  return converter;
}

// Runs input through cd, appending code units of type Output::value_type to out. A piece the
// descriptor rejects (EILSEQ: not in the code page; EINVAL: cut short at the end of the last
// piece) is replaced by `replacement` and `skip(rest)` bytes of it are passed over. When not
// `last`, a cut-short character stays unused. Returns how many input bytes were used.
template <typename Output, typename Skip>
std::size_t RunIconv(iconv_t cd, std::string_view input, bool last, Output& out,
                     typename Output::value_type replacement, Skip skip) {
  using Unit = typename Output::value_type;
  const std::size_t start = out.size();
  std::size_t usedBytes = 0;
  out.resize(start + input.size() + 8);
  auto room = [&] { return (out.size() - start) * sizeof(Unit) - usedBytes; };
  auto grow = [&] { out.resize(start + (out.size() - start) * 2 + 8); };

  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outStart = reinterpret_cast<char*>(out.data() + start) + usedBytes;
    char* outPtr = outStart;
    std::size_t outLeft = room();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    usedBytes += static_cast<std::size_t>(outPtr - outStart);
    if (result != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    if (errno == EINVAL && !last) break;
    if (room() < sizeof(Unit)) grow();
    std::memcpy(reinterpret_cast<char*>(out.data() + start) + usedBytes, &replacement,
                sizeof(Unit));
    usedBytes += sizeof(Unit);
    const std::size_t skipped = std::min(inLeft, skip(std::string_view(in, inLeft)));
    in += skipped;
    inLeft -= skipped;
  }
  // At the end a stateful code page returns to its initial state.
  while (last) {
    char* outStart = reinterpret_cast<char*>(out.data() + start) + usedBytes;
    char* outPtr = outStart;
    std::size_t outLeft = room();
    const std::size_t result = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    usedBytes += static_cast<std::size_t>(outPtr - outStart);
    if (result == static_cast<std::size_t>(-1) && errno == E2BIG) {
      grow();
      continue;
    }
    break;
  }
  out.resize(start + usedBytes / sizeof(Unit));
  return input.size() - inLeft;
}

std::size_t SkipOneByte(std::string_view) {
  return 1;
}

std::size_t SkipOneUnit(std::string_view) {
  return sizeof(char16_t);
}

// ASCII that cannot switch a stateful code page: without the escape, shift-out and shift-in
// bytes and the "+" that opens a shifted run in some. Such text, converted from the initial
// state, leaves the converter in it. The units are looked at without an early exit and with a
// bit mask for the four, since the reply runs to tens of thousands of them.
class PlainAsciiCheck {
 public:
  void Add(unsigned unit) {
    high_ |= unit;
    shift_ |= (kShiftUnits >> (unit & 63u)) & static_cast<std::uint64_t>(unit < 64u);
  }
  bool Plain() const { return high_ < 0x80 && (shift_ & 1u) == 0; }

 private:
  static constexpr std::uint64_t kShiftUnits =
      (std::uint64_t{1} << 0x0E) | (std::uint64_t{1} << 0x0F) | (std::uint64_t{1} << 0x1B) |
      (std::uint64_t{1} << '+');
  unsigned high_ = 0;
  std::uint64_t shift_ = 0;
};

bool IsPlainAscii(std::string_view bytes) {
  PlainAsciiCheck check;
  for (const char b : bytes) check.Add(static_cast<unsigned char>(b));
  return check.Plain();
}

// Whether the descriptor turns the 128 ASCII characters into themselves, run from its initial
// state. A stateful code page whose escape byte starts a shift sequence fails this and keeps
// going through iconv.
bool ConverterPassesAscii(iconv_t cd, Direction direction) {
  std::string bytes(128, '\0');
  std::u16string text(128, u'\0');
  for (std::size_t i = 0; i < 128; ++i) {
    bytes[i] = static_cast<char>(i);
    text[i] = static_cast<char16_t>(i);
  }
  bool same = false;
  if (direction == Direction::ToText) {
    std::u16string out;
    RunIconv(cd, bytes, true, out, detail::kReplacementChar, SkipOneByte);
    same = out == text;
  } else {
    std::string out;
    const std::string_view input(reinterpret_cast<const char*>(text.data()),
                                 text.size() * sizeof(char16_t));
    RunIconv(cd, input, true, out, '?', SkipOneUnit);
    same = out == bytes;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return same;
}

// The code page in one direction, opened in iconv only when some text needs it: text of plain
// ASCII (most of every file) bypasses iconv where the code page writes each ASCII character as
// that one byte, and a batch run whose files hold nothing else never loads the code page's
// converter module at all.
class LazyConverter {
 public:
  LazyConverter(Direction direction, std::string codePage)
      : direction_(direction), codePage_(std::move(codePage)) {}

  const std::string& codePage() const { return codePage_; }

  // CP932, the host's code page, is known to pass ASCII through (tested); any other is asked.
  bool PassesAscii() {
    if (!passesAscii_) {
      passesAscii_ = codePage_ == kDefaultCodePage || ConverterPassesAscii(get(), direction_);
    }
    return *passesAscii_;
  }

  iconv_t get() {
    if (!converter_) converter_ = OpenConverter(direction_, codePage_);
    return converter_->get();
  }

  // Back to the initial shift state, where a conversion starts.
  void Reset() {
    if (converter_) iconv(converter_->get(), nullptr, nullptr, nullptr, nullptr);
  }

 private:
  Direction direction_;
  std::string codePage_;
  std::optional<bool> passesAscii_;
  std::unique_ptr<Converter> converter_;
};

void AppendWidened(std::string_view ascii, std::u16string& out) {
  out.append(ascii.begin(), ascii.end());
}

}  // namespace

struct detail::LegacyDecoder::State {
  LazyConverter converter{Direction::ToText, ConfiguredCodePage()};
  bool initial = true;  // nothing has gone through iconv yet: no shift state to keep
};

std::size_t detail::LegacyDecoder::Decode(std::string_view bytes, bool last, std::u16string& out) {
  State& state = *state_;
  // A piece starts on a character boundary, so plain ASCII is whole characters.
  if (state.initial && state.converter.PassesAscii() && IsPlainAscii(bytes)) {
    AppendWidened(bytes, out);
    return bytes.size();
  }
  state.initial = false;
  return RunIconv(state.converter.get(), bytes, last, out, kReplacementChar, SkipOneByte);
}

namespace {

// The one-shot conversions keep a descriptor per direction while the code page stays the same;
// the environment is consulted on every call, so a caller may switch it.
LazyConverter& CachedConverter(Direction direction) {
  thread_local std::optional<LazyConverter> cached[2];
  std::optional<LazyConverter>& slot = cached[direction == Direction::ToText ? 0 : 1];
  std::string codePage = ConfiguredCodePage();
  if (!slot || slot->codePage() != codePage) slot.emplace(direction, std::move(codePage));
  slot->Reset();
  return *slot;
}

}  // namespace

std::u16string DecodeLegacy(std::string_view bytes) {
  std::u16string out;
  LazyConverter& converter = CachedConverter(Direction::ToText);
  if (converter.PassesAscii() && IsPlainAscii(bytes)) {
    AppendWidened(bytes, out);
  } else {
    RunIconv(converter.get(), bytes, true, out, detail::kReplacementChar, SkipOneByte);
  }
  return out;
}

std::string EncodeLegacy(std::u16string_view text) {
  LazyConverter& converter = CachedConverter(Direction::FromText);
  std::string out;
  if (converter.PassesAscii()) {
    // Narrowed and checked in one pass; kept when it was plain ASCII throughout.
    out.resize(text.size());
    PlainAsciiCheck check;
    for (std::size_t i = 0; i < text.size(); ++i) {
      check.Add(text[i]);
      out[i] = static_cast<char>(text[i]);
    }
    if (check.Plain()) return out;
    out.clear();
  }
  const std::string_view input(reinterpret_cast<const char*>(text.data()),
                               text.size() * sizeof(char16_t));
  // One '?' per code unit the code page lacks, as Windows writes them.
  RunIconv(converter.get(), input, true, out, '?', SkipOneUnit);
  return out;
}

#endif

detail::LegacyDecoder::LegacyDecoder() : state_(std::make_unique<State>()) {}
detail::LegacyDecoder::~LegacyDecoder() = default;

}  // namespace platform
