// Plane geometry with the single tolerance GeomEps.
//
// Intermediate arithmetic is carried in long double (80-bit on x86-64 Linux and mingw-w64);
// every value is rounded to double where it is returned or handed back, so the results are the
// same on both platforms.
#include <bit>
#include <cmath>
#include <cstdint>

#include "support/MyFunc.h"

namespace {

using Real = long double;

// A full turn as the host's world writes it: a 15-digit literal a little below 2 pi. Negative
// angles are lifted by exactly this much.
constexpr Real kFullTurn = 6.28318530717958L;
// Below this in both components a vector has no direction (the double 1e-14, like GeomEps).
constexpr Real kZeroVector = 1e-14;
constexpr Real kPi = 3.141592653589793238462643383279502884L;
constexpr Real kEps = GeomEps;

double ToDouble(Real v) {
  return static_cast<double>(v);
}

}  // namespace

double RoundToTenDecimals(double x) {
  // Int(|x| / 1e-10 + 0.5) * 1e-10. Dividing by 1e-10 is multiplying by 1e10, which is exact
  // in long double; so is the way back, dividing by 1e10. This keeps values that already are
  // multiples of 1e-10 (such as 359.9999999999) unchanged.
  const Real m = std::trunc(std::fabs(static_cast<Real>(x)) * 1e10L + 0.5L) / 1e10L;
  return ToDouble(x >= 0 ? m : -m);
}

bool IsNearlyEqual(double a, double b) {
  return std::fabs(static_cast<Real>(a) - static_cast<Real>(b)) <= kEps;
}

namespace {

// The sine and cosine of a turn, worked out once for both coordinates of a turned point.
struct Turn {
  Real sin;
  Real cos;
};

// A pattern turns all its points along one segment by the same angle, and the extended-precision
// sine and cosine cost far more than the turn itself: the last angle's pair is kept (compared bit
// for bit, so that -0 and +0 keep their own signs).
Turn TurnOf(double a) {
  struct Cached {
    bool valid = false;
    std::uint64_t bits = 0;
    Turn turn{};
  };
  thread_local Cached last;
  const auto bits = std::bit_cast<std::uint64_t>(a);
  if (!last.valid || bits != last.bits) {
    const Real angle = a;
    last = {true, bits, {std::sin(angle), std::cos(angle)}};
  }
  return last.turn;
}

double TurnedX(double x, double y, double cx, double cy, const Turn& turn) {
  return ToDouble(cx + (x - static_cast<Real>(cx)) * turn.cos -
                  (y - static_cast<Real>(cy)) * turn.sin);
}

double TurnedY(double x, double y, double cx, double cy, const Turn& turn) {
  return ToDouble(cy + (x - static_cast<Real>(cx)) * turn.sin +
                  (y - static_cast<Real>(cy)) * turn.cos);
}

}  // namespace

double RotateX(double x, double y, double cx, double cy, double a) {
  return TurnedX(x, y, cx, cy, TurnOf(a));
}

double RotateY(double x, double y, double cx, double cy, double a) {
  return TurnedY(x, y, cx, cy, TurnOf(a));
}

void RotatePoint(double x, double y, double cx, double cy, double a, double& rx, double& ry) {
  const Turn turn = TurnOf(a);
  rx = TurnedX(x, y, cx, cy, turn);
  ry = TurnedY(x, y, cx, cy, turn);
}

double VectorAngle(double dx, double dy) {
  if (std::fabs(static_cast<Real>(dx)) < kZeroVector &&
      std::fabs(static_cast<Real>(dy)) < kZeroVector) {
    return 0.0;
  }
  // Adding +0 turns a dy of -0 into +0, so a vector along -x gives pi and not -pi: the angle
  // stays in (-pi, pi] before the lift below.
  const Real a = std::atan2(static_cast<Real>(dy) + 0.0L, static_cast<Real>(dx));
  // A direction a hair below +x is 0, not almost a full turn.
  if (std::fabs(a) <= kEps) return 0.0;
  return ToDouble(a < 0 ? a + kFullTurn : a);
}

double PointDistance(double x1, double y1, double x2, double y2) {
  const Real dx = static_cast<Real>(x2) - x1;
  const Real dy = static_cast<Real>(y2) - y1;
  return ToDouble(std::sqrt(dx * dx + dy * dy));
}

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  // Turn the point so that the line lies along +x through point 1; its height is the distance.
  const double a = VectorAngle(x2 - x1, y2 - y1);
  return ToDouble(std::fabs(static_cast<Real>(RotateY(px, py, x1, y1, -a)) - y1));
}

