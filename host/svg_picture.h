// Scenes as SVG: the drawing's y axis points up, the picture's down; every coordinate is mapped
// to pixels here, so stroke widths, markers and labels keep their pixel size at any scale.
#pragma once

#include <string>

#include "host/scene_names.h"
#include "host/xml_writer.h"

namespace host {

struct PixelBox {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};

// The extent actually used for fitting, as its centre and half sizes: halves of any two finite
// coordinates stay finite where their full distance may not (-1e308 to 1e308). An empty drawing
// gets a 100 x 100 area, a point-like one a unit area round its first corner, so the scale
// stays finite.
struct FitArea {
  Point centre;
  double halfWidth = 0.5;
  double halfHeight = 0.5;
};
FitArea FittingArea(const Bounds& drawing);

// Maps drawing coordinates into a pixel box, keeping the aspect ratio, centred, with a margin.
class Frame {
 public:
  Frame(const Bounds& drawing, const PixelBox& box, double margin);

  Point Map(Point p) const;
  double Scale() const { return scale_; }

 private:
  double scale_ = 1.0;
  Point centre_;       // of the fitted area, in drawing coordinates
  Point centrePixel_;  // where it lands: the middle of the box
};

// Opens the <svg> element (with a white background) that the items are written into.
void OpenSvg(XmlWriter& xml, double width, double height);

// Writes every item of the scene as a <g class="kind"> of its shapes; items marked onTop come
// last.
void WriteScene(XmlWriter& xml, const Scene& scene, const Frame& frame);

// A whole picture of the scene, sized to it: the longer side of the drawing gets `drawingSize`
// pixels, plus a margin all round.
std::string RenderPicture(const Scene& scene, double drawingSize = 1000.0);

// The colour of an item's tone and series (#rrggbb).
std::string ToneColour(Tone tone, int series);

}  // namespace host
