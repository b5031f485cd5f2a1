// Entity commands: one line (three for a dimension) per entity, geometry only. The host would
// make nothing sensible of a degenerate entity, so zero lengths, radii, vectors and blank texts
// are dropped here without a word. So is an entity with a number that is not finite (a point
// that overflowed on the way): such a number has no written form, and the "0" that RealToText
// gives it would draw the entity through the origin.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "exchange/JwwGaibu.h"
#include "exchange/degenerate.h"
#include "exchange/single_line.h"
#include "exchange/text_keywords.h"
#include "support/MyFunc.h"

namespace {

namespace detail = exchange::detail;

using exchange::detail::BadEllipse;
using exchange::detail::BadRing;
using exchange::detail::SamePoint;
using exchange::detail::ZeroVector;
using exchange::detail::SingleLine;
using exchange::detail::TextKeyword;

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Keyword (possibly empty) followed by the numbers, each after one blank; without a keyword the
// first number opens the line.
std::u16string NumberLine(std::u16string_view keyword, std::initializer_list<double> values) {
  std::u16string line;
  line.reserve(keyword.size() + 24 * values.size());  // a number is at most 23 characters
  line += keyword;
  for (const double v : values) {
    if (!line.empty()) line += u' ';
    AppendRealText(line, v);
  }
  return line;
}

// keyword x1 y1 x2 y2 "text -- the host reads to the end of the line, so there is no closing
// quote and trailing blanks of the text survive.
std::u16string TextLine(std::u16string_view keyword, double x1, double y1, double x2, double y2,
                        std::u16string_view text) {
  std::u16string line = NumberLine(keyword, {x1, y1, x2, y2});
  line += u" \"";
  line += SingleLine(text);
  return line;
}

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2})) return;
  if (SamePoint(x1, y1, x2, y2)) return;
  SendMem(NumberLine(u"", {x1, y1, x2, y2}));
}

void TJGdata::S_PLineStart() {
  SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
  SendMem(u"#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  if (t_PLineN < 0) t_PLineN = 0;
  ++t_PLineN;
  t_PLine.resize(static_cast<size_t>(t_PLineN));
  t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  const size_t n = std::min(static_cast<size_t>(t_PLineN), t_PLine.size());
  if (n == 1) {
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (size_t i = 0; i < n; ++i) {
    const TJwwPLine& p = t_PLine[i];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLine.clear();
  t_PLineN = 0;
}

void TJGdata::S_Ten(double x, double y) {
  if (!AllFinite({x, y})) return;
  SendMem(NumberLine(u"pt", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (!AllFinite({x, y, bai, ang})) return;
  std::u16string line = NumberLine(u"pt", {x, y, detail::MarkScale(bai), ang});
  line += u' ';
  line += IntToText(detail::MarkCode(cod));
  SendMem(line);
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!AllFinite({x, y, r})) return;
  if (detail::BadRadius(r)) return;
  SendMem(NumberLine(u"ci", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!AllFinite({x, y, r, sa, ea, h, ka})) return;
  if (BadEllipse(r, h)) return;
  SendMem(NumberLine(u"ci", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
  if (!AllFinite({x1, y1, x2, y2})) return;
  if (ZeroVector(x2, y2)) return;
  if (detail::BlankText(m)) return;
  SendMem(TextLine(TextKeyword(no), x1, y1, x2, y2, m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
  if (SamePoint(lx1, ly1, lx2, ly2)) return;
  if (ZeroVector(tx2, ty2)) return;
  // A blank text is replaced by the measured length, which itself overflows between points
  // near opposite ends of the range.
  if (detail::BlankText(m) &&
      !std::isfinite(RoundToTenDecimals(PointDistance(lx1, ly1, lx2, ly2)))) {
    return;
  }
  const std::u16string text = detail::DimensionText(lx1, ly1, lx2, ly2, m);
  SendMem(u"msg");
  SendMem(NumberLine(u"", {lx1, ly1, lx2, ly2}));
  SendMem(TextLine(u"cs", tx1, ty1, tx2, ty2, text));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2})) return;
  if (SamePoint(x1, y1, x2, y2)) return;
  SendMem(NumberLine(u"sl", {x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) return;
  if (SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1)) return;
  SendMem(NumberLine(u"sl", {x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4})) return;
  // A quadrilateral with two corners in one place is a triangle, or nothing at all when the
  // coinciding corners are opposite ones.
  const detail::SolidReduction r = detail::ReduceSolid4(x1, y1, x2, y2, x3, y3, x4, y4);
  if (r.count == 0) return;
  const auto& t = r.triangle;
  if (r.count == 3) return S_Solid3(t[0], t[1], t[2], t[3], t[4], t[5]);
  SendMem(NumberLine(u"sl", {x1, y1, x2, y2, x3, y3, x4, y4}));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da})) return;
  if (BadEllipse(r, h)) return;
  if (!detail::GoodSolidCCode(cod)) return;
  std::u16string line = NumberLine(u"sc", {x, y, r, h, ka, sa, da});
  line += u' ';
  line += IntToText(cod);
  SendMem(line);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da})) return;
  if (BadEllipse(r, h)) return;
  if (!detail::GoodSolidDCode(cod)) return;
  std::u16string line = NumberLine(u"se", {x, y, r, h, ka, sa, da});
  line += u' ';
  line += IntToText(cod);
  SendMem(line);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  if (BadRing(r, h, ri)) return;
  SendMem(NumberLine(u"so", {x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  if (BadRing(r, h, ri)) return;
  SendMem(NumberLine(u"sg", {x, y, r, h, ka, sa, da, ri}));
}
