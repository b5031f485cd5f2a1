// The captions every row's pattern list is filled with, as the user reads them. The Windows
// real-window test reads them back from the dialog itself; the FLTK dialog only draws them, so
// there its real-window test checks the order by the index each keyboard choice stores, and the
// text is checked here, on the list both dialogs are filled from.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "dialog/description.h"

namespace {

TEST(PatternCaptions, TheFifteenPatternsInIndexOrder) {
  constexpr std::array<std::u16string_view, 15> kExpected = {
      u"二重線",           // 0
      u"三重線",           // 1
      u"四重線",           // 2
      u"五重線",           // 3
      u"／＼(上半分)",     // 4: full-width slashes
      u"＼／(下半分)",     // 5
      u"／＼／",           // 6
      u"半円(上半分)",     // 7
      u"半円(下半分)",     // 8
      u"波線",             // 9
      u"波線(1/2楕円弧)",  // 10: an ASCII slash, which an FLTK menu would read as a submenu
      u"□□□",              // 11
      u"◇◇◇",              // 12
      u"○○○",              // 13
      u"○○○(重なり)",      // 14
  };
  using dialog::kPatternCaptions;
  ASSERT_EQ(kPatternCaptions.size(), kExpected.size());
  for (size_t i = 0; i < kExpected.size(); ++i) {
    EXPECT_TRUE(kPatternCaptions[i] == kExpected[i]) << "caption " << i << " differs";
  }
}

}  // namespace
