// The drawing steps of the pattern families, one call per segment i of the picked path (from
// point i to point i + 1). The segment walk in SpecialLine.cpp picks the step by pattern case.
#pragma once

#include <cstdint>

#include "frame.h"

namespace generator {

// Cases 1-4: two to five lines parallel to the path, mitred where segments meet.
void DrawParallelSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Cases 5-7: zigzags.
void DrawZigzagSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Cases 8-11: semicircles and waves.
void DrawWaveSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Cases 12-15: chains of rectangles, diamonds and ellipses.
void DrawShapeSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);

}  // namespace generator
