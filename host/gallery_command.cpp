/*
 * Builds the gallery picture, one SVG holding a grid of panels. Each panel draws one row of the
 * pattern table along the same sample path through PatternScene. All scenes are built first so
 * that one shared extent can scale every panel alike. Then each panel writes its frame, its scene
 * and two caption lines, and the finished XML replaces the output file.
 */
#include "host/gallery_command.h"

#include <cmath>
#include <numbers>
#include <string>

#include "dialog/preview.h"
#include "generator/pattern_table.h"
#include "host/file_bytes.h"
#include "host/svg_picture.h"
#include "host/utf8.h"
#include "host/xml_writer.h"
#include "scene/fit.h"
#include "scene/scene.h"

namespace host {
namespace {

using drawing::Bounds;
using drawing::Frame;
using drawing::Item;
using drawing::PixelBox;
using drawing::Point;
using drawing::PolyShape;
using drawing::Scene;
using drawing::Tone;

constexpr double kPitch = 10.0;
constexpr double kWidth = 8.0;

constexpr int kColumns = 4;
constexpr int kPanels = static_cast<int>(kPatternTable.size());  // one a row, from -1
constexpr double kPanelWidth = 300.0;
constexpr double kDrawingHeight = 210.0;
constexpr double kCaptionHeight = 50.0;
// Each panel is the drawing area with the caption band below it, here 210 + 50 = 260 high.
constexpr double kPanelHeight = kDrawingHeight + kCaptionHeight;
constexpr double kTitleHeight = 40.0;
constexpr double kDrawingMargin = 18.0;

std::string Num(double v) {
  return XmlNumber(v);
}

void AddGuide(Scene& scene, const std::vector<Point>& path) {
  PolyShape poly;
  // The path goes in as one open ring in the guide tone and is added before the pattern's items.
  poly.rings.push_back(path);
  scene.items.push_back(Item{"path", Tone::Guide, 0, false, {poly}});
}

}  // namespace

std::string PanelCaption(int pattern) {
  const PatternRow* row = FindPattern(pattern);
  // An index the table does not hold gets the same caption as the plain family.
  if (row == nullptr || row->family == PatternFamily::Plain) return "plain path";
  return ToUtf8(row->caption);
}

std::vector<Point> GalleryPath() {
  // Turns are made by the direction of travel: +120 degrees leaves an interior angle of 60
  // (acute), +60 one of 120 (obtuse); the last piece is shorter than the pitch. No length is a
  // whole number of pitches, so every pitched pattern shows its lead-in and lead-out.
  std::vector<Point> path{{0.0, 0.0}, {62.0, 0.0}};
  const struct {
    double directionDeg;
    double length;
  } pieces[] = {{120.0, 41.0}, {180.0, 33.0}, {225.0, 6.0}};
  for (const auto& piece : pieces) {
    // Each new point is the last one moved by the piece's length in its direction. For example,
    // the first piece (120 degrees, 41) from (62, 0) ends near (41.5, 35.5).
    const double a = piece.directionDeg * std::numbers::pi / 180.0;
    const Point last = path.back();
    path.push_back({last.x + piece.length * std::cos(a), last.y + piece.length * std::sin(a)});
  }
  return path;
}

void GalleryCommand(const std::filesystem::path& picture) {
  const std::vector<Point> path = GalleryPath();
  std::vector<Scene> scenes;
  Bounds all;
  for (int panel = 0; panel < kPanels; ++panel) {
    Scene scene;
    AddGuide(scene, path);
    const int ltyp = kPatternTable[static_cast<size_t>(panel)].ltyp;
    Scene pattern = PatternScene(ltyp, kPitch, kWidth, path);
    for (Item& item : pattern.items) scene.items.push_back(std::move(item));
    // Only the union of all scenes' extents reaches the frames below, so every panel shares one
    // scale and the path sits at the same place in each.
    all.IncludeAll(scene.Extent());
    scenes.push_back(std::move(scene));
  }

  // Rows round up. For example, 17 panels in 4 columns would need (17 + 3) / 4 = 5 rows.
  const int rows = (kPanels + kColumns - 1) / kColumns;
  const double width = kColumns * kPanelWidth;
  const double height = kTitleHeight + rows * kPanelHeight;
  XmlWriter xml;
  OpenSvg(xml, width, height);
  xml.Open("text", {{"class", "title"},
                    {"x", Num(width / 2)},
                    {"y", "26"},
                    {"font-size", "16"},
                    {"text-anchor", "middle"},
                    {"fill", "#333333"}});
  xml.Text(
      "Patterns along one path (straight run, acute turn, obtuse turn, short segment): "
      "pitch " +
      Num(kPitch) + ", width " + Num(kWidth));
  xml.Close();

  for (int panel = 0; panel < kPanels; ++panel) {
    // Panels fill the grid row by row. Panel 5 is in column 1 of row 1, at x 300 and y 40 + 260 =
    // 300.
    const double x = (panel % kColumns) * kPanelWidth;
    const double y = kTitleHeight + (panel / kColumns) * kPanelHeight;
    const int pattern = kPatternTable[static_cast<size_t>(panel)].ltyp;
    xml.Open("g", {{"class", "panel"}, {"data-pattern", std::to_string(pattern)}});
    xml.Empty("rect", {{"class", "panel-frame"},
                       {"x", Num(x + 4)},
                       {"y", Num(y + 4)},
                       {"width", Num(kPanelWidth - 8)},
                       {"height", Num(kPanelHeight - 8)},
                       {"rx", "6"},
                       {"stroke", "#dddddd"},
                       {"fill", "none"}});
    // The drawing box starts 4 below the panel's top, inside the frame rectangle, and ends above
    // the caption band. Every panel passes the same extent, all.
    const Frame frame(all, PixelBox{x, y + 4, kPanelWidth, kDrawingHeight}, kDrawingMargin);
    WriteScene(xml, scenes[static_cast<size_t>(panel)], frame);

    const std::string caption = PanelCaption(pattern);
    // xml:space preserve keeps runs of spaces in the caption as written.
    xml.Open("text", {{"class", "caption"},
                      {"x", Num(x + kPanelWidth / 2)},
                      {"y", Num(y + kDrawingHeight + 20)},
                      {"font-size", "18"},
                      {"text-anchor", "middle"},
                      {"fill", "#000000"},
                      {"xml:space", "preserve"}});
    xml.Text(caption);
    xml.Close();
    xml.Open("text", {{"class", "index"},
                      {"x", Num(x + kPanelWidth / 2)},
                      {"y", Num(y + kDrawingHeight + 38)},
                      {"font-size", "11"},
                      {"text-anchor", "middle"},
                      {"fill", "#777777"}});
    // The index line shows -1 as no pattern and any other index by its number.
    xml.Text(pattern < 0 ? std::string("no pattern (-1)") : "pattern " + std::to_string(pattern));
    xml.Close();
    // This second Close ends the panel's g element opened above.
    xml.Close();
  }
  // The file is written once, after all panels, in one call that replaces it.
  WriteFileBytes(picture, xml.Finish());
}

}  // namespace host
