/*
 * Builds the preview picture for one row by running the real generator along a short sample path
 * and flattening what it drew into pixel polylines. BuildPreviewPicture reads the entries as OK
 * would and rescales extreme sizes by a power of two. It then gets the path from PreviewPath and
 * the generated scene from PatternScene, flattens every shape with the Flatten overloads, and fits
 * both the guide and the pattern into the panel above the notes. PatternScene goes through a
 * TJGdata request and a parsed reply, so the preview sees the same commands the host would read.
 */
#include "dialog/preview.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "dialog/description.h"
#include "dialog/dialog_logic.h"
#include "exchange/JwwGaibu.h"
#include "generator/SpecialLine.h"
#include "generator/pattern_table.h"
#include "generator/segment_limit.h"
#include "scene/fit.h"
#include "scene/scene_from_exchange.h"
#include "support/MyFunc.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Arcs are cut into pieces of at most this many degrees.
constexpr double kArcStepDeg = 6.0;

// Lengths far from 1 are brought near it by a power of two before the path is laid out, which
// scales every coordinate the generator computes exactly and keeps the path's lengths finite.
constexpr double kLargestUnit = 1e100;
constexpr double kSmallestUnit = 1e-100;

// A pattern missing from the table counts as unpitched.
bool Pitched(int32_t ltyp) {
  const PatternRow* row = FindPattern(ltyp);
  return row != nullptr && IsPitched(row->family);
}

// s is big enough for a wide pattern, and for a pitched pattern it is capped at kPreviewMaxRepeats
// pitches over the whole path. Example: pitch 1 and width 10 give s = 5; the cap for a pitched
// pattern is 120 / 7.7 ≈ 15.6, so s stays 5.
double PathUnit(int32_t ltyp, double pitch, double width) {
  double s = std::max(pitch, width / 2);
  if (Pitched(ltyp)) s = std::min(s, pitch * kPreviewMaxRepeats / (kPreviewRun + kPreviewTurn));
  return s;
}

struct Sizes {
  double pitch = 1.0;
  double width = 1.0;
};

Sizes Normalized(int32_t ltyp, Sizes sizes) {
  const double s = PathUnit(ltyp, sizes.pitch, sizes.width);
  // Because the test is negated, a NaN s also returns the sizes unchanged.
  if (!(s > kLargestUnit || s < kSmallestUnit)) return sizes;
  // ilogb gives the binary exponent of s, and ldexp scales both sizes by 2^-exponent, which is
  // exact, so s lands near 1; e.g. s = 2^400 gives exponent 400.
  const int exponent = std::ilogb(s);
  return {std::ldexp(sizes.pitch, -exponent), std::ldexp(sizes.width, -exponent)};
}

void Flatten(const drawing::PolyShape& poly, std::vector<std::vector<drawing::Point>>& out) {
  for (const auto& ring : poly.rings) {
    if (ring.empty()) continue;
    std::vector<drawing::Point> line = ring;
    // A closed ring of more than two points repeats its first point, so the drawn outline closes.
    if (poly.closed && ring.size() > 2) line.push_back(ring.front());
    out.push_back(std::move(line));
  }
}

void Flatten(const drawing::ArcShape& arc, std::vector<std::vector<drawing::Point>>& out) {
  const double sweep = drawing::ArcSweepDeg(arc.startDeg, arc.endDeg);
  // There are always at least four pieces, even for tiny sweeps; a 90° arc gives ceil(90 / 6) = 15
  // steps and 16 points.
  const int steps = std::max(4, static_cast<int>(std::ceil(sweep / kArcStepDeg)));
  std::vector<drawing::Point> line;
  line.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    line.push_back(drawing::EllipsePoint(arc, arc.startDeg + sweep * i / steps));
  }
  out.push_back(std::move(line));
}

void Flatten(const drawing::CircleShape& circle, std::vector<std::vector<drawing::Point>>& out) {
  Flatten(drawing::ArcShape{circle.centre, circle.r, 1.0, 0.0, 0.0, 0.0}, out);
}

// Texts and markers: the generator writes none.
template <class Other>
void Flatten(const Other&, std::vector<std::vector<drawing::Point>>&) {}

std::u16string NumberNote(double pitch, double width) {
  return u"ピッチ " + RealToText(pitch) + u"　幅 " + RealToText(width);
}

}  // namespace

