// Semicircles and waves: arcs found from three points of the segment's frame, turned by its
// direction, and the half-ellipse wave.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

const std::vector<Pt> kSegment{{0, 0}, {25, 0}};  // 2 pitches of 10, remainder 5
const double kRoot3 = std::sqrt(3.0);

double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

TEST(Semicircles, LeftHalf) {
  // Chord (0,0)-(10,0) through (5,5): centre (5,0), radius 5; counter-clockwise from 0 to 180.
  ExpectPieces(Draw(kSegment, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 10}),
               {Line(0, 0, 2.5, 0), Arc(7.5, 0, 5, 0, 180, 1, 0), Arc(17.5, 0, 5, 0, 180, 1, 0),
                Line(22.5, 0, 25, 0)});
}

TEST(Semicircles, RightHalf) {
  ExpectPieces(Draw(kSegment, {.ltyp = kSemicirclesRight, .pitch = 10, .width = 10}),
               {Line(0, 0, 2.5, 0), Arc(7.5, 0, 5, 180, 0, 1, 0), Arc(17.5, 0, 5, 180, 0, 1, 0),
                Line(22.5, 0, 25, 0)});
}

TEST(Semicircles, NarrowerThanThePitch) {
  // Chord (0,0)-(10,0) through (5, 2.5): 5^2 + cy^2 = (2.5 - cy)^2 gives cy = -3.75, r = 6.25.
  // The ends (0,0) and (10,0) lie at angles 180 - atan(0.75) and atan(0.75) from the centre.
  const double t = Degrees(std::atan(0.75));
  ExpectPieces(Draw(kSegment, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 5}),
               {Line(0, 0, 2.5, 0), Arc(7.5, -3.75, 6.25, t, 180 - t, 1, 0),
                Arc(17.5, -3.75, 6.25, t, 180 - t, 1, 0), Line(22.5, 0, 25, 0)});
}

TEST(Waves, CircularArcsAlternateSides) {
  // Half chord (0,0)-(5,0) through (2.5, 5): 2.5^2 + cy^2 = (5 - cy)^2 gives cy = 1.875,
  // r = 3.125. From the centre, (5,0) lies at -atan(0.75) = 360 - t, (0,0) at 180 + t; the
  // counter-clockwise arc through the top runs from 360 - t to 180 + t. The right arc mirrors it:
  // from 180 - t to t.
  const double t = Degrees(std::atan(0.75));
  ExpectPieces(
      Draw(kSegment, {.ltyp = kWave, .pitch = 10, .width = 10}),
      {Line(0, 0, 2.5, 0), Arc(5, 1.875, 3.125, 360 - t, 180 + t, 1, 0),
       Arc(10, -1.875, 3.125, 180 - t, t, 1, 0), Arc(15, 1.875, 3.125, 360 - t, 180 + t, 1, 0),
       Arc(20, -1.875, 3.125, 180 - t, t, 1, 0), Line(22.5, 0, 25, 0)});
}

TEST(Waves, HalfEllipses) {
  // Per pitch: centres a quarter and three quarters in, semi-axis P/4 = 2.5, flatness 2W/P.
  ExpectPieces(
      Draw(kSegment, {.ltyp = kEllipseWave, .pitch = 10, .width = 10}),
      {Line(0, 0, 2.5, 0), Arc(5, 0, 2.5, 0, 180, 2, 0), Arc(10, 0, 2.5, 180, 0, 2, 0),
       Arc(15, 0, 2.5, 0, 180, 2, 0), Arc(20, 0, 2.5, 180, 0, 2, 0), Line(22.5, 0, 25, 0)});
  // Width 3: flatness 2 * 3 / 10 = 0.6.
  ExpectPieces(Draw({{0, 0}, {10, 0}}, {.ltyp = kEllipseWave, .pitch = 10, .width = 3}),
               {Arc(2.5, 0, 2.5, 0, 180, 0.6, 0), Arc(7.5, 0, 2.5, 180, 0, 0.6, 0)});
}

TEST(Semicircles, UpwardSegmentTurnsTheAnglesBy90) {
  ExpectPieces(Draw({{0, 0}, {0, 25}}, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 10}),
               {Line(0, 0, 0, 2.5), Arc(0, 7.5, 5, 90, 270, 1, 0), Arc(0, 17.5, 5, 90, 270, 1, 0),
                Line(0, 22.5, 0, 25)});
}

