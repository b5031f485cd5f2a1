// A path near the top of the double range with a width as large: whatever overflows to infinity
// on the way is left out of the reply, and nothing is drawn through the origin in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/generator/drawing_output.h"

namespace generator_test {
namespace {

// One segment of 25 along +x at y = 1.7e308, pitch 10: 2 whole pitches, remainder 5, so the
// pattern starts at x = 2.5. Along +x the segment's frame is the drawing's own (angle 0: no
// rounding from the rotation), and the width 1e308 puts the left edge at 1.7e308 + 5e307, past
// the largest double (about 1.8e308), the right edge at 1.7e308 - 5e307 = 1.2e308.
const std::vector<Pt> kHighSegment{{0, 1.7e308}, {25, 1.7e308}};

TEST(Overflow, RectangleChainKeepsOnlyItsRightEdges) {
  // Each rectangle runs from a tenth of the pitch (1) to nine tenths (9) of its pitch, the
  // pitches starting at 2.5 and 12.5: x from 3.5 to 11.5 and from 13.5 to 21.5. Of its four
  // sides (left near corner, right near, right far, left far, back) only the right edge has no
  // corner on the overflowing left edge.
  EXPECT_EQ(DrawLines(kHighSegment, {.ltyp = kRectangles, .pitch = 10, .width = 1e308}),
            (std::vector<std::string>{"3.5 1.2E308 11.5 1.2E308", "13.5 1.2E308 21.5 1.2E308"}));
}

TEST(Overflow, LeftTeethLoseEverythingAfterTheFirstTooth) {
  // The first stroke climbs to the overflowing left edge and the pen never comes back from
  // infinity: of the whole segment only the lead-in from 0 to 2.5 remains.
  EXPECT_EQ(DrawLines(kHighSegment, {.ltyp = kZigzagLeft, .pitch = 10, .width = 1e308}),
            (std::vector<std::string>{"0 1.7E308 2.5 1.7E308"}));
}

TEST(Overflow, RightTeethStayInsideTheRangeAndAreAllDrawn) {
  // The same segment with the teeth on the right: every stroke ends at 1.2e308 or back on the
  // path, so the control case writes all six lines.
  EXPECT_EQ(DrawLines(kHighSegment, {.ltyp = kZigzagRight, .pitch = 10, .width = 1e308}),
            (std::vector<std::string>{"0 1.7E308 2.5 1.7E308", "2.5 1.7E308 7.5 1.2E308",
                                      "7.5 1.2E308 12.5 1.7E308", "12.5 1.7E308 17.5 1.2E308",
                                      "17.5 1.2E308 22.5 1.7E308", "22.5 1.7E308 25 1.7E308"}));
}

}  // namespace
}  // namespace generator_test