bool PointWithinSegment(double x1, double y1, double x2, double y2, double px, double py,
                        double& offset) {
  const double a = VectorAngle(x2 - x1, y2 - y1);
  const Real u = RotateX(px, py, x1, y1, -a);
  const Real uEnd = RotateX(x2, y2, x1, y1, -a);
  offset = ToDouble(static_cast<Real>(RotateY(px, py, x1, y1, -a)) - y1);
  return x1 - kEps <= u && u <= uEnd + kEps;
}

int32_t LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4, double& ix, double& iy) {
  // A line whose x values differ by at most GeomEps is vertical, so no slope below divides by
  // (nearly) zero.
  const bool vertical1 = std::fabs(static_cast<Real>(x2) - x1) <= kEps;
  const bool vertical2 = std::fabs(static_cast<Real>(x4) - x3) <= kEps;
  if (vertical1 && vertical2) return 0;

  if (vertical1) {
    const Real m2 = (static_cast<Real>(y4) - y3) / (static_cast<Real>(x4) - x3);
    ix = x1;
    iy = ToDouble((static_cast<Real>(x1) - x3) * m2 + y3);
  } else if (vertical2) {
    const Real m1 = (static_cast<Real>(y2) - y1) / (static_cast<Real>(x2) - x1);
    ix = x3;
    iy = ToDouble((static_cast<Real>(x3) - x1) * m1 + y1);
  } else {
    const Real m1 = (static_cast<Real>(y2) - y1) / (static_cast<Real>(x2) - x1);
    const Real b1 = y1 - m1 * x1;
    const Real m2 = (static_cast<Real>(y4) - y3) / (static_cast<Real>(x4) - x3);
    const Real b2 = y3 - m2 * x3;
    // Parallel by slope: the tolerance is absolute in slope, not in angle.
    if (std::fabs(m1 - m2) <= kEps) return 0;
    const Real x = (b2 - b1) / (m1 - m2);
    ix = ToDouble(x);
    iy = ToDouble(m1 * x + b1);
  }

  double offset = 0.0;
  const bool onFirst = PointWithinSegment(x1, y1, x2, y2, ix, iy, offset);
  const bool onSecond = PointWithinSegment(x3, y3, x4, y4, ix, iy, offset);
  return onFirst && onSecond ? 1 : 2;
}

bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                       double& cy, double& r, double& sa, double& ea, bool& ccw) {
  cx = 0.0;
  cy = 0.0;
  r = 0.0;
  sa = 0.0;
  ea = 0.0;
  ccw = false;
  // Point 3 on the line through points 1 and 2 (coincident points included): no circle.
  if (PointLineDistance(x1, y1, x2, y2, x3, y3) < GeomEps) return false;

  const Real X1 = x1, Y1 = y1, X2 = x2, Y2 = y2, X3 = x3, Y3 = y3;
  const Real d12 = X2 * X2 + Y2 * Y2 - X1 * X1 - Y1 * Y1;
  const Real d32 = X2 * X2 + Y2 * Y2 - X3 * X3 - Y3 * Y3;

  const Real den = (X3 - X2) * (Y1 - Y2) - (Y3 - Y2) * (X1 - X2);
  if (std::fabs(den) < kEps) return false;
  cy = ToDouble(((X3 - X2) * -0.5L * d12 - (X1 - X2) * -0.5L * d32) / den);

  const Real denX = (X1 - X2) * (Y3 - Y2) - (Y1 - Y2) * (X3 - X2);
  if (std::fabs(denX) < kEps) return false;
  cx = ToDouble(((Y3 - Y2) * -0.5L * d12 - (Y1 - Y2) * -0.5L * d32) / denX);

  r = PointDistance(x1, y1, cx, cy);
  if (r < GeomEps) return false;

  const double a1 = VectorAngle(x1 - cx, y1 - cy);
  const double a2 = VectorAngle(x2 - cx, y2 - cy);
  const double a3 = VectorAngle(x3 - cx, y3 - cy);
  double lo = a1;
  double hi = a3;
  bool forward = true;
  if (a1 > a3) {
    lo = a3;
    hi = a1;
    forward = false;
  }
  // The counter-clockwise arc from sa to ea must pass through point 2; when point 2 lies on
  // the other side of angle 0, the arc runs from hi over the wrap to lo.
  if (lo <= a2 && a2 <= hi) {
    sa = lo;
    ea = hi;
    ccw = forward;
  } else {
    sa = hi;
    ea = lo;
    ccw = !forward;
  }
  return true;
}

bool CircleFrom3PointsDeg(double x1, double y1, double x2, double y2, double x3, double y3,
                          double& cx, double& cy, double& r, double& sa, double& ea, bool& ccw) {
  const bool found = CircleFrom3Points(x1, y1, x2, y2, x3, y3, cx, cy, r, sa, ea, ccw);
  sa = RoundToTenDecimals(ToDouble(sa * 180.0L / kPi));
  ea = RoundToTenDecimals(ToDouble(ea * 180.0L / kPi));
  return found;
}
