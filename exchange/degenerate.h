// The tests that tell a degenerate entity, shared by the entity commands (which drop it without
// a line) and the in-memory adders (which store nothing), so both agree to the last bit.
// Private to the exchange unit.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/MyFunc.h"

namespace exchange::detail {

// Both coordinate differences below the tolerance: one point for the host.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x2 - x1) < GeomEps && std::fabs(y2 - y1) < GeomEps;
}

// A text direction of at most the tolerance in both components.
inline bool ZeroVector(double x, double y) {
  return std::fabs(x) <= GeomEps && std::fabs(y) <= GeomEps;
}

// Nothing visible: only blanks, ideographic spaces and control characters.
inline bool BlankText(std::u16string_view text) {
  return StripBlanks(text).empty();
}

inline bool BadRadius(double r) {
  return r <= GeomEps;
}

// An ellipse (or circular solid) needs a radius and a flatness.
inline bool BadEllipse(double r, double h) {
  return r <= GeomEps || std::fabs(h) <= GeomEps;
}

// A ring needs a positive inner radius clearly inside the outer one.
inline bool BadRing(double r, double h, double ri) {
  return r <= GeomEps || ri <= GeomEps || r - GeomEps <= ri || std::fabs(h) <= GeomEps;
}

// What is left of a four-cornered solid with two corners in one place: a triangle, nothing at all
// when the coinciding corners are opposite ones, or the solid itself when no two coincide. The
// entity commands and the adders both reduce by these rules (the parser keeps its own, for what
// the host writes).
struct SolidReduction {
  int count = 4;                     // corners left: 0, 3 or 4
  std::array<double, 6> triangle{};  // x1 y1 x2 y2 x3 y3 when count is 3
};

inline SolidReduction ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4) {
  if (SamePoint(x1, y1, x2, y2)) return {3, {x1, y1, x3, y3, x4, y4}};
  if (SamePoint(x1, y1, x3, y3)) return {0, {}};
  if (SamePoint(x1, y1, x4, y4)) return {3, {x1, y1, x2, y2, x3, y3}};
  if (SamePoint(x2, y2, x3, y3)) return {3, {x1, y1, x2, y2, x4, y4}};
  if (SamePoint(x2, y2, x4, y4)) return {0, {}};
  if (SamePoint(x3, y3, x4, y4)) return {3, {x1, y1, x2, y2, x3, y3}};
  return {4, {}};
}

inline bool GoodSolidCCode(int32_t cod) {
  return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}
inline bool GoodSolidDCode(int32_t cod) {
  return cod == 0 || cod == 100;
}

// A blank dimension text is replaced by the measured length, rounded to ten decimals so that
// 1.41421356237... reads 1.4142135624.
inline std::u16string DimensionText(double lx1, double ly1, double lx2, double ly2,
                                    std::u16string_view m) {
  if (!BlankText(m)) return std::u16string{m};
  return RealToText(RoundToTenDecimals(PointDistance(lx1, ly1, lx2, ly2)));
}

// Mark codes outside -7..11 become -3; a zero scale becomes 1.
inline int32_t MarkCode(int32_t cod) {
  return (cod < -7 || cod > 11) ? -3 : cod;
}
inline double MarkScale(double bai) {
  return std::fabs(bai) <= GeomEps ? 1.0 : bai;
}

}  // namespace exchange::detail
