// The generator's frame: the choice of the preset, the dispatch over the pattern families and
// the walk over the picked segments. The patterns themselves live in patterns/.
#include "generator/SpecialLine.h"

#include <cmath>

#include "exchange/JwwGaibu.h"
#include "generator/pattern_table.h"
#include "generator/patterns/patterns.h"
#include "support/MyFunc.h"

namespace generator {
namespace {

using SegmentStep = void (*)(TJGdata&, const PickedPath&, int32_t, const PatternSize&);

// The plain family: the picked path itself.
void DrawPlainSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize&) {
  WriteLine(JG, path.At(i), path.At(i + 1));
}

SegmentStep StepOf(PatternFamily family) {
  switch (family) {
    case PatternFamily::Plain:
      return DrawPlainSegment;
    case PatternFamily::Parallel:
      return DrawParallelSegment;
    case PatternFamily::Zigzag:
      return DrawZigzagSegment;
    case PatternFamily::Wave:
      return DrawWaveSegment;
    case PatternFamily::Shape:
      return DrawShapeSegment;
  }
  return nullptr;
}

struct ChosenPattern {
  const PatternRow* row = nullptr;  // none: an unknown pattern, which draws nothing
  PatternSize size;                 // pitch and width 10 unless the preset gives them
};

ChosenPattern ChoosePreset(const TPresets& presets) {
  ChosenPattern chosen{&kPatternTable.front(), {}};  // no preset chosen: the plain path
  const int32_t no = presets.no;
  if (no < 1 || no > kPresetCount) return chosen;
  const size_t k = static_cast<size_t>(no);
  chosen.row = FindPattern(presets.ltyp[k]);
  if (chosen.row == nullptr) return chosen;
  chosen.size.family = chosen.row->family;
  chosen.size.variant = chosen.row->variant;
  if (chosen.row->family != PatternFamily::Plain) {
    chosen.size.pitch = presets.pit[k];
    chosen.size.width = presets.wid[k];
  }
  return chosen;
}

// The repeats that the walk of at most SegmentLimit segments would draw, in all. Each segment is
// already held to kMaxRepeatsPerSegment; this bounds the whole reply, which the host must read.
bool TooManyRepeatsInAll(const PickedPath& path, int32_t SegmentLimit, double pitch) {
  Extended total = 0;
  for (int32_t i = 1; i <= SegmentLimit && path.Present(i + 1); ++i) {
    const Point from = path.At(i);
    const Point to = path.At(i + 1);
    const Extended length = PointDistance(from.x, from.y, to.x, to.y);
    total += std::fabs(std::trunc(length / pitch));
    if (total > kMaxRepeatsPerWalk) return true;
  }
  return false;
}

SegmentStep StepFor(const PatternSize& size) {
  // A pitch of 0 (only a hand-edited settings file holds one) fits no whole number of repeats
  // anywhere; every segment is drawn plain, as one shorter than a pitch.
  if (IsPitched(size.family) && size.pitch == 0.0) return DrawPlainSegment;
  return StepOf(size.family);
}

}  // namespace
}  // namespace generator

void DrawSpecialLine(TJGdata& JG, const TPresets& presets, int32_t SegmentLimit) {
  using namespace generator;
  const ChosenPattern chosen = ChoosePreset(presets);
  if (chosen.row == nullptr) return;
  const PatternSize& size = chosen.size;
  SegmentStep step = StepFor(size);
  const PickedPath path(JG.IPoints);
  if (IsPitched(size.family) && step != DrawPlainSegment &&
      TooManyRepeatsInAll(path, SegmentLimit, size.pitch)) {
    step = DrawPlainSegment;  // as a segment too dense to draw, the whole walk is drawn plain
  }
  // Point 1 is taken as it is; the path ends at the first absent point after it.
  for (int32_t i = 1; i <= SegmentLimit; ++i) {
    if (!path.Present(i + 1)) return;
    step(JG, path, i, size);
  }
}
