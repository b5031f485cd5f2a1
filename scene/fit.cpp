#include "scene/fit.h"

#include <algorithm>
#include <cmath>

namespace drawing {
namespace {

// Half the distance from lo to hi, and the middle between them: halved first, so that neither
// overflows for any two finite coordinates. Halving is exact but for the tiniest subnormals.
double HalfSpan(double lo, double hi) {
  return hi / 2.0 - lo / 2.0;
}

double Middle(double lo, double hi) {
  return lo / 2.0 + hi / 2.0;
}

}  // namespace

FitArea FittingArea(const Bounds& drawing, double pointLikeHalfSize) {
  if (drawing.empty) return FitArea{{50.0, 50.0}, 50.0, 50.0};
  const FitArea fit{{Middle(drawing.minX, drawing.maxX), Middle(drawing.minY, drawing.maxY)},
                    HalfSpan(drawing.minX, drawing.maxX),
                    HalfSpan(drawing.minY, drawing.maxY)};
  const double half = std::max(fit.halfWidth, fit.halfHeight);
  if (!(half > pointLikeHalfSize) || !std::isfinite(half)) {
    // A single point: a unit area round the first corner.
    return FitArea{{drawing.minX, drawing.minY}, 0.5, 0.5};
  }
  return fit;
}

Frame::Frame(const Bounds& drawing, const PixelBox& box, double margin, double pointLikeHalfSize) {
  const FitArea fit = FittingArea(drawing, pointLikeHalfSize);
  const double usableW = std::max(1.0, box.width - 2.0 * margin);
  const double usableH = std::max(1.0, box.height - 2.0 * margin);
  double scale = 0.0;
  if (fit.halfWidth > 0.0) scale = usableW / 2.0 / fit.halfWidth;
  if (fit.halfHeight > 0.0) {
    const double byHeight = usableH / 2.0 / fit.halfHeight;
    scale = scale > 0.0 ? std::min(scale, byHeight) : byHeight;
  }
  if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
  scale_ = scale;
  centre_ = fit.centre;
  centrePixel_ = {box.x + box.width / 2.0, box.y + box.height / 2.0};
}

Point Frame::Map(Point p) const {
  // Halved first, like the fitted area, so that the far corners of a huge drawing stay finite
  // on the way into the box.
  const double twice = 2.0 * scale_;
  return {centrePixel_.x + (p.x / 2.0 - centre_.x / 2.0) * twice,
          centrePixel_.y - (p.y / 2.0 - centre_.y / 2.0) * twice};
}

}  // namespace drawing
