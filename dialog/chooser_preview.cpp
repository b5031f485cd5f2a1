/*
 * Builds the chooser's preview in two stages. BuildChooserRequest reads the exchange request once
 * into the picked path and the backdrop (lines, arcs and circles with their extents).
 * BuildChooserPicture turns that, with a row's pitch and width, into panel polylines. A PanelFrame
 * maps drawing points to panel pixels and gives the rectangle the panel shows. Each PolylineSink
 * clips segments to that rectangle and stops near kChooserMostVertices. The pattern comes from
 * PatternScene unless its repeats are too small or too many to draw; then AddBand draws two side
 * lines instead.
 */
#include "dialog/chooser_preview.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "dialog/description.h"
#include "dialog/preview.h"
#include "exchange/JwwGaibu.h"
#include "generator/SpecialLine.h"
#include "generator/pattern_table.h"
#include "generator/patterns/frame.h"
#include "scene/fit.h"
#include "scene/scene_from_exchange.h"
#include "support/MyFunc.h"

namespace {

using drawing::Point;
using Polylines = std::vector<dialog::PreviewPolyline>;

constexpr double kArcPiecePixels = 3.0;  // arcs are cut into pieces about this long on the panel
// Caps one arc or circle at 721 points, however large it is on the panel.
constexpr int kMostArcPieces = 720;

// The panel's fitting of the path (the preview's, y turned down), with the part of the drawing the
// whole panel shows, for clipping.
class PanelFrame {
 public:
  // view_ is the drawing area the whole panel shows, centred on the fitted area, so it includes
  // the margin. Example: a panel 400 pixels wide at scale 2 gives seenX 100, so the view spans the
  // centre ±100.
  PanelFrame(const drawing::Bounds& fitted, double width, double height)
      : frame_(fitted, drawing::PixelBox{0.0, 0.0, width, height}, dialog::kPreviewMargin) {
    const Point centre = drawing::FittingArea(fitted).centre;
    const double seenX = width / 2 / frame_.Scale();
    const double seenY = height / 2 / frame_.Scale();
    view_.Include({centre.x - seenX, centre.y - seenY});
    view_.Include({centre.x + seenX, centre.y + seenY});
  }

  dialog::PreviewPoint Map(Point p) const {
    const Point q = frame_.Map(p);
    return {q.x, q.y};
  }
  double Scale() const { return frame_.Scale(); }
  const drawing::Bounds& View() const { return view_; }

 private:
  drawing::Frame frame_;
  drawing::Bounds view_;
};

// An empty box never overlaps; boxes that only touch at an edge count as overlapping.
bool Overlaps(const drawing::Bounds& a, const drawing::Bounds& b) {
  return !a.empty && !b.empty && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY &&
         b.minY <= a.maxY;
}

// The part of the segment from p to q inside the view (Liang-Barsky), or false when none is.
bool ClipToView(const drawing::Bounds& view, Point& p, Point& q) {
  // [t0, t1] is the part of p→q still kept; each edge test narrows it. Example: p (−10,0), q
  // (10,0), view x 0..5 gives t0 0.5 and t1 0.75, which yields (0,0) to (5,0).
  double t0 = 0.0, t1 = 1.0;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const auto edge = [&](double denominator, double numerator) {
    // A segment parallel to an edge is kept only when it lies on the inner side of that edge.
    if (denominator == 0.0) return numerator >= 0.0;
    const double t = numerator / denominator;
    if (denominator < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!(edge(-dx, p.x - view.minX) && edge(dx, view.maxX - p.x) && edge(-dy, p.y - view.minY) &&
        edge(dy, view.maxY - p.y))) {
    return false;
  }
  const Point from{p.x + t0 * dx, p.y + t0 * dy};
  const Point to{p.x + t1 * dx, p.y + t1 * dy};
  p = from;
  q = to;
  // Non-finite ends are treated as nothing inside.
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.x) && std::isfinite(q.y);
}

// Collects polylines for the panel, clipped to the view, until the vertex budget is spent.
class PolylineSink {
 public:
  // Holds references to the frame and the output, so both must outlive the sink.
  PolylineSink(const PanelFrame& frame, Polylines& out) : frame_(frame), out_(out) {}

  void Add(const std::vector<Point>& line) {
    dialog::PreviewPolyline run;
    // The budget is checked before each segment, so the last polyline may carry the total a little
    // past kChooserMostVertices.
    for (size_t i = 1; i < line.size() && !Full(); ++i) {
      Point p = line[i - 1], q = line[i];
      if (!ClipToView(frame_.View(), p, q)) {
        Flush(run);
        continue;
      }
      const dialog::PreviewPoint a = frame_.Map(p), b = frame_.Map(q);
      // A run continues only when this segment starts exactly where the last one ended; a clipped
      // start breaks it into a new polyline.
      if (run.empty() || run.back().x != a.x || run.back().y != a.y) {
        Flush(run);
        run.push_back(a);
      }
      run.push_back(b);
    }
    Flush(run);
  }

