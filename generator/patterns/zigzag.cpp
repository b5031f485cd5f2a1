// Zigzags. Each stroke is a vector of the segment's frame drawn from the pen, which then moves to
// the stroke's end; the lead-out starts where the last stroke ended.
#include <array>
#include <optional>

#include "generator/patterns/patterns.h"

namespace generator {
namespace {

// A stroke as multiples of the pitch (along the segment) and the width (to the left).
struct Stroke {
  double alongPitch;
  double acrossWidth;
};

struct ZigzagStrokes {
  Stroke first;                   // first stroke of the first repeat
  Stroke laterFirst;              // first stroke of every later repeat
  Stroke second;                  // second stroke of every repeat
  std::optional<Stroke> closing;  // back onto the path after the last repeat
};

// By the pattern table's variant: teeth on the left; teeth on the right; a swing across the
// full width, starting and ending a quarter pitch off the turning points so that it leaves the
// path and comes back to it exactly at the ends of the pitched part.
const ZigzagStrokes* StrokesOf(uint8_t variant) {
  static const std::array<ZigzagStrokes, 3> kStrokes{{
      {{0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, std::nullopt},
      {{0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, std::nullopt},
      {{0.25, 0.5}, {0.5, 1.0}, {0.5, -1.0}, Stroke{0.25, 0.5}},
  }};
  return variant < kStrokes.size() ? &kStrokes[variant] : nullptr;
}

}  // namespace

void DrawZigzagSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size) {
  const ZigzagStrokes* strokes = StrokesOf(size.variant);
  if (strokes == nullptr) return;
  const SegmentLayout seg = LayOutSegment(path.At(i), path.At(i + 1), size.pitch);

  DrawPitchedLine(JG, seg, [&] {
    Point pen = seg.patternStart;
    auto draw = [&](const Stroke& s) {
      const Point next = Place(pen, Store(Extended{s.alongPitch} * size.pitch),
                               Store(Extended{s.acrossWidth} * size.width), seg.angle);
      WriteLine(JG, pen, next);
      pen = next;
    };
    for (int64_t j = 1; j <= seg.repeats; ++j) {
      draw(j == 1 ? strokes->first : strokes->laterFirst);
      draw(strokes->second);
    }
    if (strokes->closing) draw(*strokes->closing);
    return pen;
  });
}

}  // namespace generator
