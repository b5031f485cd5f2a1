// Properties of every pattern over many random polylines and presets (fixed seeds):
//  - every point of every piece lies within |W|/2 of its own segment's line;
//  - the parallel lines lie on their segment's line moved by their offset, and consecutive
//    segments' lines meet at the mitre point;
//  - a pitched line pattern's pieces on a segment run unbroken from its first point to its last;
//  - shape chains hold one shape per whole pitch (2k - 1 ellipses for the overlapping chain);
//  - the plain path and the pitched patterns draw each segment on its own, and a shorter walk
//    draws a prefix of a longer one.
// A pattern's random cases are seeded with its row in the pattern table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

// SplitMix64: the same numbers on every compiler and platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1p-53;
  }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo + 1)); }

 private:
  uint64_t state_;
};

struct Scenario {
  std::vector<Pt> path;
  double pitch = 10.0;
  double width = 4.0;
};

double Cross(Pt o, Pt a, Pt b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
double Distance(Pt a, Pt b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Distinct points at least 1 apart in [-100, 100]^2; some segments exactly horizontal or
// vertical; every corner turns by an angle whose sine is at least 0.1 (no straight runs or
// U-turns, whose square ends the example tests cover), so that mitres stay near the corner.
std::vector<Pt> RandomPath(Random& random, int n) {
  std::vector<Pt> path{{random.Uniform(-100, 100), random.Uniform(-100, 100)}};
  while (static_cast<int>(path.size()) < n) {
    Pt next{random.Uniform(-100, 100), random.Uniform(-100, 100)};
    const int snap = random.Int(0, 5);
    if (snap == 0) next.x = path.back().x;
    if (snap == 1) next.y = path.back().y;
    if (Distance(path.back(), next) < 1.0) continue;
    if (path.size() >= 2) {
      const Pt a = path[path.size() - 2];
      const Pt b = path.back();
      const double sine = Cross(a, b, next) / (Distance(a, b) * Distance(b, next));
      if (std::fabs(sine) < 0.1) continue;
    }
    path.push_back(next);
  }
  return path;
}

Scenario RandomScenario(Random& random, int n) {
  Scenario s;
  s.path = RandomPath(random, n);
  s.pitch = random.Uniform(1.0, 30.0);
  do {
    s.width = random.Uniform(-20.0, 20.0);
  } while (std::fabs(s.width) < 0.05);
  return s;
}

std::vector<Scenario> Scenarios(uint64_t seed) {
  Random random(seed);
  std::vector<Scenario> all;
  for (int k = 0; k < 60; ++k) all.push_back(RandomScenario(random, random.Int(2, 12)));
  all.push_back(RandomScenario(random, 99));  // the longest path: 98 segments
  return all;
}

double Extent(const Scenario& s) {
  double e = 1.0;
  for (const Pt& p : s.path) e = std::max({e, std::fabs(p.x), std::fabs(p.y)});
  return e + std::fabs(s.width) + std::fabs(s.pitch);
}

// Signed distance of p from the line through a and b, positive on the left of a -> b.
double Offset(Pt a, Pt b, Pt p) {
  return Cross(a, b, p) / Distance(a, b);
}

bool Near(Pt a, Pt b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

Run RunOf(int32_t ltyp, const Scenario& s, int32_t limit = kMaxSegments) {
  return {.ltyp = ltyp, .pitch = s.pitch, .width = s.width, .limit = limit};
}

std::string Describe(int32_t ltyp, const Scenario& s, size_t segment) {
  return PatternName(ltyp) + ", pitch " + std::to_string(s.pitch) + ", width " +
         std::to_string(s.width) + ", " + std::to_string(s.path.size()) + " points, segment " +
         std::to_string(segment + 1);
}

void ExpectWithinHalfWidth(const std::vector<Piece>& pieces, Pt a, Pt b, double halfWidth,
                           double tol, const std::string& where) {
  for (size_t k = 0; k < pieces.size(); ++k) {
    for (const Pt& p : pieces[k].Samples()) {
      ASSERT_LE(std::fabs(Offset(a, b, p)), halfWidth + tol) << where << ", piece " << k;
    }
  }
}

// Walks the pieces from a to b: each one must begin or end where the previous one stopped.
void ExpectConnectedRun(const std::vector<Piece>& pieces, Pt a, Pt b, double tol,
                        const std::string& where) {
  Pt pen = a;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Pt from = pieces[k].From();
    const Pt to = pieces[k].To();
    if (Near(from, pen, tol)) {
      pen = to;
    } else if (Near(to, pen, tol)) {
      pen = from;  // arcs are drawn counter-clockwise, so some run backwards along the path
    } else {
      FAIL() << where << ": piece " << k << " does not start at (" << pen.x << ", " << pen.y << ")";
    }
  }
  EXPECT_TRUE(Near(pen, b, tol)) << where << ": the run ends at (" << pen.x << ", " << pen.y << ")";
}

// Whole pitches in a segment, or -1 when the length is too close to a multiple to tell.
int WholePitches(Pt a, Pt b, double pitch) {
  const double q = Distance(a, b) / pitch;
  if (std::fabs(q - std::round(q)) < 1e-9) return -1;
  return static_cast<int>(std::floor(q));
}

std::string ParamName(const ::testing::TestParamInfo<int32_t>& param) {
  return PatternName(param.param);
}

uint64_t Seed(uint64_t base, int32_t ltyp) {
  return base + static_cast<uint64_t>(RowIndex(ltyp));
}

class PitchedPatternProperties : public ::testing::TestWithParam<int32_t> {};

TEST_P(PitchedPatternProperties, HoldOnRandomPaths) {
  const int32_t ltyp = GetParam();
  const PatternFamily family = RowOf(ltyp).family;
  for (const Scenario& s : Scenarios(Seed(0x5eed0000u, ltyp))) {
    const double tol = 1e-9 * Extent(s);
    const std::vector<std::string> whole = DrawLines(s.path, RunOf(ltyp, s));
    std::vector<std::string> joined;
    for (size_t i = 0; i + 1 < s.path.size(); ++i) {
      const Pt a = s.path[i];
      const Pt b = s.path[i + 1];
      const std::string where = Describe(ltyp, s, i);
      const std::vector<Pt> alone{a, b};
      const auto lines = DrawLines(alone, RunOf(ltyp, s));
      joined.insert(joined.end(), lines.begin(), lines.end());
      const auto pieces = ParsePieces(lines);

      ExpectWithinHalfWidth(pieces, a, b, std::fabs(s.width) / 2, tol, where);
      if (family != PatternFamily::Shape) {
        ExpectConnectedRun(pieces, a, b, tol, where);
        continue;
      }
      const int k = WholePitches(a, b, s.pitch);
      if (k < 0) continue;
      const int shapes = ltyp == kOverlappingEllipses ? std::max(2 * k - 1, 0) : k;
      const int perShape = ltyp == kRectangles || ltyp == kDiamonds ? 4 : 1;
      EXPECT_EQ(pieces.size(), static_cast<size_t>(shapes * perShape)) << where;
    }
    ASSERT_EQ(whole, joined) << "segments are not drawn on their own: " << Describe(ltyp, s, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pitched, PitchedPatternProperties, ::testing::ValuesIn(PitchedPatterns()),
                         ParamName);

// Offsets in the order written, as multiples of the width; NaN marks the centre line.
std::vector<double> OffsetsOf(int32_t ltyp) {
  switch (ltyp) {
    case kTwoLines:
      return {0.5, -0.5};
    case kThreeLines:
      return {0.5, NAN, -0.5};
    case kFourLines:
      return {0.5, 1.0 / 6, -1.0 / 6, -0.5};
    case kFiveLines:
      return {0.5, 0.25, NAN, -0.25, -0.5};
    default:
      ADD_FAILURE() << "no offsets for " << PatternName(ltyp);
      return {};
  }
}

class ParallelLineProperties : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParallelLineProperties, HoldOnRandomPaths) {
  const int32_t ltyp = GetParam();
  const std::vector<double> offsets = OffsetsOf(ltyp);
  ASSERT_FALSE(offsets.empty());
  const size_t n = offsets.size();
  for (const Scenario& s : Scenarios(Seed(0xa11e0000u, ltyp))) {
    const double tol = 1e-9 * Extent(s);
    const size_t segments = s.path.size() - 1;
    const auto pieces = Draw(s.path, RunOf(ltyp, s));
    ASSERT_EQ(pieces.size(), n * segments) << Describe(ltyp, s, 0);

    for (size_t i = 0; i < segments; ++i) {
      const Pt a = s.path[i];
      const Pt b = s.path[i + 1];
      const std::string where = Describe(ltyp, s, i);
      for (size_t j = 0; j < n; ++j) {
        const Piece& line = pieces[i * n + j];
        ASSERT_FALSE(line.arc) << where;
        if (std::isnan(offsets[j])) {
          EXPECT_TRUE(Near(line.From(), a, tol) && Near(line.To(), b, tol)) << where;
          continue;
        }
        const double d = offsets[j] * s.width;
        // The mitre may lie far out on a sharp turn; allow for the size of its coordinates.
        for (const Pt& p : {line.From(), line.To()}) {
          const double t = std::max(tol, 1e-9 * std::max(std::fabs(p.x), std::fabs(p.y)));
          EXPECT_NEAR(Offset(a, b, p), d, t) << where << ", line " << j;
        }
        // The first start and the last end are square to their segments.
        const Pt normal{-(b.y - a.y) / Distance(a, b) * d, (b.x - a.x) / Distance(a, b) * d};
        if (i == 0) {
          EXPECT_TRUE(Near(line.From(), {a.x + normal.x, a.y + normal.y}, tol)) << where;
        }
        if (i + 1 == segments) {
          EXPECT_TRUE(Near(line.To(), {b.x + normal.x, b.y + normal.y}, tol)) << where;
        }
        // The mitre point: this line's end is the next segment's start on the same line, and
        // lies on that segment's moved line too.
        if (i + 1 < segments) {
          const Piece& next = pieces[(i + 1) * n + j];
          const double t =
              std::max(tol, 1e-9 * std::max(std::fabs(line.To().x), std::fabs(line.To().y)));
          EXPECT_TRUE(Near(line.To(), next.From(), t)) << where << ", line " << j;
          EXPECT_NEAR(Offset(b, s.path[i + 2], line.To()), d, t) << where << ", line " << j;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parallel, ParallelLineProperties,
                         ::testing::ValuesIn(PatternsOf(PatternFamily::Parallel)), ParamName);

class WalkProperties : public ::testing::TestWithParam<int32_t> {};

// A walk limited to L segments writes exactly what the full walk writes for its first L
// segments: in one-segment mode too the parallel lines' end is mitred toward segment 2.
TEST_P(WalkProperties, ShorterWalkIsAPrefix) {
  const int32_t ltyp = GetParam();
  // The parallel lines mitre a segment's end toward the next one, so they alone are not drawn
  // segment by segment.
  const bool bySegment = RowOf(ltyp).family != PatternFamily::Parallel;
  Random random(Seed(0x11a17000u, ltyp));
  for (int k = 0; k < 40; ++k) {
    const Scenario s = RandomScenario(random, random.Int(3, 10));
    const auto whole = DrawLines(s.path, RunOf(ltyp, s));
    const int32_t limit = random.Int(1, static_cast<int>(s.path.size()) - 2);
    const auto part = DrawLines(s.path, RunOf(ltyp, s, limit));
    std::vector<std::string> firstSegments;
    for (int32_t i = 0; i < limit; ++i) {
      const std::vector<Pt> alone{s.path[static_cast<size_t>(i)],
                                  s.path[static_cast<size_t>(i) + 1]};
      if (bySegment) {
        const auto lines = DrawLines(alone, RunOf(ltyp, s));
        firstSegments.insert(firstSegments.end(), lines.begin(), lines.end());
      }
    }
    ASSERT_LE(part.size(), whole.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()))
        << Describe(ltyp, s, 0) << ", limit " << limit;
    if (bySegment) {
      EXPECT_EQ(part, firstSegments);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPattern, WalkProperties, ::testing::ValuesIn(AllPatterns()),
                         ParamName);

}  // namespace
}  // namespace generator_test
