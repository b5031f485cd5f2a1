// Chains of closed shapes, one per pitch, centred on each segment on its own. Each shape keeps a
// margin of a tenth of the pitch at both ends of its pitch.
#include <array>
#include <span>

#include "generator/patterns/patterns.h"

namespace generator {
namespace {

// Where a corner lies along the pitch: at the shape's near end, its middle or its far end.
enum class Along { kNear, kMiddle, kFar };

// A corner of an outline: its place along the pitch and across the path in half widths
// (+1 left edge, -1 right edge, 0 on the path).
struct Corner {
  Along along;
  int across;
};

// Closed outlines, first corner repeated at the end: the rectangle starts at its left-hand near
// corner and crosses the path first; the diamond starts at its rear vertex and goes right.
constexpr std::array<Corner, 5> kRectangle{{{Along::kNear, +1},
                                            {Along::kNear, -1},
                                            {Along::kFar, -1},
                                            {Along::kFar, +1},
                                            {Along::kNear, +1}}};
constexpr std::array<Corner, 5> kDiamond{{{Along::kNear, 0},
                                          {Along::kMiddle, -1},
                                          {Along::kFar, 0},
                                          {Along::kMiddle, +1},
                                          {Along::kNear, 0}}};

// A shape kind: an outline of corners, or (with no outline) an ellipse, perhaps with one more
// over each gap.
struct ShapeKind {
  std::span<const Corner> outline;
  bool overlapping = false;
};

// By the pattern table's variant: rectangles, diamonds, ellipses and overlapping ellipses.
constexpr std::array<ShapeKind, 4> kShapeKinds{{
    {kRectangle, false},
    {kDiamond, false},
    {{}, false},
    {{}, true},
}};

// The extent of one shape along its pitch.
struct ShapeSpan {
  double margin;  // from the start of the pitch to the shape
  double length;  // of the shape along the segment

  double Near() const { return margin; }
  double Middle() const { return Store(Extended{length} / 2 + margin); }
  double Far() const { return Store(Extended{margin} + length); }
  double At(Along along) const {
    switch (along) {
      case Along::kNear:
        return Near();
      case Along::kMiddle:
        return Middle();
      case Along::kFar:
        return Far();
    }
    return Near();
  }
};

ShapeSpan SpanOf(double pitch) {
  return {Store(Extended{0.1} * pitch), Store(Extended{0.8} * pitch)};
}

double Across(int halfWidths, double width) {
  if (halfWidths == 0) return 0.0;
  return halfWidths > 0 ? width / 2 : -width / 2;
}

}  // namespace

void DrawShapeSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size) {
  if (size.variant >= kShapeKinds.size()) return;
  const ShapeKind& kind = kShapeKinds[size.variant];
  const SegmentLayout seg = LayOutSegment(path.At(i), path.At(i + 1), size.pitch);
  const double a = seg.angle;
  const double tilt = ToDegrees(a);
  const std::span<const Corner> outline = kind.outline;

  DrawShapeChain(JG, seg, size.pitch, [&](Point base, int64_t j) {
    const ShapeSpan span = SpanOf(size.pitch);
    if (!outline.empty()) {
      Point previous =
          Place(base, span.At(outline[0].along), Across(outline[0].across, size.width), a);
      for (size_t n = 1; n < outline.size(); ++n) {
        const Point corner =
            Place(base, span.At(outline[n].along), Across(outline[n].across, size.width), a);
        WriteLine(JG, previous, corner);
        previous = corner;
      }
      return;
    }
    // An ellipse as a whole arc (equal start and end angles), its second semi-axis half the width.
    const double r = span.length / 2;
    const double flatness = Store(Extended{size.width} / span.length);
    const Point centre = Place(base, span.Middle(), 0.0, a);
    JG.S_Arc(centre.x, centre.y, r, 0.0, 0.0, flatness, tilt);
    // The overlapping chain puts one more ellipse over each gap, at the start of the next pitch.
    if (kind.overlapping && j < seg.repeats) {
      const Point gap = Place(base, size.pitch, 0.0, a);
      JG.S_Arc(gap.x, gap.y, r, 0.0, 0.0, flatness, tilt);
    }
  });
}

}  // namespace generator
