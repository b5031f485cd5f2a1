// The tests that tell a degenerate entity, shared by the entity commands (which drop it without
// a line) and the in-memory adders (which store nothing), so both agree to the last bit.
// Private to the exchange unit.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "MyFunc.h"

namespace degenerate {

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

}  // namespace degenerate
