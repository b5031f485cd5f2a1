// Test helpers: a generator run on a picked path, and the command lines it wrote read back as
// numbers (independently of the program's own number routines).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "generator/SpecialLine.h"
#include "generator/pattern_table.h"
#include "generator/segment_limit.h"

namespace generator_test {

// The patterns the tests draw, named by their rows in the pattern table. A name finds its row by
// family and variant, so it keeps meaning the same drawing wherever the row stands, and the number
// a test hands the generator is the one the table gives that row.
constexpr int32_t LtypOf(PatternFamily family, uint8_t variant) {
  for (const PatternRow& row : kPatternTable) {
    if (row.family == family && row.variant == variant) return row.ltyp;
  }
  throw std::logic_error("no such row in the pattern table");  // a compile error where constant
}

inline constexpr int32_t kPlainPath = LtypOf(PatternFamily::Plain, 0);
inline constexpr int32_t kTwoLines = LtypOf(PatternFamily::Parallel, 0);
inline constexpr int32_t kThreeLines = LtypOf(PatternFamily::Parallel, 1);
inline constexpr int32_t kFourLines = LtypOf(PatternFamily::Parallel, 2);
inline constexpr int32_t kFiveLines = LtypOf(PatternFamily::Parallel, 3);
inline constexpr int32_t kZigzagLeft = LtypOf(PatternFamily::Zigzag, 0);   // teeth on the left
inline constexpr int32_t kZigzagRight = LtypOf(PatternFamily::Zigzag, 1);  // teeth on the right
inline constexpr int32_t kZigzagFull = LtypOf(PatternFamily::Zigzag, 2);   // across the width
inline constexpr int32_t kSemicirclesLeft = LtypOf(PatternFamily::Wave, 0);
inline constexpr int32_t kSemicirclesRight = LtypOf(PatternFamily::Wave, 1);
inline constexpr int32_t kWave = LtypOf(PatternFamily::Wave, 2);         // of semicircles
inline constexpr int32_t kEllipseWave = LtypOf(PatternFamily::Wave, 3);  // of half ellipses
inline constexpr int32_t kRectangles = LtypOf(PatternFamily::Shape, 0);
inline constexpr int32_t kDiamonds = LtypOf(PatternFamily::Shape, 1);
inline constexpr int32_t kEllipses = LtypOf(PatternFamily::Shape, 2);
inline constexpr int32_t kOverlappingEllipses = LtypOf(PatternFamily::Shape, 3);

// The table's row of ltyp; std::out_of_range for a number the table does not hold.
const PatternRow& RowOf(int32_t ltyp);
// Its place in the table, 0 for the plain path: the random tests build their seeds from it.
int32_t RowIndex(int32_t ltyp);
// The name above without its k ("ZigzagLeft"), for test names and messages.
std::string PatternName(int32_t ltyp);
// Every pattern of the table, the pitched ones, those of one family: in the table's order.
std::vector<int32_t> AllPatterns();
std::vector<int32_t> PitchedPatterns();
std::vector<int32_t> PatternsOf(PatternFamily family);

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
  int32_t ltyp = kPlainPath;
  double pitch = 10.0;
  double width = 10.0;
  int32_t limit = kMaxSegments;  // the whole polyline
};

TPresets PresetsFor(int32_t ltyp, double pitch, double width);
void SetPath(TJGdata& JG, const std::vector<Pt>& points);
std::vector<Piece> Draw(const std::vector<Pt>& points, const Run& run);
std::vector<std::string> DrawLines(const std::vector<Pt>& points, const Run& run);

}  // namespace generator_test
