// Two to five lines parallel to the path. Each side line is its segment moved sideways and cut or
// extended to the neighbouring segments' lines on the same side, so that it runs as one chain
// along the whole path; the path's two ends are cut square.
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "generator/patterns/patterns.h"
#include "support/MyFunc.h"

namespace generator {
namespace {

// One line of the pattern: divisor 0 marks the centre line (the path itself); otherwise the
// line lies at side * W / divisor, left of the path for a positive offset.
struct ParallelLine {
  int side;
  double divisor;
};

constexpr ParallelLine kCentre{0, 0.0};

// Lines in the order written.
constexpr std::array<ParallelLine, 2> kDouble{{{+1, 2.0}, {-1, 2.0}}};
constexpr std::array<ParallelLine, 3> kTriple{{{+1, 2.0}, kCentre, {-1, 2.0}}};
constexpr std::array<ParallelLine, 4> kQuadruple{{{+1, 2.0}, {+1, 6.0}, {-1, 6.0}, {-1, 2.0}}};
constexpr std::array<ParallelLine, 5> kQuintuple{
    {{+1, 2.0}, {+1, 4.0}, kCentre, {-1, 4.0}, {-1, 2.0}}};

// By the pattern table's variant: two, three, four and five lines.
constexpr std::array<std::span<const ParallelLine>, 4> kLineSets{kDouble, kTriple, kQuadruple,
                                                                 kQuintuple};

std::span<const ParallelLine> LinesOf(uint8_t variant) {
  return variant < kLineSets.size() ? kLineSets[variant] : std::span<const ParallelLine>{};
}

// The segment from p to q moved sideways by distance toward side angle a + turn.
struct Moved {
  Point from, to;
};

Moved MoveSideways(Point p, Point q, double a, Extended turn, double distance) {
  const Extended side = Extended{a} + turn;
  const Extended dx = distance * std::cos(side);
  const Extended dy = distance * std::sin(side);
  return {{Store(p.x + dx), Store(p.y + dy)}, {Store(q.x + dx), Store(q.y + dy)}};
}

// Moves end to where the line through line meets the neighbour's line on the same side; wherever
// the two infinite lines meet, also beyond the ends. Parallel lines leave the end square.
void Mitre(const Moved& line, const Moved& neighbour, Point& end) {
  double ix = 0.0;
  double iy = 0.0;
  if (LineIntersection(line.from.x, line.from.y, line.to.x, line.to.y, neighbour.from.x,
                       neighbour.from.y, neighbour.to.x, neighbour.to.y, ix, iy) > 0) {
    end = {ix, iy};
  }
}

double AngleOf(Point p, Point q) {
  return VectorAngle(q.x - p.x, q.y - p.y);
}

}  // namespace

void DrawParallelSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size) {
  const Point p = path.At(i);
  const Point q = path.At(i + 1);
  const double a = AngleOf(p, q);
  // The following point bends the end even when the walk stops before its segment.
  const bool hasPrevious = i > 1;
  const bool hasNext = path.Present(i + 2);

  for (const ParallelLine& line : LinesOf(size.variant)) {
    if (line.side == 0) {
      WriteLine(JG, p, q);
      continue;
    }
    const double offset = Store(line.side * (Extended{size.width} / line.divisor));
    const Extended turn = (offset < 0.0 ? -1 : 1) * std::numbers::pi_v<Extended> / 2;
    const double distance = std::fabs(offset);

    const Moved own = MoveSideways(p, q, a, turn, distance);
    Point start = own.from;
    Point end = own.to;
    if (hasPrevious) {
      const Point before = path.At(i - 1);
      Mitre(own, MoveSideways(before, p, AngleOf(before, p), turn, distance), start);
    }
    if (hasNext) {
      const Point after = path.At(i + 2);
      Mitre({start, end}, MoveSideways(q, after, AngleOf(q, after), turn, distance), end);
    }
    WriteLine(JG, start, end);
  }
}

}  // namespace generator
