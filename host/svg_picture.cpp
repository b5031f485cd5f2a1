/*
 * Turns a drawing scene into an SVG document string. RenderPicture sizes the picture from the
 * scene's fitting area and its marker labels, then opens the svg element with a white background.
 * WriteScene writes each item as a group whose stroke colour and width come from its tone.
 * ShapeWriter is visited over each shape variant of an item: it maps coordinates through the Frame
 * to pixels and writes that shape's elements into the item's open group. A shape whose mapped
 * numbers are not finite is dropped, and items flagged onTop are written in a second pass, so they
 * paint over the rest.
 */
#include "host/svg_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace host {
namespace {

using drawing::ArcShape;
using drawing::ArcSweepDeg;
using drawing::Bounds;
using drawing::CircleShape;
using drawing::EllipsePoint;
using drawing::FitArea;
using drawing::FittingArea;
using drawing::Frame;
using drawing::Item;
using drawing::MarkerKind;
using drawing::MarkerShape;
using drawing::PixelBox;
using drawing::Point;
using drawing::PolyShape;
using drawing::Scene;
using drawing::Shape;
using drawing::TextShape;
using drawing::Tone;

// Pixels kept free on every side of the drawing: RenderPicture adds twice this to each dimension
// and hands it to the Frame.
constexpr double kMargin = 40.0;
// Picked points use this fixed colour for their ring and label, whatever the item's tone.
constexpr const char* kPickedColour = "#000000";
// Set once on the svg root, so every text element inherits it.
constexpr const char* kFontFamily = "'Noto Sans CJK JP', 'Noto Sans JP', 'IPAGothic', sans-serif";

// Non-finite values come out as "0", so each shape checks finiteness itself before writing and
// leaves the shape out instead.
std::string Num(double v) {
  return XmlNumber(v);
}

// A shape with a number that is no finite pixel value (an ellipse whose second radius
// overflows, say) is left out of the picture rather than drawn through its corner.
bool Finite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

std::string PointText(Point p) {
  return Num(p.x) + "," + Num(p.y);
}

// The group's stroke width for each tone, in pixels. A value outside the three cases falls through
// to 1.0.
double StrokeWidth(Tone tone) {
  switch (tone) {
    case Tone::Request:
      return 1.0;
    case Tone::Reply:
      return 1.4;
    case Tone::Guide:
      return 0.8;
  }
  return 1.0;
}

// Visitor for std::visit over Shape. It holds references, so it must not outlive the writer, frame
// or item it was built with. Its elements inherit stroke colour and width from the item's group.
class ShapeWriter {
 public:
  ShapeWriter(XmlWriter& xml, const Frame& frame, const Item& item)
      : xml_(xml), frame_(frame), item_(item) {}

  void operator()(const PolyShape& poly) {
    std::string d;
    for (const auto& ring : poly.rings) {
      for (size_t i = 0; i < ring.size(); ++i) {
        const Point p = frame_.Map(ring[i]);
        // One unplaceable point abandons the whole shape: the function returns before anything is
        // written.
        if (!Finite(p)) return;
        d += (i == 0 ? "M" : " L");
        d += PointText(p);
      }
      if (poly.closed && !ring.empty()) d += " Z";
      // The space separates rings; the one after the last ring is dropped below.
      d += ' ';
    }
    if (!d.empty()) d.pop_back();
    // Only a stroke: the root's fill="none" is inherited.
    if (!poly.filled) {
      xml_.Empty("path", {{"d", d}});
      return;
    }
    const std::string colour = Colour();
    if (!poly.closed) {
      // A filled figure through two points is a band: a thick stroke shows it.
      xml_.Empty("path", {{"d", d}, {"stroke-width", "3"}});
      return;
    }
    // Translucent fill in the tone colour. With evenodd, a ring inside another ring becomes a
    // hole.
    xml_.Empty("path", {{"d", d},
                        {"fill", colour},
                        {"fill-opacity", "0.35"},
                        {"fill-rule", "evenodd"},
                        {"stroke-width", "0.6"}});
  }

  void operator()(const CircleShape& circle) {
    const Point c = frame_.Map(circle.centre);
    // A negative radius is drawn with its magnitude.
    const double r = std::fabs(circle.r) * frame_.Scale();
    if (!Finite(c) || !std::isfinite(r)) return;
    xml_.Empty("circle", {{"cx", Num(c.x)}, {"cy", Num(c.y)}, {"r", Num(r)}});
  }

