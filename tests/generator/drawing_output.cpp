/*
 * Runs the special-line generator on a picked path and reads the command lines it writes back as
 * numbers for the tests to compare. Draw and DrawLines each build a fresh TJGdata, set the picked
 * points, and draw with preset 1 from PresetsFor. The output is then either narrowed to plain
 * strings (OutputLines) or parsed into Pieces (ParsePieces) that ExpectPieces checks. Piece finds
 * arc end points and samples through ArcPoint, and the pattern lists walk kPatternTable in its
 * order.
 */
#include "tests/generator/drawing_output.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

namespace generator_test {
namespace {

// Every unit from 0x80 up becomes '?', which no number accepts, so a line holding one is reported
// by ParseNumber rather than passing quietly.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// The whole token must be read. Trailing text fails the test but still returns what from_chars
// took, and a token with no number returns 0.
double ParseNumber(const std::string& token) {
  double value = 0.0;
  const char* end = token.data() + token.size();
  // The program writes "1E-7"; from_chars takes both exponent letters.
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  EXPECT_TRUE(ec == std::errc{} && ptr == end) << "not a number: '" << token << "'";
  return value;
}

// v holds x y r sa ea h ka: a point on an ellipse with semi-axes r and r*h, turned by ka degrees
// about (x, y). With r = 2, h = 0.5, ka = 90 and degrees 0: u = 2, w = 0, giving (x, y + 2).
Pt ArcPoint(const std::vector<double>& v, double degrees) {
  const double t = degrees * std::numbers::pi / 180.0;
  const double k = v[6] * std::numbers::pi / 180.0;
  const double u = v[2] * std::cos(t);
  const double w = v[2] * v[5] * std::sin(t);
  return {v[0] + u * std::cos(k) - w * std::sin(k), v[1] + u * std::sin(k) + w * std::cos(k)};
}

}  // namespace

Pt Piece::From() const {
  return arc ? ArcPoint(v, v[3]) : Pt{v[0], v[1]};
}
Pt Piece::To() const {
  return arc ? ArcPoint(v, v[4]) : Pt{v[2], v[3]};
}

std::vector<Pt> Piece::Samples(int n) const {
  if (!arc) return {From(), To()};
  // An arc from 350 to 10 degrees has v[4] - v[3] = -340, which becomes a sweep of 20.
  double sweep = v[4] - v[3];
  if (sweep <= 0.0) sweep += 360.0;  // equal angles: the whole ellipse
  std::vector<Pt> points;
  for (int j = 0; j <= n; ++j) points.push_back(ArcPoint(v, v[3] + sweep * j / n));
  return points;
}

Piece Line(double x1, double y1, double x2, double y2) {
  return {false, {x1, y1, x2, y2}};
}
Piece Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  return {true, {x, y, r, sa, ea, h, ka}};
}

std::vector<std::string> OutputLines(const TJGdata& JG) {
  std::vector<std::string> lines;
  for (const std::u16string& line : JG.Commands()) lines.push_back(Narrow(line));
  return lines;
}

std::vector<Piece> ReadPieces(const TJGdata& JG) {
  return ParsePieces(OutputLines(JG));
}

std::vector<Piece> ParsePieces(const std::vector<std::string>& lines) {
  std::vector<Piece> pieces;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    Piece piece;
    size_t first = 0;
    // Only arcs carry a keyword; any other line is read as the four numbers of a line.
    if (!tokens.empty() && tokens[0] == "ci") {
      piece.arc = true;
      first = 1;
    }
    for (size_t k = first; k < tokens.size(); ++k) piece.v.push_back(ParseNumber(tokens[k]));
    EXPECT_EQ(piece.v.size(), piece.arc ? 7u : 4u) << "unexpected command line '" << line << "'";
    // Padding with NaN keeps v[6] in range for From and To, and makes every NEAR check on a
    // missing number fail.
    if (piece.v.size() != (piece.arc ? 7u : 4u)) piece.v.resize(piece.arc ? 7u : 4u, NAN);
    pieces.push_back(piece);
  }
  return pieces;
}

void ExpectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected,
                  double tol) {
  // ASSERT leaves only this function, so no index past the shorter list is read.
  ASSERT_EQ(actual.size(), expected.size()) << "number of commands";
  for (size_t k = 0; k < actual.size(); ++k) {
    ASSERT_EQ(actual[k].arc, expected[k].arc) << "kind of command " << k;
    // Same-kind pieces have equal value counts after ParsePieces pads them, so expected's count is
    // safe for actual.
    for (size_t n = 0; n < expected[k].v.size(); ++n) {
      EXPECT_NEAR(actual[k].v[n], expected[k].v[n], tol) << "command " << k << ", number " << n;
    }
  }
}

const PatternRow& RowOf(int32_t ltyp) {
  const PatternRow* row = FindPattern(ltyp);
  if (row == nullptr) throw std::out_of_range("no pattern row for ltyp " + std::to_string(ltyp));
  return *row;
}

int32_t RowIndex(int32_t ltyp) {
  // The pointer difference gives the row's place, since RowOf's reference comes from FindPattern.
  return static_cast<int32_t>(&RowOf(ltyp) - kPatternTable.data());
}

std::string PatternName(int32_t ltyp) {
  switch (ltyp) {
    case kPlainPath:
      return "PlainPath";
    case kTwoLines:
      return "TwoLines";
    case kThreeLines:
      return "ThreeLines";
    case kFourLines:
      return "FourLines";
    case kFiveLines:
      return "FiveLines";
    case kZigzagLeft:
      return "ZigzagLeft";
    case kZigzagRight:
      return "ZigzagRight";
    case kZigzagFull:
      return "ZigzagFull";
    case kSemicirclesLeft:
      return "SemicirclesLeft";
    case kSemicirclesRight:
      return "SemicirclesRight";
    case kWave:
      return "Wave";
    case kEllipseWave:
      return "EllipseWave";
    case kRectangles:
      return "Rectangles";
    case kDiamonds:
      return "Diamonds";
    case kEllipses:
      return "Ellipses";
    case kOverlappingEllipses:
      return "OverlappingEllipses";
    default:
      // A number without a name reads as, say, "Ltyp42".
      return "Ltyp" + std::to_string(ltyp);
  }
}

std::vector<int32_t> AllPatterns() {
  std::vector<int32_t> all;
  for (const PatternRow& row : kPatternTable) all.push_back(row.ltyp);
  return all;
}

std::vector<int32_t> PitchedPatterns() {
  std::vector<int32_t> pitched;
  for (const PatternRow& row : kPatternTable) {
    if (IsPitched(row.family)) pitched.push_back(row.ltyp);
  }
  return pitched;
}

std::vector<int32_t> PatternsOf(PatternFamily family) {
  std::vector<int32_t> rows;
  for (const PatternRow& row : kPatternTable) {
    if (row.family == family) rows.push_back(row.ltyp);
  }
  return rows;
}

TPresets PresetsFor(int32_t ltyp, double pitch, double width) {
  TPresets presets;
  presets.no = 1;
  // Every slot starts as a plain path with pitch and width 10, so only slot 1, which no = 1
  // selects, carries the pattern under test.
  presets.ltyp.fill(kPlainPath);
  presets.pit.fill(10.0);
  presets.wid.fill(10.0);
  presets.ltyp[1] = ltyp;
  presets.pit[1] = pitch;
  presets.wid[1] = width;
  return presets;
}

void SetPath(TJGdata& JG, const std::vector<Pt>& points) {
  JG.SetPickedPath(points);
}

namespace {
void DrawInto(TJGdata& JG, const std::vector<Pt>& points, const Run& run) {
  // The picked points must be set before drawing, because the generator reads them from JG.
  SetPath(JG, points);
  DrawSpecialLine(JG, PresetsFor(run.ltyp, run.pitch, run.width), run.limit);
}
}  // namespace

std::vector<Piece> Draw(const std::vector<Pt>& points, const Run& run) {
  TJGdata JG;
  DrawInto(JG, points, run);
  return ReadPieces(JG);
}

std::vector<std::string> DrawLines(const std::vector<Pt>& points, const Run& run) {
  TJGdata JG;
  DrawInto(JG, points, run);
  return OutputLines(JG);
}

}  // namespace generator_test
