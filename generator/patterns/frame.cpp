#include "generator/patterns/frame.h"

#include <cmath>
#include <numbers>

#include "support/MyFunc.h"

namespace generator {

bool PickedPath::Present(int32_t k) const {
  return k >= 0 && static_cast<size_t>(k) < points_.size() && points_[static_cast<size_t>(k)].flg;
}

Point PickedPath::At(int32_t k) const {
  if (k < 0 || static_cast<size_t>(k) >= points_.size()) return {};
  const TJwwIndPoint& p = points_[static_cast<size_t>(k)];
  return {p.x, p.y};
}

bool SegmentLayout::TooShort() const {
  return !dense && std::fabs(pitchCount) <= GeomEps;
}

bool SegmentLayout::TooDense() const {
  return dense;
}

SegmentLayout LayOutSegment(Point from, Point to, double pitch) {
  SegmentLayout seg;
  seg.from = from;
  seg.to = to;
  seg.angle = VectorAngle(to.x - from.x, to.y - from.y);
  seg.length = PointDistance(from.x, from.y, to.x, to.y);
  // A pitch of 0 has no whole count; such a segment is laid out as a short one.
  const Extended count = pitch == 0.0 ? 0 : std::trunc(Extended{seg.length} / pitch);
  if (std::fabs(count) > kMaxRepeatsPerSegment) {
    // Nothing else of the layout is used; the count may not even fit a double.
    seg.dense = true;
    return seg;
  }
  seg.pitchCount = Store(count);
  seg.remainder = Store(Extended{seg.length} - Extended{seg.pitchCount} * pitch);
  const Extended a = seg.angle;
  seg.patternStart = {Store(from.x + std::cos(a) * seg.remainder / 2),
                      Store(from.y + std::sin(a) * seg.remainder / 2)};
  seg.repeats = seg.pitchCount > 0.0 ? static_cast<int64_t>(seg.pitchCount) : 0;
  return seg;
}

Point Place(Point base, double u, double v, double a) {
  double rx = 0.0;
  double ry = 0.0;
  RotatePoint(u, v, 0.0, 0.0, a, rx, ry);
  return {Store(Extended{base.x} + rx), Store(Extended{base.y} + ry)};
}

Point MoveAlong(Point base, double a, Extended d) {
  const Extended angle = a;
  return {Store(std::cos(angle) * d + base.x), Store(std::sin(angle) * d + base.y)};
}

double ToDegrees(double a) {
  return Store(Extended{a} * 180 / std::numbers::pi_v<Extended>);
}

// S_Line drops a line of zero length, so lead lines of length 0 need no test here.
void WriteLine(TJGdata& JG, Point from, Point to) {
  JG.S_Line(from.x, from.y, to.x, to.y);
}

}  // namespace generator
