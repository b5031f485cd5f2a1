// The shapes of a drawing (app/scene) under the names the host tool's code uses: what gets drawn,
// and the reading of exchange files into it, belong to the program and the tool alike.
#pragma once

#include "app/scene/scene.h"
#include "app/scene/scene_from_exchange.h"

namespace host {

using drawing::AddExchangeDrawing;
using drawing::ArcShape;
using drawing::ArcSweepDeg;
using drawing::Bounds;
using drawing::CircleShape;
using drawing::DrawingLook;
using drawing::EllipsePoint;
using drawing::Item;
using drawing::MarkerKind;
using drawing::MarkerShape;
using drawing::Point;
using drawing::PolyShape;
using drawing::Scene;
using drawing::Shape;
using drawing::TextShape;
using drawing::Tone;

}  // namespace host
