// specline-host gallery: every pattern drawn by the real generator along one sample path, in a
// grid of captioned panels.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace host {

// The sample path: a straight run, an acute turn, an obtuse turn and a segment shorter than
// the gallery's pitch.
std::vector<drawing::Point> GalleryPath();

// The caption of the panel of a pattern index: the dialog's caption of the pattern (from the
// pattern table), "plain path" for -1.
std::string PanelCaption(int pattern);

void GalleryCommand(const std::filesystem::path& picture);

}  // namespace host
