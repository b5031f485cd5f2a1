// The legacy code page elsewhere: CP932 or SPECLINE_CODEPAGE, through iconv.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codepage.h"
#include "platform/textfile.h"
#include "platform/unicode.h"

namespace platform {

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

detail::LegacyDecoder::LegacyDecoder() : state_(std::make_unique<State>()) {}
detail::LegacyDecoder::~LegacyDecoder() = default;

}  // namespace platform