  void operator()(const ArcShape& arc) {
    // A sweep of 360 degrees or more is treated as a whole ellipse below.
    const double sweep = ArcSweepDeg(arc.startDeg, arc.endDeg);
    const double rx = std::fabs(arc.r) * frame_.Scale();
    // The sign of h is dropped here; it only chooses the sweep direction below.
    const double ry = std::fabs(arc.r * arc.h) * frame_.Scale();
    const Point start = frame_.Map(EllipsePoint(arc, arc.startDeg));
    // A whole ellipse is drawn in two halves, since one arc command cannot end where it starts.
    const Point end =
        frame_.Map(EllipsePoint(arc, arc.startDeg + (sweep >= 360.0 ? 180.0 : sweep)));
    if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(arc.tiltDeg) || !Finite(start) ||
        !Finite(end)) {
      return;
    }
    // The picture's y axis points down: the tilt turns the other way, and a counter-clockwise
    // arc of the drawing is SVG's negative-angle direction (sweep flag 0).
    const std::string rotation = Num(-arc.tiltDeg);
    // A negative h mirrors the ellipse, which reverses the direction in which the arc runs.
    const char* sweepFlag = arc.h >= 0.0 ? "0" : "1";
    const std::string radii = " A" + Num(rx) + "," + Num(ry) + " " + rotation + " ";
    std::string d = "M" + PointText(start);
    if (sweep >= 360.0) {
      // First half: from start to the opposite point at start plus 180 degrees, then back to start
      // and closed.
      d += radii + "0," + sweepFlag + " " + PointText(end);
      d += radii + "0," + sweepFlag + " " + PointText(start) + " Z";
    } else {
      // The large-arc flag is needed past half a turn: a sweep of 270 gives "1,", and a sweep of
      // 90 gives "0,".
      d += radii + (sweep > 180.0 ? "1," : "0,") + sweepFlag + " " + PointText(end);
    }
    xml_.Empty("path", {{"d", d}});
  }

  void operator()(const TextShape& text) {
    const Point at = frame_.Map(text.base);
    // Six pixels is the floor, so tiny text stays readable: a height of 0.5 at scale 4 maps to 2
    // pixels and is raised to 6.
    const double size = std::max(6.0, text.height * frame_.Scale());
    if (!Finite(at) || !std::isfinite(size)) return;
    XmlAttributes attributes{{"x", Num(at.x)},   {"y", Num(at.y)},   {"font-size", Num(size)},
                             {"fill", Colour()}, {"stroke", "none"}, {"xml:space", "preserve"}};
    // The rotation is about the anchor point and is negated because the picture's y axis points
    // down.
    if (std::isfinite(text.angleDeg) && text.angleDeg != 0.0) {
      attributes.emplace_back(
          "transform", "rotate(" + Num(-text.angleDeg) + " " + Num(at.x) + " " + Num(at.y) + ")");
    }
    xml_.Open("text", attributes);
    xml_.Text(text.text);
    xml_.Close();
  }

  // Symbols have fixed pixel sizes whatever the scale: the Point dot has a radius of 2, the Mark
  // is an 8-pixel X, the Block is an 8-pixel square and the PickedPoint ring has a radius of 4.
  void operator()(const MarkerShape& marker) {
    const Point at = frame_.Map(marker.at);
    if (!Finite(at)) return;
    const std::string x = Num(at.x);
    const std::string y = Num(at.y);
    // A kind outside these cases writes no symbol, only its label.
    switch (marker.kind) {
      case MarkerKind::Point:
        xml_.Empty("circle", {{"cx", x}, {"cy", y}, {"r", "2"}, {"fill", Colour()}});
        break;
      case MarkerKind::Mark: {
        const std::string d = "M" + Num(at.x - 4) + "," + Num(at.y - 4) + " L" + Num(at.x + 4) +
                              "," + Num(at.y + 4) + " M" + Num(at.x - 4) + "," + Num(at.y + 4) +
                              " L" + Num(at.x + 4) + "," + Num(at.y - 4);
        XmlAttributes attributes{{"d", d}};
        if (std::isfinite(marker.angleDeg) && marker.angleDeg != 0.0) {
          attributes.emplace_back("transform",
                                  "rotate(" + Num(-marker.angleDeg) + " " + x + " " + y + ")");
        }
        xml_.Empty("path", attributes);
        break;
      }
      case MarkerKind::Block:
        xml_.Empty("rect",
                   {{"x", Num(at.x - 4)}, {"y", Num(at.y - 4)}, {"width", "8"}, {"height", "8"}});
        break;
      case MarkerKind::PickedPoint:
        xml_.Empty("circle", {{"cx", x},
                              {"cy", y},
                              {"r", "4"},
                              {"fill", "#ffffff"},
                              {"stroke", kPickedColour},
                              {"stroke-width", "1.2"}});
        break;
    }
    // The label sits 6 pixels right of and above the symbol. Its font size (12 for picked points,
    // else 10) must match what LabelReach assumes.
    if (!marker.label.empty()) {
      const bool picked = marker.kind == MarkerKind::PickedPoint;
      xml_.Open("text", {{"x", Num(at.x + 6)},
                         {"y", Num(at.y - 6)},
                         {"font-size", picked ? "12" : "10"},
                         {"fill", picked ? kPickedColour : Colour()},
                         {"stroke", "none"},
                         {"xml:space", "preserve"}});
      xml_.Text(marker.label);
      xml_.Close();
    }
  }

