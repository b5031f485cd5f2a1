// The preset dialog's preview: what one row would draw, along a short sample path (a straight run,
// then a turn). The row is taken as OK would store it, the real generator draws it on an exchange
// object of its own, and the commands it wrote are read back the way the host reads a reply.
#pragma once

#include <cstdint>
#include <vector>

#include "dialog/dialog_logic.h"
#include "dialog/window.h"
#include "generator/segment_limit.h"
#include "scene/scene.h"

// The sample path, in drawing units: from (0, 0) a straight run of kPreviewRun * s along +x, then
// a run of kPreviewTurn * s in the direction kPreviewTurnDeg (counter-clockwise from +x), where s
// is the larger of the pitch and half the width. Neither length is a whole number of pitches, so
// a pitched pattern shows its lead-in and lead-out. A pitched pattern draws at most about
// kPreviewMaxRepeats repeats: s is held to that many pitches over the whole path.
inline constexpr double kPreviewRun = 4.4;
inline constexpr double kPreviewTurn = 3.3;
inline constexpr double kPreviewTurnDeg = 120.0;
inline constexpr double kPreviewMaxRepeats = 120.0;
std::vector<drawing::Point> PreviewPath(int32_t ltyp, double pitch, double width);

// What the generator draws for the pattern ltyp (-1: the plain path) along path (over at most
// segmentLimit of its segments), with the given pitch and width, on an exchange object of its
// own, read back into lines and arcs as the host reads a reply. The previews and specline-host's
// gallery draw their patterns with it.
drawing::Scene PatternScene(int32_t ltyp, double pitch, double width,
                            const std::vector<drawing::Point>& path,
                            int32_t segmentLimit = kMaxSegments);

// The picture for a panel of the given size (pixels at 96 DPI): the path and the pattern fitted
// into the space above the notes, y turned down, arcs cut into short straight pieces; the notes
// give the pitch and width as OK would store them, and say so when an entry became 1.
dialog::PreviewPicture BuildPreviewPicture(const PresetRowInput& row, double panelWidth,
                                             double panelHeight);
