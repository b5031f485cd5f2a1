// The legacy code page on Windows: the system's ANSI code page, through its own conversions.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/textfile.h"
#include "platform/unicode.h"

namespace platform {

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

detail::LegacyDecoder::LegacyDecoder() : state_(std::make_unique<State>()) {}
detail::LegacyDecoder::~LegacyDecoder() = default;

}  // namespace platform