 private:
  // Fill colour for shapes that need one; it is the same colour as the group's stroke.
  std::string Colour() const { return ToneColour(item_.tone, item_.series); }

  XmlWriter& xml_;
  const Frame& frame_;
  const Item& item_;
};

// The group is written even when every shape is skipped, which leaves an empty g.
void WriteItem(XmlWriter& xml, const Frame& frame, const Item& item) {
  xml.Open("g", {{"class", item.kind},
                 {"stroke", ToneColour(item.tone, item.series)},
                 {"stroke-width", Num(StrokeWidth(item.tone))}});
  ShapeWriter writer(xml, frame, item);
  for (const Shape& shape : item.shapes) std::visit(writer, shape);
  xml.Close();
}

// How far marker labels (drawn to the right of their symbol, in pixels) can reach past the
// symbol; the picture widens by what the margin does not cover. Each character is taken as
// wide as the label's font is high, which is generous for Latin text.
double LabelReach(const Scene& scene) {
  double reach = 0.0;
  for (const Item& item : scene.items) {
    for (const Shape& shape : item.shapes) {
      const auto* marker = std::get_if<MarkerShape>(&shape);
      if (marker == nullptr || marker->label.empty()) continue;
      const double size = marker->kind == MarkerKind::PickedPoint ? 12.0 : 10.0;
      // UTF-8 lead bytes count the characters.
      const auto characters = std::count_if(marker->label.begin(), marker->label.end(),
                                            [](char c) { return (c & 0xC0) != 0x80; });
      // Worked example: the label "P1" on an ordinary marker has 2 characters, so it reaches 6 +
      // 10 × 2 = 26 pixels.
      reach = std::max(reach, 6.0 + size * static_cast<double>(characters));
    }
  }
  return reach;
}

}  // namespace

// Request and Guide tones use fixed greys. Reply tones cycle through six colours by series.
std::string ToneColour(Tone tone, int series) {
  static constexpr std::array<const char*, 6> kReplyColours = {"#d62728", "#1f77b4", "#2ca02c",
                                                               "#9467bd", "#ff7f0e", "#8c564b"};
  switch (tone) {
    case Tone::Request:
      return "#8c8c8c";
    case Tone::Guide:
      return "#c8c8c8";
    case Tone::Reply:
      break;
  }
  // A negative series is clamped to 0. Series 7 gives index 7 % 6 = 1, the second colour.
  const auto index = static_cast<size_t>(std::max(series, 0)) % kReplyColours.size();
  return kReplyColours[index];
}

// The viewBox equals the width and height, so one user unit is one pixel. The root's fill="none"
// leaves shapes unfilled unless they set a fill. The background is written first so it lies under
// everything. The svg element stays open for the caller to fill and close.
void OpenSvg(XmlWriter& xml, double width, double height) {
  xml.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"width", Num(width)},
                   {"height", Num(height)},
                   {"viewBox", "0 0 " + Num(width) + " " + Num(height)},
                   {"font-family", kFontFamily},
                   {"fill", "none"},
                   {"stroke-linecap", "round"},
                   {"stroke-linejoin", "round"}});
  xml.Empty("rect", {{"class", "background"},
                     {"x", "0"},
                     {"y", "0"},
                     {"width", Num(width)},
                     {"height", Num(height)},
                     {"fill", "#ffffff"},
                     {"stroke", "none"}});
}

// Two passes keep the scene's order within each group, so later items paint over earlier ones.
void WriteScene(XmlWriter& xml, const Scene& scene, const Frame& frame) {
  for (const Item& item : scene.items) {
    if (!item.onTop) WriteItem(xml, frame, item);
  }
  for (const Item& item : scene.items) {
    if (item.onTop) WriteItem(xml, frame, item);
  }
}

std::string RenderPicture(const Scene& scene, double drawingSize) {
  const Bounds extent = scene.Extent();
  const FitArea fit = FittingArea(extent);
  // The longer side gets exactly drawingSize pixels, the other its share of them.
  const double longer = std::max(fit.halfWidth, fit.halfHeight);
  // Example: half-extents of 50 by 25 with a drawingSize of 1000 give longer = 50, a drawingWidth
  // of ceil(1000 + 80) = 1080 and a height of ceil(500 + 80) = 580.
  const double drawingWidth = std::ceil(drawingSize * (fit.halfWidth / longer) + 2.0 * kMargin);
  const double height = std::ceil(drawingSize * (fit.halfHeight / longer) + 2.0 * kMargin);
  // A label reach of 26 stays within the margin, so the width is 1080. A reach of 100 adds 60
  // pixels, giving 1140.
  const double width = drawingWidth + std::ceil(std::max(0.0, LabelReach(scene) - kMargin));
  XmlWriter xml;
  OpenSvg(xml, width, height);
  // The Frame gets drawingWidth, not width, so any extra width for labels lies to the right of the
  // drawing.
  WriteScene(xml, scene, Frame(extent, PixelBox{0.0, 0.0, drawingWidth, height}, kMargin));
  return xml.Finish();
}

}  // namespace host