  bool Full() const { return vertices_ >= kChooserMostVertices; }

 private:
  // Runs of fewer than two points are dropped and not counted.
  void Flush(dialog::PreviewPolyline& run) {
    if (run.size() > 1) {
      vertices_ += run.size();
      out_.push_back(std::move(run));
    }
    run.clear();
  }

  const PanelFrame& frame_;
  Polylines& out_;
  size_t vertices_ = 0;
};

// An arc as points, cut by its size on the panel rather than by a fixed angle.
std::vector<Point> ArcPoints(const drawing::ArcShape& arc, double scale) {
  const double sweep = drawing::ArcSweepDeg(arc.startDeg, arc.endDeg);
  // Uses the larger of |r| and |r·h|. Example: r 100 at scale 0.5 is 50 pixels; a 90° sweep is
  // 78.5 pixels, giving 27 pieces. min(…, 1e6) keeps the int conversion in range, and a non-finite
  // count falls back to the cap.
  const double radiusPixels = std::max(std::fabs(arc.r), std::fabs(arc.r * arc.h)) * scale;
  const double lengthPixels = radiusPixels * sweep * std::numbers::pi / 180.0;
  const double wanted = std::ceil(lengthPixels / kArcPiecePixels);
  const int pieces = std::isfinite(wanted)
                         ? std::clamp(static_cast<int>(std::min(wanted, 1e6)), 2, kMostArcPieces)
                         : kMostArcPieces;
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(pieces) + 1);
  for (int i = 0; i <= pieces; ++i) {
    points.push_back(drawing::EllipsePoint(arc, arc.startDeg + sweep * i / pieces));
  }
  return points;
}

// A closed ring of three or more points gets its first point repeated so the closing side is
// drawn. Text and marker shapes add nothing. A circle is passed as an arc with h 1.0 and both
// angles 0.
void AddShape(PolylineSink& sink, const drawing::Shape& shape, double scale) {
  if (const auto* poly = std::get_if<drawing::PolyShape>(&shape)) {
    for (const auto& ring : poly->rings) {
      if (poly->closed && ring.size() > 2) {
        std::vector<Point> closed = ring;
        closed.push_back(ring.front());
        sink.Add(closed);
      } else {
        sink.Add(ring);
      }
    }
  } else if (const auto* arc = std::get_if<drawing::ArcShape>(&shape)) {
    sink.Add(ArcPoints(*arc, scale));
  } else if (const auto* circle = std::get_if<drawing::CircleShape>(&shape)) {
    sink.Add(ArcPoints(drawing::ArcShape{circle->centre, circle->r, 1.0, 0.0, 0.0, 0.0}, scale));
  }
}

// Wraps the shape in a one-item scene so that Scene::Extent measures it.
drawing::Bounds ShapeExtent(const drawing::Shape& shape) {
  drawing::Scene one;
  one.items.push_back(drawing::Item{"", drawing::Tone::Request, 0, false, {shape}});
  return one.Extent();
}

// The repeats the generator would lay along the walk, counted as it counts them.
double WalkRepeats(const std::vector<Point>& path, int32_t segmentLimit, double pitch) {
  // Only the first segmentLimit segments count. Example: segments of 100 and 50 at pitch 0.1 give
  // 1000 + 500 = 1500.
  double total = 0.0;
  for (size_t i = 1; i < path.size() && static_cast<int64_t>(i) <= segmentLimit; ++i) {
    const double length = PointDistance(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y);
    total += std::fabs(std::trunc(length / pitch));
  }
  return total;
}

// The band a pattern too fine to see fills: each segment's sides at half the width, as two
// lines; a segment the generator would draw plain (too many repeats) is drawn plain.
void AddBand(PolylineSink& sink, const std::vector<Point>& path, int32_t segmentLimit, double pitch,
             double width) {
  for (size_t i = 1; i < path.size() && static_cast<int64_t>(i) <= segmentLimit; ++i) {
    const Point a = path[i - 1], b = path[i];
    const double length = PointDistance(a.x, a.y, b.x, b.y);
    // Skips zero-length and NaN-length segments.
    if (!(length > 0.0)) continue;
    if (std::fabs(std::trunc(length / pitch)) > generator::kMaxRepeatsPerSegment) {
      sink.Add({a, b});
      continue;
    }
    // (nx, ny) is the left normal scaled to half the width. Example: (0,0)–(10,0) at width 4 gives
    // lines at y = 2 and y = −2.
    const double nx = -(b.y - a.y) / length * width / 2, ny = (b.x - a.x) / length * width / 2;
    sink.Add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}});
    sink.Add({{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}});
  }
}

