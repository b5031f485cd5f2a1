/*
 * Works out how far a scene reaches. Each shape kind adds the points that bound it to a Bounds,
 * which skips non-finite points and grows from its first drawable point. Extent visits every shape
 * of every item with std::visit and sends each to the matching IncludeShape overload. Arcs are
 * sampled through EllipsePoint over the sweep that ArcSweepDeg returns.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace drawing {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kLargest = std::numeric_limits<double>::max();

// Coordinates that cannot be drawn do not widen the picture.
bool Drawable(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

void IncludeShape(Bounds& bounds, const PolyShape& poly) {
  for (const auto& ring : poly.rings) {
    for (const Point p : ring) bounds.Include(p);
  }
}

void IncludeShape(Bounds& bounds, const CircleShape& circle) {
  // A circle that reaches past the largest double is fitted up to it, not left out.
  const auto edge = [](double v) { return std::clamp(v, -kLargest, kLargest); };
  // fabs lets a negative radius still widen the box on both sides of the centre.
  const double r = std::fabs(circle.r);
  bounds.Include({edge(circle.centre.x - r), edge(circle.centre.y - r)});
  bounds.Include({edge(circle.centre.x + r), edge(circle.centre.y + r)});
}

void IncludeShape(Bounds& bounds, const ArcShape& arc) {
  // Sampling is plenty for fitting a picture; the end points are included exactly.
  const double sweep = ArcSweepDeg(arc.startDeg, arc.endDeg);
  constexpr int kSteps = 72;
  // 72 steps over a whole ellipse put a sample every 5 degrees, so a bulge between two samples can
  // be slightly cut off.
  for (int i = 0; i <= kSteps; ++i) {
    bounds.Include(EllipsePoint(arc, arc.startDeg + sweep * i / kSteps));
  }
}

void IncludeShape(Bounds& bounds, const TextShape& text) {
  // The four corners of the rotated text box. At 90 degrees, along is (0,1) and up is (-1,0), so
  // the box reaches to the left of the base point.
  const double a = text.angleDeg * kDegToRad;
  const Point along{std::cos(a), std::sin(a)};
  const Point up{-along.y, along.x};
  const Point b = text.base;
  bounds.Include(b);
  bounds.Include({b.x + along.x * text.advance, b.y + along.y * text.advance});
  bounds.Include({b.x + up.x * text.height, b.y + up.y * text.height});
  bounds.Include({b.x + along.x * text.advance + up.x * text.height,
                  b.y + along.y * text.advance + up.y * text.height});
}

void IncludeShape(Bounds& bounds, const MarkerShape& marker) {
  bounds.Include(marker.at);
}

}  // namespace

void Bounds::Include(Point p) {
  if (!Drawable(p)) return;
  // The first drawable point sets min and max alike, so the zero defaults never pull the box
  // toward the origin.
  if (empty) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

void Bounds::IncludeAll(const Bounds& other) {
  if (other.empty) return;
  Include({other.minX, other.minY});
  Include({other.maxX, other.maxY});
}

Point EllipsePoint(const ArcShape& arc, double tDeg) {
  const double t = tDeg * kDegToRad;
  const double k = arc.tiltDeg * kDegToRad;
  const double u = arc.r * std::cos(t);
  const double v = arc.r * arc.h * std::sin(t);
  return {arc.centre.x + u * std::cos(k) - v * std::sin(k),
          arc.centre.y + u * std::sin(k) + v * std::cos(k)};
}

double ArcSweepDeg(double startDeg, double endDeg) {
  // fmod keeps the sign of its first argument: start 350 and end 10 give -340, plus 360 makes 20.
  double sweep = std::fmod(endDeg - startDeg, 360.0);
  // An infinite or NaN angle makes fmod return NaN, and that draws the whole ellipse.
  if (!std::isfinite(sweep)) return 360.0;
  if (sweep < 0.0) sweep += 360.0;
  // Equal angles, or angles a whole number of turns apart, draw the whole ellipse.
  if (sweep < 1e-9 || sweep > 360.0 - 1e-9) return 360.0;
  return sweep;
}

Bounds Scene::Extent() const {
  Bounds bounds;
  for (const Item& item : items) {
    for (const Shape& shape : item.shapes) {
      std::visit([&bounds](const auto& s) { IncludeShape(bounds, s); }, shape);
    }
  }
  return bounds;
}

}  // namespace drawing
