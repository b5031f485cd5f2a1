// The special-line generator: draws the chosen preset's pattern along the picked path of the
// exchange object, as line and arc commands (S_Line and S_Arc only).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/generator/segment_limit.h"

class TJGdata;

namespace detail {
// Entries 1..12 set to value; entry 0, never used, stays zero.
template <class T>
constexpr std::array<T, 13> PresetEntries(T value) {
  std::array<T, 13> entries{};
  for (size_t k = 1; k < entries.size(); ++k) entries[k] = value;
  return entries;
}
}  // namespace detail

// The twelve presets that TForm1 keeps: entries 1..12 are used, entry 0 never. A default
// TPresets holds the program's defaults, which a first run (no settings file) starts from.
struct TPresets {
  // the chosen preset, meaningful in 1..12
  int32_t no = 1;
  // pattern index 0..14, -1 for none (the pattern table's ltyp)
  std::array<int32_t, 13> ltyp = detail::PresetEntries<int32_t>(0);
  // pitch, in the host's millimetres
  std::array<double, 13> pit = detail::PresetEntries(10.0);
  // width, in the same unit
  std::array<double, 13> wid = detail::PresetEntries(10.0);
};

// Draws along at most SegmentLimit picked segments (1 in one-segment mode, kMaxSegments
// otherwise).
void DrawSpecialLine(TJGdata& JG, const TPresets& presets, int32_t SegmentLimit);
