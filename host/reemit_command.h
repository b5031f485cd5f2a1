// specline-host reemit: a drawing read by the exchange library and written back whole as
// commands (S_EntAll, or S_EntAllp with polylines as blocks), with the attribute overrides.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace host {

struct ReemitOptions {
  std::filesystem::path input;
  std::filesystem::path output;
  bool polylines = false;
  // Layer group, layer, colour, line type, width, text colour, "cc" code, RGB of colour 10.
  std::array<int32_t, 8> overrides{-1, -1, -1, -1, -1, -1, -1, 0};
};

void ReemitCommand(const ReemitOptions& options);

}  // namespace host
