// MyFunc: the plain support routines of the program. No state, no dependencies beyond the
// standard library.
//
//  - numbers <-> text in the one number syntax of the exchange and settings files
//  - UTF-16 text pieces (positions are 0-based and count code units)
//  - plane geometry in the host's millimetres and radians, with the tolerance GeomEps
//  - whether a file exists, and deleting one
//
// Text is UTF-16 (std::u16string). Paths are UTF-16 too; native_path.h turns them into the
// system's own form (bytes on Linux, wide characters on Windows) without losing any name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Numbers and text ------------------------------------------------------------------------

// Leading blanks, optional sign, decimal digits or a hexadecimal number ("$", "x", "X", "0x",
// "0X" prefix, up to 8 significant digits taken as a 32-bit pattern; a sign negates the pattern
// with wrap-around, so "-$FFFFFFFF" is 1). Anything else, trailing blanks included, reads as 0.
int32_t TextToInt(std::u16string_view s);
// Plain decimal form.
std::u16string IntToText(int32_t v);
// Leading blanks, optional sign, digits with an optional "." and an optional exponent, rounded
// correctly to the nearest double. Invalid text, or a value out of a double's range, reads as
// 0.0.
double TextToReal(std::u16string_view s);
// At most 15 significant digits, "." as decimal point, scientific form from 1E15 up and below
// 0.0001. The 15 digits come from 18 correctly rounded ones, rounded half up. Zero of either
// sign, not-a-number and the infinities are written "0".
std::u16string RealToText(double v);
// The same text appended to out, for the command writers that put many numbers on a line.
void AppendRealText(std::u16string& out, double v);

// The text pieces from TextLength to SurrogateKind, StripBlanks aside, are called by no path of
// specline: they complete the unit for callers that cut a text by position and count (TextMid
// and its kin) or look at its characters, and their tests.
int32_t TextLength(std::u16string_view s);
// The one code unit at pos (0 <= pos < length); an empty text for any other pos.
std::u16string TextCharAt(std::u16string_view s, int32_t pos);
// First position of part in s; -1 when absent or when either is empty.
int32_t TextPos(std::u16string_view part, std::u16string_view s);
// From start (negative counts as 0) to the end.
std::u16string TextFrom(std::u16string_view s, int32_t start);
// At most count units from start; a negative count gives an empty text.
std::u16string TextMid(std::u16string_view s, int32_t start, int32_t count);
// Drops every blank, ideographic space (U+3000) and control unit below U+0020.
std::u16string StripBlanks(std::u16string_view s);
// True for one character in U+0020..U+007E or U+FF61..U+FF9F (of a longer text, the first unit
// decides).
bool IsHalfWidth(std::u16string_view ch);
// 1: the first unit is a high surrogate, 2: a low surrogate, 0 otherwise or empty.
int32_t SurrogateKind(std::u16string_view s);

// r + 256 g + 65536 b.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// ---- Plane geometry --------------------------------------------------------------------------
//
// Units: coordinates are the host's drawing units (millimetres), x to the right and y up, each
// point passed as separate x and y. Angles are radians, counter-clockwise from +x, in every
// routine but CircleFrom3PointsDeg, which hands its angles out in degrees (as the arc commands
// take them). Left and right of a segment are seen along its direction from point 1 to point 2.
//
// Tolerances, absolute and in those units:
//  - GeomEps (1e-10): the one tolerance of the routines below. Two values within it are equal
//    (the bound counts as equal); a line whose x values differ by at most it is vertical, and
//    two slopes within it are parallel (an absolute tolerance in slope, not in angle); a foot
//    may lie up to it beyond either end of a segment; three points closer to a line than it, or
//    a radius below it, make no circle; RoundToTenDecimals rounds to its multiples. The exchange
//    unit takes it for its degenerate entities too.
//  - VectorAngle takes a vector whose two components are both below 1e-14 in magnitude as having
//    no direction (angle 0), and snaps an angle within GeomEps of 0 to exactly 0.
//  - SolidCornerEps (1e-12): the finer tolerance by which the parser of the exchange file takes
//    two corners of a solid that the host wrote as one corner. No routine here uses it.

inline constexpr double GeomEps = 1e-10;
inline constexpr double SolidCornerEps = 1e-12;

// x rounded to a multiple of GeomEps, halfway away from zero.
double RoundToTenDecimals(double x);
// |a - b| <= GeomEps.
bool IsNearlyEqual(double a, double b);
// (x, y) turned by a about (cx, cy), counter-clockwise for a positive a.
double RotateX(double x, double y, double cx, double cy, double a);
double RotateY(double x, double y, double cx, double cy, double a);
void RotatePoint(double x, double y, double cx, double cy, double a, double& rx, double& ry);
// Direction of (dx, dy) in [0, 6.28318530717958); that full turn is a little less than 2 pi.
double VectorAngle(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
// Distance of (px, py) from the infinite line through the first two points.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
// True when the foot of (px, py) lies on the segment, GeomEps beyond an end included; offset:
// signed distance from the segment's line, positive on the left of the direction from point 1 to
// point 2. No path of specline calls it directly: LineIntersection does, and it is kept public
// for callers that test a point against a segment (its tests among them).
bool PointWithinSegment(double x1, double y1, double x2, double y2, double px, double py,
                        double& offset);
// 0: parallel (ix, iy untouched); 1: crossing on both segments; 2: crossing off a segment.
int32_t LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4, double& ix, double& iy);
// The circle through three points; sa, ea in radians of the counter-clockwise arc from sa to ea
// through point 2; ccw when the points run counter-clockwise.
bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                       double& cy, double& r, double& sa, double& ea, bool& ccw);
// The same, with sa and ea in degrees.
bool CircleFrom3PointsDeg(double x1, double y1, double x2, double y2, double x3, double y3,
                          double& cx, double& cy, double& r, double& sa, double& ea, bool& ccw);

// ---- Files -----------------------------------------------------------------------------------

// True when a regular file (not a folder, pipe or device) of that name exists; a symbolic link
// counts as its target.
bool CheckFileExists(std::u16string_view fileName);
// Deletes the file (a symbolic link itself, never its target; never a folder); false for an
// empty name and whenever the deletion fails.
bool TryDeleteFile(std::u16string_view fileName);
