// The fallbacks of the attribute setters, shared by the commands (S_) and the in-memory setters
// (A_) so that both settle on the same value. Private to the exchange unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"

namespace exchange::detail {

inline constexpr int32_t kMaxWidth = 30000;
inline constexpr int32_t kMaxPackedRgb = 16777215;  // FFFFFF

// -1 stands for the host's current width; anything else outside 0..kMaxWidth becomes 0.
inline int32_t WidthOrZero(int32_t wid, int32_t current) {
  if (wid == -1) wid = current;
  return (wid < 0 || wid > kMaxWidth) ? 0 : wid;
}

inline int32_t PackedRgbOrZero(int32_t col) {
  return (col < 0 || col > kMaxPackedRgb) ? 0 : col;
}

inline int32_t ComponentOrZero(int32_t c) {
  return (c < 0 || c > 255) ? 0 : c;
}

// The "cc" codes are 0..8; the parser reads a "cc" line by the same rule.
inline constexpr int32_t kMaxTextCode = 8;
inline int32_t TextCodeOrZero(int32_t mbs) {
  return (mbs < 0 || mbs > kMaxTextCode) ? 0 : mbs;
}

// The attribute bits 1, 2, 4, 8 and 16 ("z1" to "z5") that an entity can carry: "z4" and "z5"
// exclude each other and "z5" wins; other bits mean nothing.
inline int32_t AttrBits(int32_t att) {
  constexpr int32_t kZ4 = 8, kZ5 = 16;
  return (att & (1 | 2 | 4 | kZ5)) | (((att & kZ4) != 0 && (att & kZ5) == 0) ? kZ4 : 0);
}

// An empty name or "<>" stands for the host's current font.
inline std::u16string_view FontOrCurrent(std::u16string_view fnt, const TJGdata& d) {
  return (fnt.empty() || fnt == u"<>") ? std::u16string_view{d.CurFont} : fnt;
}

// A text kind outside 0..10 falls back to the host's current kind, with the host's free sizes
// and colour when that is the free kind 0.
struct TextKindSetting {
  int32_t mjs;
  double mw, mh, md;
  int32_t col;
};

inline TextKindSetting TextKindOrCurrent(TextKindSetting s, const TJGdata& d) {
  if (s.mjs >= 0 && s.mjs <= 10) return s;
  if (d.CurMjs != 0) return {d.CurMjs, s.mw, s.mh, s.md, s.col};
  return {0, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC};
}

}  // namespace exchange::detail
