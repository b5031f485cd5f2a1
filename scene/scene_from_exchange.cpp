#include "scene/scene_from_exchange.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "exchange/JwwGaibu.h"
#include "support/utf.h"

namespace drawing {
namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// A text kind of size 0 (or a garbled one) still has to show up somewhere.
constexpr double kFallbackTextHeight = 2.5;

class ItemMaker {
 public:
  ItemMaker(Scene& scene, const DrawingLook& look) : scene_(scene), look_(look) {}

  void Add(std::string kind, std::vector<Shape> shapes, bool onTop = false) {
    scene_.items.push_back(
        Item{std::move(kind), look_.tone, look_.series, onTop, std::move(shapes)});
  }

 private:
  Scene& scene_;
  const DrawingLook& look_;
};

PolyShape Segment(double x1, double y1, double x2, double y2) {
  return PolyShape{{{{x1, y1}, {x2, y2}}}, false, false};
}

// Rough length of a text line on paper: full-width characters about as wide as they are high,
// half-width ones a little over half that. Only used to fit the picture.
double EstimateAdvance(std::u16string_view text, double height) {
  double units = 0.0;
  for (const char16_t c : text) {
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair: counted with the first
    const bool halfWidth = c < 0x0100 || (c >= 0xFF61 && c <= 0xFF9F);
    units += halfWidth ? 0.6 : 1.0;
  }
  return units * height;
}

TextShape MakeText(const TJwwEntText& text) {
  TextShape shape;
  shape.base = {text.x1, text.y1};
  // A zero direction is dropped by the host's own commands; drawn here, it reads left to right.
  shape.angleDeg =
      (text.x2 == 0.0 && text.y2 == 0.0) ? 0.0 : std::atan2(text.y2, text.x2) * kRadToDeg;
  shape.height = (std::isfinite(text.mh) && text.mh > 0.0) ? text.mh : kFallbackTextHeight;
  shape.advance = EstimateAdvance(text.st, shape.height);
  shape.text = unicode::Utf8Encoded(text.st);
  return shape;
}

// Points along an elliptical arc of the solids, sweep in degrees (counter-clockwise for a
// positive sweep), end points included.
std::vector<Point> ArcPoints(double cx, double cy, double r, double h, double kaDeg,
                             double startDeg, double sweepDeg) {
  const ArcShape arc{{cx, cy}, r, h, kaDeg, startDeg, startDeg};
  const int steps = std::max(8, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 5.0)));
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    points.push_back(EllipsePoint(arc, startDeg + sweepDeg * i / steps));
  }
  return points;
}

// The solids' angle pair is a start angle and the angle swept from it; a sweep of a whole turn
// or more (or none) fills the whole ellipse.
bool WholeTurn(double sweepDeg) {
  return !std::isfinite(sweepDeg) || std::fabs(sweepDeg) >= 360.0 || sweepDeg == 0.0;
}

PolyShape CircularSolid(double cx, double cy, double r, double h, double ka, double sa, double da) {
  PolyShape poly;
  poly.closed = true;
  poly.filled = true;
  if (WholeTurn(da)) {
    auto ring = ArcPoints(cx, cy, r, h, ka, 0.0, 360.0);
    ring.pop_back();
    poly.rings.push_back(std::move(ring));
  } else {
    auto ring = ArcPoints(cx, cy, r, h, ka, sa, da);
    ring.insert(ring.begin(), Point{cx, cy});
    poly.rings.push_back(std::move(ring));
  }
  return poly;
}

PolyShape RingSolid(double cx, double cy, double r, double h, double ka, double sa, double da,
                    double ri) {
  PolyShape poly;
  poly.closed = true;
  poly.filled = true;
  // The inner edge keeps the outer edge's flatness: ri * h across.
  if (WholeTurn(da)) {
    auto outer = ArcPoints(cx, cy, r, h, ka, 0.0, 360.0);
    auto inner = ArcPoints(cx, cy, ri, h, ka, 0.0, 360.0);
    outer.pop_back();
    inner.pop_back();
    poly.rings.push_back(std::move(outer));
    poly.rings.push_back(std::move(inner));
  } else {
    auto ring = ArcPoints(cx, cy, r, h, ka, sa, da);
    const auto inner = ArcPoints(cx, cy, ri, h, ka, sa, da);
    ring.insert(ring.end(), inner.rbegin(), inner.rend());
    poly.rings.push_back(std::move(ring));
  }
  return poly;
}

