// specline-host gallery: every pattern drawn by the real generator along one sample path, in a
// grid of captioned panels.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "scene.h"

namespace host {

// The sample path: a straight run, an acute turn, an obtuse turn and a segment shorter than
// the gallery's pitch.
std::vector<Point> GalleryPath();

// The fifteen captions of the dialog's pattern list, index 0 to 14.
const std::array<std::string_view, 15>& PatternCaptions();

// What the generator draws for the pattern index (-1: the plain path) along the points, with
// the given pitch and width, as reply items.
Scene PatternScene(int pattern, const std::vector<Point>& path, double pitch, double width);

void GalleryCommand(const std::filesystem::path& picture);

}  // namespace host
