// The preview panel's painting on Windows, in the look description.h gives.
#pragma once

#include <windows.h>

#include "dialog/window.h"

namespace dialog::detail {

// Answers WM_PAINT of the panel: the picture (in pixels at 96 DPI) at the given resolution, its
// notes in noteFont. Drawn in a bitmap first, then on the screen at once: no flicker while typing.
void PaintPreview(HWND panel, const PreviewPicture& picture, int dpi, HFONT noteFont);

}  // namespace dialog::detail