PolyShape FilledPolygon(std::vector<Point> points) {
  PolyShape poly;
  poly.closed = points.size() > 2;
  poly.filled = true;
  poly.rings.push_back(std::move(points));
  return poly;
}

}  // namespace

void AddExchangeDrawing(Scene& scene, const TJGdata& data, const DrawingLook& look) {
  ItemMaker add(scene, look);

  for (int32_t i = 0; i < data.EntLineN; ++i) {
    const auto& e = data.EntLine[i];
    add.Add("line", {Segment(e.x1, e.y1, e.x2, e.y2)});
  }
  for (int32_t i = 0; i < data.EntCircN; ++i) {
    const auto& e = data.EntCirc[i];
    add.Add("circle", {CircleShape{{e.cx, e.cy}, e.cr}});
  }
  for (int32_t i = 0; i < data.EntArcN; ++i) {
    const auto& e = data.EntArc[i];
    add.Add("arc", {ArcShape{{e.cx, e.cy}, e.cr, e.he, e.ka, e.sa, e.ea}});
  }
  for (int32_t i = 0; i < data.EntTextN; ++i) {
    add.Add("text", {MakeText(data.EntText[i])});
  }
  for (int32_t i = 0; i < data.EntPntN; ++i) {
    const auto& e = data.EntPnt[i];
    add.Add("point", {MarkerShape{{e.px, e.py}, MarkerKind::Point, 0.0, {}}});
  }
  for (int32_t i = 0; i < data.EntMarkN; ++i) {
    const auto& e = data.EntMark[i];
    add.Add("mark", {MarkerShape{{e.px, e.py}, MarkerKind::Mark, e.ang, {}}});
  }
  for (int32_t i = 0; i < data.EntDimN; ++i) {
    const auto& e = data.EntDim[i];
    add.Add("dim", {Segment(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2), MakeText(e.txt)});
  }
  for (int32_t i = 0; i < data.EntBlkN; ++i) {
    const auto& e = data.EntBlk[i];
    add.Add("block",
            {MarkerShape{{e.px, e.py}, MarkerKind::Block, 0.0, unicode::Utf8Encoded(e.nam)}});
  }
  for (int32_t i = 0; i < data.EntSld2N; ++i) {
    const auto& e = data.EntSld2[i];
    add.Add("solid", {FilledPolygon({{e.x1, e.y1}, {e.x2, e.y2}})});
  }
  for (int32_t i = 0; i < data.EntSld3N; ++i) {
    const auto& e = data.EntSld3[i];
    add.Add("solid", {FilledPolygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}})});
  }
  for (int32_t i = 0; i < data.EntSld4N; ++i) {
    const auto& e = data.EntSld4[i];
    add.Add("solid", {FilledPolygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}})});
  }
  for (int32_t i = 0; i < data.EntSldCN; ++i) {
    const auto& e = data.EntSldC[i];
    add.Add("solid", {CircularSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da)});
  }
  for (int32_t i = 0; i < data.EntSldEN; ++i) {
    const auto& e = data.EntSldE[i];
    add.Add("solid", {CircularSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da)});
  }
  for (int32_t i = 0; i < data.EntSldON; ++i) {
    const auto& e = data.EntSldO[i];
    add.Add("solid", {RingSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri)});
  }
  for (int32_t i = 0; i < data.EntSldGN; ++i) {
    const auto& e = data.EntSldG[i];
    add.Add("solid", {RingSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri)});
  }

  if (look.pickedPoints) {
    const auto slots = static_cast<int32_t>(data.IPoints.size());
    for (int32_t k = 1; k < slots; ++k) {
      const TJwwIndPoint& p = data.IPoints[static_cast<size_t>(k)];
      if (!p.flg) continue;
      add.Add("ipoint", {MarkerShape{{p.x, p.y}, MarkerKind::PickedPoint, 0.0, std::to_string(k)}},
              /*onTop=*/true);
    }
  }
}

}  // namespace drawing