TEST(Semicircles, DownwardSegmentReducesTheEndAngleBelow360) {
  // 0 + 270 stays; 180 + 270 - 360 = 90. (The angle of the segment is a hair under 270 degrees,
  // which the 15 digits written do not show.)
  ExpectPieces(Draw({{0, 0}, {0, -25}}, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 10}),
               {Line(0, 0, 0, -2.5), Arc(0, -7.5, 5, 270, 90, 1, 0),
                Arc(0, -17.5, 5, 270, 90, 1, 0), Line(0, -22.5, 0, -25)});
}

TEST(Semicircles, AnglesAreTurnedByTheSegmentsDirection) {
  // Direction 300 degrees, length 25: pattern start (1.25, -1.25 sqrt 3), a repeat moves by
  // (5, -5 sqrt 3), the centre lies half a pitch in. Start 0 + 300; end 180 + 300 - 360 = 120.
  ExpectPieces(
      Draw({{0, 0}, {12.5, -12.5 * kRoot3}}, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 10}),
      {Line(0, 0, 1.25, -1.25 * kRoot3), Arc(3.75, -3.75 * kRoot3, 5, 300, 120, 1, 0),
       Arc(8.75, -8.75 * kRoot3, 5, 300, 120, 1, 0),
       Line(11.25, -11.25 * kRoot3, 12.5, -12.5 * kRoot3)});
}

TEST(Waves, HalfEllipseTiltIsTheSegmentsDirection) {
  // Direction 300 degrees, length 25: the tilt is 300 as it is, the arc angles stay 0-180 and
  // 180-0. Pattern start (1.25, -1.25 sqrt 3); centres 2.5 and 7.5 further along, then 10 more.
  ExpectPieces(
      Draw({{0, 0}, {12.5, -12.5 * kRoot3}}, {.ltyp = kEllipseWave, .pitch = 10, .width = 10}),
      {Line(0, 0, 1.25, -1.25 * kRoot3), Arc(2.5, -2.5 * kRoot3, 2.5, 0, 180, 2, 300),
       Arc(5, -5 * kRoot3, 2.5, 180, 0, 2, 300), Arc(7.5, -7.5 * kRoot3, 2.5, 0, 180, 2, 300),
       Arc(10, -10 * kRoot3, 2.5, 180, 0, 2, 300),
       Line(11.25, -11.25 * kRoot3, 12.5, -12.5 * kRoot3)});
}

TEST(Waves, ShortSegmentIsOnePlainLine) {
  for (const int32_t ltyp : PatternsOf(PatternFamily::Wave)) {
    SCOPED_TRACE(PatternName(ltyp));
    ExpectPieces(Draw({{0, 0}, {0, 7}}, {.ltyp = ltyp, .pitch = 10, .width = 10}),
                 {Line(0, 0, 0, 7)});
  }
}

TEST(Waves, WholeMultipleHasNoLeadLines) {
  ExpectPieces(Draw({{0, 0}, {20, 0}}, {.ltyp = kSemicirclesLeft, .pitch = 10, .width = 10}),
               {Arc(5, 0, 5, 0, 180, 1, 0), Arc(15, 0, 5, 0, 180, 1, 0)});
}

TEST(Waves, ZeroWidthLeavesOnlyTheLeadLines) {
  // No circle through three collinear points, and a half ellipse of flatness 0: nothing drawn.
  for (const int32_t ltyp : PatternsOf(PatternFamily::Wave)) {
    SCOPED_TRACE(PatternName(ltyp));
    ExpectPieces(Draw(kSegment, {.ltyp = ltyp, .pitch = 10, .width = 0}),
                 {Line(0, 0, 2.5, 0), Line(22.5, 0, 25, 0)});
  }
}

TEST(Waves, LeadOutIsWorkedOutBackwardsFromTheEnd) {
  // Pitch -10: PitchCount -2, remainder 5; no repeat runs. The lead-out still starts 2.5 before
  // the end, not where the lead-in ended.
  for (const int32_t ltyp : {kSemicirclesLeft, kEllipseWave}) {
    SCOPED_TRACE(PatternName(ltyp));
    ExpectPieces(Draw(kSegment, {.ltyp = ltyp, .pitch = -10, .width = 10}),
                 {Line(0, 0, 2.5, 0), Line(22.5, 0, 25, 0)});
  }
}

}  // namespace
}  // namespace generator_test
