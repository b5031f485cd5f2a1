// UTF-16 text pieces: positions are 0-based and count code units.
#include <gtest/gtest.h>

#include <string>

#include "support/MyFunc.h"

namespace {

// TextLength counts UTF-16 code units rather than characters, so a kana pair gives 2 and one emoji
// also gives 2.
TEST(TextLengthTest, CountsCodeUnits) {
  EXPECT_EQ(TextLength(u""), 0);
  EXPECT_EQ(TextLength(u"abc"), 3);
  EXPECT_EQ(TextLength(u"\u3042\u3044"), 2);
  // a character outside the Basic Multilingual Plane is a surrogate pair: two units
  EXPECT_EQ(TextLength(u"\U0001F600"), 2);
  // The explicit length keeps the embedded NUL inside the string, and TextLength counts it as an
  // ordinary unit.
  EXPECT_EQ(TextLength(std::u16string(u"a\0b", 3)), 3);
}

TEST(TextCharAtTest, TheUnitAtAZeroBasedPosition) {
  EXPECT_EQ(TextCharAt(u"abc", 0), u"a");
  EXPECT_EQ(TextCharAt(u"abc", 2), u"c");
  // TextCharAt returns a single unit, so the two halves of the pair U+1F600 (D83D DE00) come back
  // separately.
  EXPECT_EQ(TextCharAt(u"x\U0001F600", 1), u"\xD83D");
  EXPECT_EQ(TextCharAt(u"x\U0001F600", 2), u"\xDE00");
}

// A position past the end or below zero returns an empty text instead of failing.
TEST(TextCharAtTest, OutsideTheTextGivesAnEmptyText) {
  EXPECT_EQ(TextCharAt(u"abc", 3), u"");
  EXPECT_EQ(TextCharAt(u"abc", -1), u"");
  EXPECT_EQ(TextCharAt(u"", 0), u"");
}

// The text to find comes first and the text searched second; the result is the 0-based start of
// the first match.
TEST(TextPosTest, FirstOccurrenceOrMinusOne) {
  EXPECT_EQ(TextPos(u"lg", u"lgn1"), 0);
  EXPECT_EQ(TextPos(u"ly", u"lgn1"), -1);
  EXPECT_EQ(TextPos(u"n1", u"lgn1"), 2);
  EXPECT_EQ(TextPos(u"a", u"banana"), 1);
  EXPECT_EQ(TextPos(u"lgn1", u"lgn1"), 0);
  EXPECT_EQ(TextPos(u"lgn12", u"lgn1"), -1);
  // An empty search text gives -1, even inside an empty text.
  EXPECT_EQ(TextPos(u"", u"lgn1"), -1);
  EXPECT_EQ(TextPos(u"", u""), -1);
  EXPECT_EQ(TextPos(u"a", u""), -1);
  EXPECT_EQ(TextPos(u"\u3000", u"ab\u3000c"), 2);
}

// A negative start counts as 0, and a start at or past the length gives an empty text.
TEST(TextFromTest, FromStartToTheEnd) {
  EXPECT_EQ(TextFrom(u"abc", 0), u"abc");
  EXPECT_EQ(TextFrom(u"abc", 1), u"bc");
  EXPECT_EQ(TextFrom(u"abc", 2), u"c");
  EXPECT_EQ(TextFrom(u"abc", 3), u"");
  EXPECT_EQ(TextFrom(u"abc", 5), u"");
  EXPECT_EQ(TextFrom(u"abc", -2), u"abc");
  EXPECT_EQ(TextFrom(u"", 0), u"");
}

TEST(TextMidTest, AtMostCountUnitsFromStart) {
  EXPECT_EQ(TextMid(u"abcdef", 4, 5), u"ef");
  EXPECT_EQ(TextMid(u"abcdef", 1, 3), u"bcd");
  EXPECT_EQ(TextMid(u"abcdef", 0, 6), u"abcdef");
  EXPECT_EQ(TextMid(u"abcdef", 0, 0), u"");
  EXPECT_EQ(TextMid(u"abcdef", 2, -1), u"");
  // A start below zero is moved to 0 and the count is kept, so two units from 0 give "ab".
  EXPECT_EQ(TextMid(u"abcdef", -3, 2), u"ab");
  EXPECT_EQ(TextMid(u"abcdef", 6, 2), u"");
  EXPECT_EQ(TextMid(u"abcdef", 9, 2), u"");
  // A count near the int maximum must not overflow when added to the start; the result just stops
  // at the end.
  EXPECT_EQ(TextMid(u"abcdef", 1, 2147483647), u"bcdef");
}

// Space, U+3000 and every control below 0x20, NUL included, are removed, while DEL (0x7F) is kept.
TEST(StripBlanksTest, DropsBlanksIdeographicSpacesAndControls) {
  EXPECT_EQ(StripBlanks(u" a\u3000b\t"), u"ab");
  EXPECT_EQ(StripBlanks(u"  \u3000 \u3000"), u"");
  EXPECT_EQ(StripBlanks(u""), u"");
  EXPECT_EQ(StripBlanks(u"a b c"), u"abc");
  EXPECT_EQ(StripBlanks(u"\r\n\x1F!\x7F"), u"!\x7F");
  EXPECT_EQ(StripBlanks(std::u16string(u"x\0y", 3)), u"xy");
  // other spaces are kept: a no-break space and a half-width katakana
  EXPECT_EQ(StripBlanks(u"\u00A0\uFF71"), u"\u00A0\uFF71");
  EXPECT_EQ(StripBlanks(u"\U0001F600 "), u"\U0001F600");
}

// The tests pin the accepted ranges to 0x20–0x7E and U+FF61–U+FF9F; U+FF60 and U+FFA0 lie just
// outside.
TEST(IsHalfWidthTest, PrintableAsciiAndHalfWidthKatakana) {
  EXPECT_TRUE(IsHalfWidth(u"A"));
  EXPECT_TRUE(IsHalfWidth(u"~"));
  EXPECT_TRUE(IsHalfWidth(u" "));
  EXPECT_TRUE(IsHalfWidth(u"\uFF71"));   // half-width katakana a
  EXPECT_TRUE(IsHalfWidth(u"\uFF61"));   // half-width ideographic full stop
  EXPECT_TRUE(IsHalfWidth(u"\uFF9F"));   // half-width semi-voiced mark
  EXPECT_FALSE(IsHalfWidth(u"\u3042"));  // hiragana a
  EXPECT_FALSE(IsHalfWidth(u"\u3002"));  // ideographic full stop
  EXPECT_FALSE(IsHalfWidth(u"\t"));
  EXPECT_FALSE(IsHalfWidth(u"\x7F"));
  EXPECT_FALSE(IsHalfWidth(u"\x1F"));
  EXPECT_FALSE(IsHalfWidth(u"\uFF60"));
  EXPECT_FALSE(IsHalfWidth(u"\uFFA0"));
  EXPECT_FALSE(IsHalfWidth(u"\uFF21"));  // full-width A
  EXPECT_FALSE(IsHalfWidth(u""));
  EXPECT_FALSE(IsHalfWidth(u"\U0001F600"));
}

// The result is 1 for a high surrogate (D800–DBFF), 2 for a low one (DC00–DFFF) and 0 otherwise or
// when empty.
TEST(SurrogateKindTest, LooksAtTheFirstUnit) {
  EXPECT_EQ(SurrogateKind(u""), 0);
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(SurrogateKind(u"\U0001F600"), 1);
  EXPECT_EQ(SurrogateKind(u"\xD800"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDBFF"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDC00"), 2);
  EXPECT_EQ(SurrogateKind(u"\xDFFF"), 2);
  EXPECT_EQ(SurrogateKind(u"\xD7FF"), 0);
  EXPECT_EQ(SurrogateKind(u"\xE000"), 0);
  // Only the first unit decides, so a surrogate in second place is ignored.
  EXPECT_EQ(SurrogateKind(u"a\xD800"), 0);
}

}  // namespace
