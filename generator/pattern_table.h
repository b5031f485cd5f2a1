// The patterns a preset can hold, one row each: the number the preset stores (ltyp, which is also
// the index in the dialog's pattern list; -1 for none), the caption the list shows, and how the
// generator draws it (the family's drawing step, and which of the family's shapes).
//
// The dialog fills its list from the captions, the generator draws by family and variant, and
// specline-host's gallery shows one panel a row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The pattern families; each has one drawing step (generator/patterns/).
enum class PatternFamily : uint8_t {
  Plain,     // the picked path itself
  Parallel,  // lines parallel to the path
  Zigzag,    // zigzags, pitched
  Wave,      // semicircles and waves, pitched
  Shape,     // chains of closed shapes, pitched
};

struct PatternRow {
  int32_t ltyp;                 // the number a preset stores
  std::u16string_view caption;  // as the dialog's list shows it; none for the plain path
  PatternFamily family;
  // Which of its family's shapes, counted from 0: the index in the family's own table (the
  // parallel line sets, the zigzag strokes, the wave kinds, the shape kinds).
  uint8_t variant;
};

// In the order of ltyp, from -1.
inline constexpr std::array<PatternRow, 16> kPatternTable{{
    {-1, u"", PatternFamily::Plain, 0},
    {0, u"二重線", PatternFamily::Parallel, 0},        // two lines
    {1, u"三重線", PatternFamily::Parallel, 1},        // three
    {2, u"四重線", PatternFamily::Parallel, 2},        // four
    {3, u"五重線", PatternFamily::Parallel, 3},        // five
    {4, u"／＼(上半分)", PatternFamily::Zigzag, 0},    // teeth on the left
    {5, u"＼／(下半分)", PatternFamily::Zigzag, 1},    // teeth on the right
    {6, u"／＼／", PatternFamily::Zigzag, 2},          // across the full width
    {7, u"半円(上半分)", PatternFamily::Wave, 0},      // semicircles on the left
    {8, u"半円(下半分)", PatternFamily::Wave, 1},      // semicircles on the right
    {9, u"波線", PatternFamily::Wave, 2},              // a wave of semicircles
    {10, u"波線(1/2楕円弧)", PatternFamily::Wave, 3},  // a wave of half ellipses
    {11, u"□□□", PatternFamily::Shape, 0},             // rectangles
    {12, u"◇◇◇", PatternFamily::Shape, 1},             // diamonds
    {13, u"○○○", PatternFamily::Shape, 2},             // ellipses
    {14, u"○○○(重なり)", PatternFamily::Shape, 3},     // overlapping ellipses
}};

// The patterns of the dialog's list: ltyp 0 to 14.
inline constexpr int32_t kPatternCount = static_cast<int32_t>(kPatternTable.size()) - 1;

static_assert(
    [] {
      for (size_t i = 0; i < kPatternTable.size(); ++i) {
        if (kPatternTable[i].ltyp != static_cast<int32_t>(i) - 1) return false;
      }
      return true;
    }(),
    "the rows stand in the order of ltyp, from -1");

// The row of ltyp; none for a number outside -1..14 (such a preset draws nothing).
constexpr const PatternRow* FindPattern(int64_t ltyp) {
  if (ltyp < -1 || ltyp >= kPatternCount) return nullptr;
  return &kPatternTable[static_cast<size_t>(ltyp + 1)];
}

// Families drawn as repeats at the preset's pitch, with a lead-in and a lead-out.
constexpr bool IsPitched(PatternFamily family) {
  return family == PatternFamily::Zigzag || family == PatternFamily::Wave ||
         family == PatternFamily::Shape;
}
