// Semicircles on either side of the path and the two waves. Circular arcs are found once per
// segment from three points of its frame and then placed at every repeat; the half-ellipse wave
// is written directly as two half ellipses per pitch. The lead-out is worked out backwards from
// the segment's end, not from the last repeat.
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "generator/patterns/patterns.h"
#include "support/MyFunc.h"

namespace generator {
namespace {

// An arc over a chord along the segment, bulging half the width to one side (+1 left, -1 right);
// the chord is a whole pitch or half of one, and the base point moves by the chord after it.
struct ArcStep {
  double chordOfPitch;
  int side;
};

constexpr std::array<ArcStep, 1> kLeftSemicircle{{{1.0, +1}}};
constexpr std::array<ArcStep, 1> kRightSemicircle{{{1.0, -1}}};
constexpr std::array<ArcStep, 2> kWave{{{0.5, +1}, {0.5, -1}}};

// A wave kind: circular arcs placed in turn, or the half-ellipse wave.
struct WaveKind {
  std::span<const ArcStep> arcs;
  bool halfEllipses = false;
};

// By the pattern table's variant: semicircles on the left, on the right, the wave of semicircles
// and the wave of half ellipses.
constexpr std::array<WaveKind, 4> kWaveKinds{{
    {kLeftSemicircle, false},
    {kRightSemicircle, false},
    {kWave, false},
    {{}, true},
}};

// A circular arc in the segment's frame: centre relative to the base point, angles in degrees
// already turned by the segment's direction.
struct PreparedArc {
  double cx = 0.0, cy = 0.0, r = 0.0, sa = 0.0, ea = 0.0;
  double chord = 0.0;
};

// Turns an angle by aDeg and brings it back below 360 once.
double TurnDegrees(double angle, double aDeg) {
  double turned = Store(Extended{angle} + aDeg);
  if (turned >= 360.0) turned = Store(Extended{turned} - 360);
  return turned;
}

PreparedArc PrepareArc(const ArcStep& step, const PatternSize& size, double aDeg) {
  PreparedArc arc;
  arc.chord = Store(Extended{step.chordOfPitch} * size.pitch);
  const double half = arc.chord / 2;
  const double bulge = step.side * (size.width / 2);
  bool ccw = false;
  // With no width the three points are collinear: no circle, radius 0, and the arc is dropped.
  CircleFrom3PointsDeg(0.0, 0.0, half, bulge, arc.chord, 0.0, arc.cx, arc.cy, arc.r, arc.sa, arc.ea,
                       ccw);
  arc.sa = TurnDegrees(arc.sa, aDeg);
  arc.ea = TurnDegrees(arc.ea, aDeg);
  return arc;
}

void PlaceArc(TJGdata& JG, const PreparedArc& arc, Point base, double a) {
  double ux = 0.0;
  double uy = 0.0;
  RotatePoint(arc.cx, arc.cy, 0.0, 0.0, a, ux, uy);
  JG.S_Arc(Store(Extended{base.x} + ux), Store(Extended{base.y} + uy), arc.r, arc.sa, arc.ea, 1.0,
           0.0);
}

// One pitch of the half-ellipse wave at base: the left half of an ellipse over the first half
// pitch, then the right half of the same ellipse over the second.
void DrawHalfEllipses(TJGdata& JG, Point base, double a, double aDeg, const PatternSize& size) {
  const Extended cosA = std::cos(Extended{a});
  const Extended sinA = std::sin(Extended{a});
  const double r = Store(Extended{0.25} * size.pitch);
  const double flatness = Store(Extended{2.0} * size.width / size.pitch);
  JG.S_Arc(Store(base.x + cosA * 0.25L * size.pitch), Store(base.y + sinA * 0.25L * size.pitch), r,
           0.0, 180.0, flatness, aDeg);
  JG.S_Arc(Store(base.x + cosA * 0.75L * size.pitch), Store(base.y + sinA * 0.75L * size.pitch), r,
           180.0, 0.0, flatness, aDeg);
}

}  // namespace

void DrawWaveSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size) {
  if (size.variant >= kWaveKinds.size()) return;
  const bool halfEllipses = kWaveKinds[size.variant].halfEllipses;
  const std::span<const ArcStep> steps = kWaveKinds[size.variant].arcs;
  const SegmentLayout seg = LayOutSegment(path.At(i), path.At(i + 1), size.pitch);

  DrawPitchedLine(JG, seg, [&] {
    const double a = seg.angle;
    const double aDeg = ToDegrees(a);  // the ellipses' tilt, never reduced
    std::array<PreparedArc, 2> arcs{};
    for (size_t n = 0; n < steps.size(); ++n) arcs[n] = PrepareArc(steps[n], size, aDeg);

    Point base = seg.patternStart;
    for (int64_t j = 1; j <= seg.repeats; ++j) {
      if (halfEllipses) {
        DrawHalfEllipses(JG, base, a, aDeg, size);
        base = MoveAlong(base, a, size.pitch);
        continue;
      }
      for (size_t n = 0; n < steps.size(); ++n) {
        PlaceArc(JG, arcs[n], base, a);
        base = MoveAlong(base, a, arcs[n].chord);
      }
    }
    const Extended back = Extended{a} + std::numbers::pi_v<Extended>;
    return Point{Store(seg.to.x + std::cos(back) * seg.remainder / 2),
                 Store(seg.to.y + std::sin(back) * seg.remainder / 2)};
  });
}

}  // namespace generator
