// Scenes as SVG: the drawing's y axis points up, the picture's down; every coordinate is mapped
// to pixels here, so stroke widths, markers and labels keep their pixel size at any scale.
#pragma once

#include <string>

#include "host/xml_writer.h"
#include "scene/fit.h"
#include "scene/scene.h"

namespace host {

// Opens the <svg> element (with a white background) that the items are written into.
void OpenSvg(XmlWriter& xml, double width, double height);

// Writes every item of the scene as a <g class="kind"> of its shapes; items marked onTop come
// last.
void WriteScene(XmlWriter& xml, const drawing::Scene& scene, const drawing::Frame& frame);

// A whole picture of the scene, sized to it: the longer side of the drawing gets `drawingSize`
// pixels, plus a margin all round.
std::string RenderPicture(const drawing::Scene& scene, double drawingSize = 1000.0);

// The colour of an item's tone and series (#rrggbb).
std::string ToneColour(drawing::Tone tone, int series);

}  // namespace host
