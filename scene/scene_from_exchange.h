// Turns the entities held by an exchange object into scene items, one item per entity.
#pragma once

#include "scene/scene.h"

class TJGdata;

namespace drawing {

struct DrawingLook {
  Tone tone = Tone::Request;
  int series = 0;
  bool pickedPoints = false;  // mark and number the picked points ("hp") too
};

// Item kinds: "line", "circle", "arc", "text", "point", "mark", "dim", "block", "solid" (every
// kind of solid) and "ipoint" (a picked point).
void AddExchangeDrawing(Scene& scene, const TJGdata& data, const DrawingLook& look);

}  // namespace drawing
