// What gets drawn, in the drawing's own coordinates (millimetres, y up): a list of items, each
// one entity (or one picked point, one guide path) made of a few shapes. specline-host's SVG
// side and the dialog's preview map it to pixels; nothing here knows about either. Both platforms
// build it, so it depends only on the exchange object and the standard library.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace drawing {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Straight pieces: one or more rings of points. Filled rings use the even-odd rule, so a ring
// solid is an outer and an inner ring.
struct PolyShape {
  std::vector<std::vector<Point>> rings;
  bool closed = false;
  bool filled = false;
};

struct CircleShape {
  Point centre;
  double r = 0.0;
};

// An elliptical arc as the host draws it: radius r along the tilt direction, r * h across it,
// running counter-clockwise (for h > 0) from start to end, both measured from the tilt
// direction. Equal start and end (modulo 360) make the whole ellipse. Angles in degrees.
struct ArcShape {
  Point centre;
  double r = 0.0;
  double h = 1.0;
  double tiltDeg = 0.0;
  double startDeg = 0.0;
  double endDeg = 0.0;
};

// Text on its base point (left end of the base line), along the direction angleDeg.
struct TextShape {
  Point base;
  double angleDeg = 0.0;
  double height = 2.5;
  double advance = 0.0;  // estimated length along the base line, for the picture's extent
  std::string text;      // UTF-8
};

enum class MarkerKind { Point, Mark, Block, PickedPoint };

// A symbol of fixed size on the picture (it does not scale with the drawing).
struct MarkerShape {
  Point at;
  MarkerKind kind = MarkerKind::Point;
  double angleDeg = 0.0;
  std::string label;  // UTF-8, drawn beside the symbol when not empty
};

using Shape = std::variant<PolyShape, CircleShape, ArcShape, TextShape, MarkerShape>;

// Which colour family an item is drawn in.
enum class Tone {
  Request,  // grey: what the host sent
  Reply,    // colour: what came back; `series` picks the colour
  Guide,    // light grey, thin: a reference drawn under everything
};

struct Item {
  std::string kind;  // the SVG class: "line", "circle", "arc", "text", "dim", ...
  Tone tone = Tone::Request;
  int series = 0;      // 0 for the first reply file, 1 for the second, ...
  bool onTop = false;  // drawn after every other item (picked points)
  std::vector<Shape> shapes;
};

struct Bounds {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  bool empty = true;

  void Include(Point p);
  void IncludeAll(const Bounds& other);
};

// The point of an arc's ellipse at the angle t (degrees from the tilt direction).
Point EllipsePoint(const ArcShape& arc, double tDeg);
// Counter-clockwise sweep from start to end in (0, 360]; 360 for a whole ellipse.
double ArcSweepDeg(double startDeg, double endDeg);

struct Scene {
  std::vector<Item> items;

  Bounds Extent() const;
};

}  // namespace drawing
