// How far one run of the special-line generator walks; the program, its tools and tests share it.
#pragma once

#include <cstdint>

// The most picked segments a polyline run draws. The exchange object holds 100 picked-point
// slots (IPoints, slot 0 unused) and the parser accepts points up to number 99, so a path has at
// most 99 points and 98 segments; this number must agree with both.
inline constexpr int32_t kMaxSegments = 98;
