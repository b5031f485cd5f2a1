// The special-line generator: draws the chosen preset's pattern along the picked path of the
// exchange object, as line and arc commands (S_Line and S_Arc only).
#pragma once

#include <array>
#include <cstdint>

class TJGdata;

// The twelve presets that TForm1 keeps: entries 1..12 are used, entry 0 never.
struct TPresets {
  int32_t no = 1;                  // the chosen preset, meaningful in 1..12
  std::array<int32_t, 13> ltyp{};  // pattern index 0..14, -1 for none
  std::array<double, 13> pit{};    // pitch, in the host's millimetres
  std::array<double, 13> wid{};    // width, in the same unit
};

// Draws along at most SegmentLimit picked segments (1 in one-segment mode, 98 otherwise).
void DrawSpecialLine(TJGdata& JG, const TPresets& presets, int32_t SegmentLimit);