std::vector<Point> WalkedPath(const std::vector<Point>& path, int32_t segmentLimit) {
  // Keeps segmentLimit + 1 points, at most the whole path; a negative limit leaves one point.
  const size_t count = std::min(path.size(), static_cast<size_t>(std::max(segmentLimit, 0)) + 1);
  return {path.begin(), path.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

ChooserRequest BuildChooserRequest(const TJGdata& request, int32_t segmentLimit) {
  ChooserRequest chooser;
  chooser.segmentLimit = segmentLimit;
  // The path runs from point 1 to the first absent point, as the generator walks it.
  for (size_t k = 1; k < request.IPoints.size() && request.IPoints[k].flg; ++k) {
    chooser.path.push_back({request.IPoints[k].x, request.IPoints[k].y});
  }
  drawing::Scene scene;
  drawing::AddExchangeDrawing(scene, request, drawing::DrawingLook{});
  for (drawing::Item& item : scene.items) {
    // Extents are pushed in step with backdrop, so both share an index. Shapes are moved out of
    // the local scene.
    if (item.kind != "line" && item.kind != "arc" && item.kind != "circle") continue;
    for (drawing::Shape& shape : item.shapes) {
      if (std::holds_alternative<drawing::TextShape>(shape) ||
          std::holds_alternative<drawing::MarkerShape>(shape)) {
        continue;
      }
      chooser.extents.push_back(ShapeExtent(shape));
      chooser.backdrop.push_back(std::move(shape));
    }
  }
  return chooser;
}

dialog::PreviewPicture BuildChooserPicture(const ChooserRequest& request, const PresetRowInput* row,
                                           double panelWidth, double panelHeight) {
  dialog::PreviewPicture picture;
  if (request.path.size() < 2) {
    picture.notes.push_back(u"作図する線が指示されていません");
    return picture;
  }
  // With no row, ltyp is −1 and pitch and width are 1.0. The path is treated as plain when
  // FindPattern gives null or the Plain family.
  const int32_t ltyp = row != nullptr ? row->ltyp : -1;
  const PatternRow* pattern = FindPattern(ltyp);
  const bool plain = pattern == nullptr || pattern->family == PatternFamily::Plain;
  const double pitch = row != nullptr ? PresetNumberFromText(row->pitchText) : 1.0;
  const double width = row != nullptr ? PresetNumberFromText(row->widthText) : 1.0;
  if (row == nullptr) {
    picture.notes.push_back(u"プリセットが選ばれていません");
  } else {
    picture.notes.push_back(u"ピッチ " + RealToText(pitch) + u"　幅 " + RealToText(width));
  }

  // The walked path, with room for the pattern's width, fills the space above the notes.
  const std::vector<Point> walked = WalkedPath(request.path, request.segmentLimit);
  drawing::Bounds fitted;
  for (const Point p : walked) {
    // A patterned path gets width/2 of room on each side. Example: point (10,20) at width 4
    // includes (8,18) and (12,22).
    fitted.Include({p.x - (plain ? 0.0 : width / 2), p.y - (plain ? 0.0 : width / 2)});
    fitted.Include({p.x + (plain ? 0.0 : width / 2), p.y + (plain ? 0.0 : width / 2)});
  }
  const double notesHeight = 2.0 * dialog::kPreviewNoteLine + dialog::kPreviewMargin / 2.0;
  // The height is kept at least 1 after reserving two note lines and half a margin.
  const PanelFrame frame(fitted, panelWidth, std::max(panelHeight - notesHeight, 1.0));

  PolylineSink backdrop(frame, picture.guide);
  // Backdrop shapes whose extent misses the view are skipped before their points are built.
  for (size_t i = 0; i < request.backdrop.size() && !backdrop.Full(); ++i) {
    if (Overlaps(request.extents[i], frame.View())) {
      AddShape(backdrop, request.backdrop[i], frame.Scale());
    }
  }
  // The walked path shares the guide's budget, so a spent budget leaves it out.
  backdrop.Add(walked);

  PolylineSink lines(frame, picture.lines);
  const bool pitched = pattern != nullptr && IsPitched(pattern->family);
  const double repeats = pitched ? WalkRepeats(request.path, request.segmentLimit, pitch) : 0.0;
  // A walk over the generator's repeat cap is drawn plain by PatternScene. Otherwise repeats under
  // 2 pixels, or over 20000 in total, give the band. Example: pitch 0.05 at scale 10 is 0.5
  // pixels, so the band is drawn.
  const bool walkPlain = repeats > generator::kMaxRepeatsPerWalk;  // the generator's own rule
  if (pitched && !walkPlain &&
      (pitch * frame.Scale() < kChooserSmallestRepeat || repeats > kChooserMostRepeats)) {
    AddBand(lines, walked, request.segmentLimit, pitch, width);
    picture.notes.push_back(u"ピッチが細かいため帯で表示");
  } else {
    const drawing::Scene scene =
        PatternScene(ltyp, pitch, width, request.path, request.segmentLimit);
    for (const drawing::Item& item : scene.items) {
      for (const drawing::Shape& shape : item.shapes) AddShape(lines, shape, frame.Scale());
      // Stops between items once the budget is spent; the note then tells that only part is shown.
      if (lines.Full()) break;
    }
    if (lines.Full()) picture.notes.push_back(u"一部のみ表示");
  }
  return picture;
}
