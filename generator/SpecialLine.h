// The special-line generator: draws the chosen preset's pattern along the picked path of the
// exchange object, as line and arc commands (S_Line and S_Arc only).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/segment_limit.h"

class TJGdata;

// The number of presets TForm1 keeps, numbered from 1: the dialog shows one row each, and the
// settings file keeps each one's pattern, pitch and width.
inline constexpr int32_t kPresetCount = 12;

// One value for each preset, in entries 1..kPresetCount; entry 0 is never used.
template <class T>
using PresetArray = std::array<T, kPresetCount + 1>;

namespace detail {
// Entries 1..kPresetCount set to value; entry 0, never used, stays zero.
template <class T>
constexpr PresetArray<T> PresetEntries(T value) {
  PresetArray<T> entries{};
  for (size_t k = 1; k < entries.size(); ++k) entries[k] = value;
  return entries;
}
}  // namespace detail

// The presets that TForm1 keeps. A default TPresets holds the program's defaults, which a first
// run (no settings file) starts from.
struct TPresets {
  // the chosen preset, meaningful in 1..kPresetCount
  int32_t no = 1;
  // pattern index 0..14, -1 for none (the pattern table's ltyp)
  PresetArray<int32_t> ltyp = detail::PresetEntries<int32_t>(0);
  // pitch, in the host's millimetres
  PresetArray<double> pit = detail::PresetEntries(10.0);
  // width, in the same unit
  PresetArray<double> wid = detail::PresetEntries(10.0);
};

// Draws along at most SegmentLimit picked segments (1 in one-segment mode, kMaxSegments
// otherwise).
void DrawSpecialLine(TJGdata& JG, const TPresets& presets, int32_t SegmentLimit);
