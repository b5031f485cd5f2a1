// Test helpers: a generator run on a picked path, and the command lines it wrote read back as
// numbers (independently of the program's own number routines).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "generator/SpecialLine.h"
#include "generator/segment_limit.h"

namespace generator_test {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

// One written command: a line "x1 y1 x2 y2" or an arc "ci x y r sa ea h ka".
struct Piece {
  bool arc = false;
  std::vector<double> v;

  Pt From() const;  // line start, or the arc's point at its start angle
  Pt To() const;    // line end, or the arc's point at its end angle
  // Points along the piece: both ends of a line; for an arc, n + 1 points from start to end
  // angle, counter-clockwise (the whole ellipse when the two angles are equal).
  std::vector<Pt> Samples(int n = 64) const;
};

Piece Line(double x1, double y1, double x2, double y2);
Piece Arc(double x, double y, double r, double sa, double ea, double h, double ka);

// Every line of the output buffer; a line that is neither form fails the test.
std::vector<Piece> ReadPieces(const TJGdata& JG);
std::vector<Piece> ParsePieces(const std::vector<std::string>& lines);
std::vector<std::string> OutputLines(const TJGdata& JG);

// Checks actual against expected piece by piece, every number within tol.
void ExpectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected,
                  double tol = 1e-9);

// One run of the generator with preset 1 on the given points (picked points 1, 2, ...).
struct Run {
  int32_t ltyp = -1;
  double pitch = 10.0;
  double width = 10.0;
  int32_t limit = kMaxSegments;  // the whole polyline
};

TPresets PresetsFor(int32_t ltyp, double pitch, double width);
void SetPath(TJGdata& JG, const std::vector<Pt>& points);
std::vector<Piece> Draw(const std::vector<Pt>& points, const Run& run);
std::vector<std::string> DrawLines(const std::vector<Pt>& points, const Run& run);

// The tests number the patterns from 0 for the plain path (their names and random seeds use this
// number): pattern c is the one with ltyp c - 1.
constexpr int32_t Case(int32_t c) {
  return c - 1;
}

}  // namespace generator_test
