// What every pattern of the special-line generator shares: the picked path, the preset's size,
// the pitched layout of one segment and the segment's own frame.
//
// Intermediate arithmetic runs in long double and is rounded to double (Store) wherever a value
// is kept: a point, a per-segment quantity, an argument of a command.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "generator/pattern_table.h"

namespace generator {

using Extended = long double;

inline double Store(Extended v) {
  return static_cast<double>(v);
}

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The pattern, pitch and width that one call draws with.
struct PatternSize {
  PatternFamily family = PatternFamily::Plain;
  uint8_t variant = 0;  // which of the family's shapes (the pattern table's variant)
  double pitch = 10.0;
  double width = 10.0;
};

// Read access to the picked points; a slot past the end of the array counts as absent.
class PickedPath {
 public:
  explicit PickedPath(const std::vector<TJwwIndPoint>& points) : points_(points) {}
  bool Present(int32_t k) const;
  Point At(int32_t k) const;

 private:
  const std::vector<TJwwIndPoint>& points_;
};

// One segment with its pitched layout: a whole number of pitches centred on the segment, the
// length left over split into two equal straight pieces at its ends.
struct SegmentLayout {
  Point from, to;
  double angle = 0.0;  // direction of travel, radians in [0, 2pi)
  double length = 0.0;
  double pitchCount = 0.0;  // whole pitches in the segment, truncated toward zero
  double remainder = 0.0;   // length - pitchCount * pitch
  Point patternStart;       // where the first pitch begins
  int64_t repeats = 0;      // pitchCount as a count; 0 when it is not positive
  bool dense = false;       // more repeats than kMaxRepeatsPerSegment, either way

  // Shorter than one pitch: no repeat fits.
  bool TooShort() const;
  // More repeats than any drawing can use: a pitch typed far too small (the dialog takes
  // "1e-300") would otherwise write commands until memory runs out.
  bool TooDense() const;
};

// The most repeats drawn on one segment (of either sign of the pitch); a segment that holds more
// is drawn as a plain line. A kilometre of real-size drawing at a 10 mm pitch still fits.
inline constexpr double kMaxRepeatsPerSegment = 100000.0;
// The most repeats drawn by one walk over the whole path; a walk that asks for more is drawn as
// the plain path (a reply of about a million lines at the most).
inline constexpr double kMaxRepeatsPerWalk = 200000.0;

SegmentLayout LayOutSegment(Point from, Point to, double pitch);

// A vector (u along the segment, v to its left) placed at base in the frame of angle a.
Point Place(Point base, double u, double v, double a);
// base moved by d in the direction a.
Point MoveAlong(Point base, double a, Extended d);
// Radians to degrees, as the arc commands take them.
double ToDegrees(double a);

void WriteLine(TJGdata& JG, Point from, Point to);

// A pitched line pattern on one segment. A segment shorter than one pitch, or too dense to draw,
// is written as one plain line. Otherwise: the lead-in to the pattern start, the repeats, then the
// lead-out from the point that drawRepeats returns to the segment's end.
template <class DrawRepeats>
void DrawPitchedLine(TJGdata& JG, const SegmentLayout& seg, DrawRepeats&& drawRepeats) {
  if (seg.TooShort() || seg.TooDense()) {
    WriteLine(JG, seg.from, seg.to);
    return;
  }
  WriteLine(JG, seg.from, seg.patternStart);
  const Point leadOutStart = drawRepeats();
  WriteLine(JG, leadOutStart, seg.to);
}

// A shape chain on one segment: one shape per pitch, base at the start of its pitch (repeat j of
// 1..repeats); no line on the path itself, and nothing on a segment shorter than one pitch. A
// segment too dense to draw is written as a plain line, so that the user sees the path taken.
template <class DrawShape>
void DrawShapeChain(TJGdata& JG, const SegmentLayout& seg, double pitch, DrawShape&& drawShape) {
  if (seg.TooShort()) return;
  if (seg.TooDense()) {
    WriteLine(JG, seg.from, seg.to);
    return;
  }
  Point base = seg.patternStart;
  for (int64_t j = 1; j <= seg.repeats; ++j) {
    drawShape(base, j);
    base = MoveAlong(base, seg.angle, pitch);
  }
}

}  // namespace generator
