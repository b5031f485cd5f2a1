// The generator's frame: the choice of the preset, the dispatch over the pattern cases and the
// walk over the picked segments. The patterns themselves live in patterns/.
#include "SpecialLine.h"

#include <array>
#include <cmath>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "patterns/patterns.h"

namespace generator {
namespace {

using SegmentStep = void (*)(TJGdata&, const PickedPath&, int32_t, const PatternSize&);

// Case 0: the picked path itself.
void DrawPlainSegment(TJGdata& JG, const PickedPath& path, int32_t i, const PatternSize&) {
  WriteLine(JG, path.At(i), path.At(i + 1));
}

// The drawing step of each pattern case 0..15, the case being the preset's list index + 1.
constexpr std::array<SegmentStep, 16> kSteps{
    DrawPlainSegment,                                                                    // 0
    DrawParallelSegment, DrawParallelSegment, DrawParallelSegment, DrawParallelSegment,  // 1-4
    DrawZigzagSegment,   DrawZigzagSegment,   DrawZigzagSegment,                         // 5-7
    DrawWaveSegment,     DrawWaveSegment,     DrawWaveSegment,     DrawWaveSegment,      // 8-11
    DrawShapeSegment,    DrawShapeSegment,    DrawShapeSegment,    DrawShapeSegment,     // 12-15
};

constexpr int32_t kFirstPitchedCase = 5;

PatternSize ChoosePreset(const TPresets& presets) {
  PatternSize size;  // no pattern, pitch and width 10
  const int32_t no = presets.no;
  if (no < 1 || no > 12) return size;
  const size_t k = static_cast<size_t>(no);
  // Widened so that no list index, however odd, overflows on the way.
  const int64_t patternCase = int64_t{presets.ltyp[k]} + 1;
  if (patternCase < 0 || patternCase >= static_cast<int64_t>(kSteps.size())) {
    size.patternCase = -1;  // an unknown pattern draws nothing
    return size;
  }
  size.patternCase = static_cast<int32_t>(patternCase);
  if (size.patternCase > 0) {
    size.pitch = presets.pit[k];
    size.width = presets.wid[k];
  }
  return size;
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
  if (size.patternCase < 0) return nullptr;
  // A pitch of 0 (only a hand-edited settings file holds one) fits no whole number of repeats
  // anywhere; every segment is drawn plain, as one shorter than a pitch.
  if (size.patternCase >= kFirstPitchedCase && size.pitch == 0.0) return DrawPlainSegment;
  return kSteps[static_cast<size_t>(size.patternCase)];
}

}  // namespace
}  // namespace generator

void DrawSpecialLine(TJGdata& JG, const TPresets& presets, int32_t SegmentLimit) {
  using namespace generator;
  const PatternSize size = ChoosePreset(presets);
  SegmentStep step = StepFor(size);
  if (step == nullptr) return;
  const PickedPath path(JG.IPoints);
  if (size.patternCase >= kFirstPitchedCase && step != DrawPlainSegment &&
      TooManyRepeatsInAll(path, SegmentLimit, size.pitch)) {
    step = DrawPlainSegment;  // as a segment too dense to draw, the whole walk is drawn plain
  }
  // Point 1 is taken as it is; the path ends at the first absent point after it.
  for (int32_t i = 1; i <= SegmentLimit; ++i) {
    if (!path.Present(i + 1)) return;
    step(JG, path, i, size);
  }
}