std::vector<drawing::Point> PreviewPath(int32_t ltyp, double pitch, double width) {
  const double s = PathUnit(ltyp, pitch, width);
  const double run = kPreviewRun * s;
  const double turn = kPreviewTurn * s;
  const double a = kPreviewTurnDeg * kDegToRad;
  // With s = 1 the points are (0, 0), (4.4, 0) and (4.4 + 3.3·cos120°, 3.3·sin120°) ≈ (2.75,
  // 2.86).
  return {{0.0, 0.0}, {run, 0.0}, {run + turn * std::cos(a), turn * std::sin(a)}};
}

drawing::Scene PatternScene(int32_t ltyp, double pitch, double width,
                            const std::vector<drawing::Point>& path, int32_t segmentLimit) {
  // An exchange object of the preview's own, holding the sample path as picked points 1, 2, ...
  TJGdata request;
  request.SetPickedPath(path);
  request.S_Init();
  TPresets presets;  // preset 1 chosen
  presets.ltyp[1] = ltyp;
  presets.pit[1] = pitch;
  presets.wid[1] = width;
  // The generator writes its commands into request, and they are read back below.
  DrawSpecialLine(request, presets, segmentLimit);

  // The written commands, read back as the host reads the reply.
  TJGdata reply;
  reply.ParseLines(request.Commands());
  drawing::Scene scene;
  drawing::AddExchangeDrawing(scene, reply, drawing::DrawingLook{drawing::Tone::Reply, 0, false});
  return scene;
}

dialog::PreviewPicture BuildPreviewPicture(const PresetRowInput& row, double panelWidth,
                                             double panelHeight) {
  const double pitch = PresetNumberFromText(row.pitchText);
  const double width = PresetNumberFromText(row.widthText);

  dialog::PreviewPicture picture;
  picture.notes.push_back(NumberNote(pitch, width));
  // These tests look at the raw text rather than the substituted number, so they can tell which
  // entry was replaced by 1; an entry of exactly 1 gives no such note.
  const bool pitchOne = !(TextToReal(row.pitchText) > 0.0);
  const bool widthOne = !(TextToReal(row.widthText) > 0.0);
  if (pitchOne && widthOne) {
    picture.notes.push_back(u"ピッチと幅は正の数でないため 1");
  } else if (pitchOne) {
    picture.notes.push_back(u"ピッチは正の数でないため 1");
  } else if (widthOne) {
    picture.notes.push_back(u"幅は正の数でないため 1");
  }

  // Only the drawing uses the rescaled sizes; the notes above keep the values OK would store.
  const Sizes sizes = Normalized(row.ltyp, {pitch, width});
  const std::vector<drawing::Point> path = PreviewPath(row.ltyp, sizes.pitch, sizes.width);
  const drawing::Scene scene = PatternScene(row.ltyp, sizes.pitch, sizes.width, path);

  // The sample path itself is drawn as the guide beneath the pattern.
  std::vector<std::vector<drawing::Point>> guide{path};
  std::vector<std::vector<drawing::Point>> lines;
  for (const drawing::Item& item : scene.items) {
    for (const drawing::Shape& shape : item.shapes) {
      std::visit([&lines](const auto& s) { Flatten(s, lines); }, shape);
    }
  }

  drawing::Bounds bounds;
  // The bounds cover the guide and the pattern together, so both share one scale.
  for (const auto* group : {&guide, &lines}) {
    for (const auto& line : *group) {
      for (const drawing::Point p : line) bounds.Include(p);
    }
  }

  // Fitted into the space above the notes, centred, with the same scale across and down. The
  // path is sized by the entries, however small: only a true point counts as one.
  const double margin = dialog::kPreviewMargin;
  // Each note takes kPreviewNoteLine pixels plus half a margin in all, e.g. two notes reserve 2 *
  // kPreviewNoteLine + kPreviewMargin / 2.
  const double notesHeight =
      static_cast<double>(picture.notes.size()) * dialog::kPreviewNoteLine + margin / 2;
  const drawing::Frame frame(bounds,
                             drawing::PixelBox{0.0, 0.0, panelWidth, panelHeight - notesHeight},
                             margin, 0.0);
  const auto convert = [&](const std::vector<std::vector<drawing::Point>>& from,
                           std::vector<dialog::PreviewPolyline>& to) {
    for (const auto& line : from) {
      dialog::PreviewPolyline polyline;
      polyline.reserve(line.size());
      for (const drawing::Point p : line) {
        const drawing::Point q = frame.Map(p);
        // Points that map to non-finite pixels are dropped, and a polyline left with fewer than
        // two points is dropped whole.
        if (std::isfinite(q.x) && std::isfinite(q.y)) polyline.push_back({q.x, q.y});
      }
      if (polyline.size() > 1) to.push_back(std::move(polyline));
    }
  };
  convert(guide, picture.guide);
  convert(lines, picture.lines);
  return picture;
}
