// The drawing steps of the pattern families, one call per segment i of the picked path (from
// point i to point i + 1). The segment walk in SpecialLine.cpp picks the step by the pattern's
// family, and each step draws the variant the pattern table gives (PatternSize::variant).
#pragma once

#include <cstdint>

#include "generator/patterns/frame.h"

namespace generator {

// Two to five lines parallel to the path, mitred where segments meet.
void DrawParallelSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Zigzags.
void DrawZigzagSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Semicircles and waves.
void DrawWaveSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);
// Chains of rectangles, diamonds and ellipses.
void DrawShapeSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize& size);

}  // namespace generator
