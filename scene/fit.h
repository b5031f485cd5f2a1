// Fitting a drawing into a box of pixels, keeping its aspect ratio, centred, with a margin, and
// y turned down. specline-host's pictures and the dialog's preview both fit their drawings so.
#pragma once

#include "scene/scene.h"

namespace drawing {

struct PixelBox {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};

// Half sizes up to this count as one point in a drawing in millimetres: a nanometre.
inline constexpr double kPointLikeHalfSize = 0.5e-9;

// The extent actually used for fitting, as its centre and half sizes: halves of any two finite
// coordinates stay finite where their full distance may not (-1e308 to 1e308). An empty drawing
// gets a 100 x 100 area, a point-like one (no half size above pointLikeHalfSize) a unit area
// round its first corner, so the scale stays finite.
struct FitArea {
  Point centre;
  double halfWidth = 0.5;
  double halfHeight = 0.5;
};
FitArea FittingArea(const Bounds& drawing, double pointLikeHalfSize = kPointLikeHalfSize);

// Maps drawing coordinates into a pixel box, keeping the aspect ratio, centred, with a margin.
class Frame {
 public:
  Frame(const Bounds& drawing, const PixelBox& box, double margin,
        double pointLikeHalfSize = kPointLikeHalfSize);

  Point Map(Point p) const;
  double Scale() const { return scale_; }

 private:
  double scale_ = 1.0;
  Point centre_;       // of the fitted area, in drawing coordinates
  Point centrePixel_;  // where it lands: the middle of the box
};

}  // namespace drawing
