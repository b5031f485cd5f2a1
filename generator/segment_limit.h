// How far one run of the special-line generator walks; the program, its tools and tests share it.
#pragma once

#include <cstdint>

#include "exchange/records.h"

// The most picked segments a polyline run draws. The parser reads picked points up to number 99
// into the exchange object's slots 1..99 (IPoints holds one slot per number, slot 0 unused), so a
// path has at most 99 points and 98 segments.
inline constexpr int32_t kMaxSegments = 98;
static_assert(kMaxSegments == exchange::kMaxPickedPoints - 1,
              "a polyline run walks every segment between the picked points the parser reads");
