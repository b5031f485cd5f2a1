// The chooser's preview: what the checked row would draw along the request's own picked path, over
// the request's lines, arcs and circles, fitted to the panel.
//
// It must stay quick on any request the host can send (99 points over metres of drawing, pitches
// down to fractions of a millimetre), since it is rebuilt on every key typed into a pitch field:
// repeats too small to see are shown as the band they fill, arcs are cut by their size on the
// panel, and the vertices handed to the panel are bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialog/dialog_logic.h"
#include "dialog/window.h"
#include "scene/scene.h"

class TJGdata;

// Repeats drawn smaller than this on the panel (in pixels) are shown as a band.
inline constexpr double kChooserSmallestRepeat = 2.0;
// More repeats than this in the whole walk are shown as a band too.
inline constexpr double kChooserMostRepeats = 20000.0;
// The most vertices of pattern and backdrop handed to the panel, each.
inline constexpr std::size_t kChooserMostVertices = 60000;

// What a chooser run previews on, built once from the request: the picked path (points 1, 2, ...
// up to the first absent one) and the request's lines, arcs and circles with their extents.
struct ChooserRequest {
  int32_t segmentLimit = 1;
  std::vector<drawing::Point> path;
  std::vector<drawing::Shape> backdrop;  // PolyShape, ArcShape and CircleShape only
  std::vector<drawing::Bounds> extents;  // of each backdrop shape
};
ChooserRequest BuildChooserRequest(const TJGdata& request, int32_t segmentLimit);

// The picture for a panel of the given size (pixels at 96 DPI): the backdrop faintly (as the
// guide), the row's pattern along the path as OK would draw it (row == nullptr: the plain path),
// notes with the pitch and width. With fewer than two picked points it only says so.
dialog::PreviewPicture BuildChooserPicture(const ChooserRequest& request, const PresetRowInput* row,
                                           double panelWidth, double panelHeight);
