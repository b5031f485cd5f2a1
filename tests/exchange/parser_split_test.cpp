// How the parser cuts a line into fields: blanks and tabs separate, a double quote or an equals
// sign turns splitting off for the rest of the line, and only the half-width characters are
// looked at. Seen through what the lines store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/exchange/exchange_test_support.h"

namespace {

using exchange_test::Parse;
using exchange_test::Utf8;

struct CircleOrArcCase {
  std::u16string line;
  int32_t circles;
  int32_t arcs;
};

// "ci" is a circle with exactly four fields and an arc with eight or more; a blank at the end
// adds an empty field.
TEST(ExchangeSplit, FieldCountDecidesCircleOrArc) {
  const std::vector<CircleOrArcCase> cases = {
      {u"ci 1 2 3", 1, 0},         {u"ci 1 2 3 ", 0, 0},         {u"  ci\t1  2\t\t3", 1, 0},
      {u"ci 1 2 3 4 5 6 7", 0, 1}, {u"ci 1 2 3 4 5 6 7 ", 0, 1}, {u"ci 1 2 3 4", 0, 0},
      {u"ci 1 2", 0, 0},           {u"ci\u30001 2 3", 0, 0},  // the ideographic space is no
                                                              // separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    EXPECT_EQ(d.EntCircN, c.circles);
    EXPECT_EQ(d.EntArcN, c.arcs);
    EXPECT_EQ(d.EntN, c.circles + c.arcs);
  }
}

TEST(ExchangeSplit, LeadingBlanksAndTabsAreSkipped) {
  TJGdata d;
  Parse(d, {u" \t ci 4 5 6"});
  ASSERT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntCirc[0].cx, 4.0);
  EXPECT_EQ(d.EntCirc[0].cy, 5.0);
  EXPECT_EQ(d.EntCirc[0].cr, 6.0);
}

struct TextFieldCase {
  std::u16string line;
  std::u16string text;  // what the text entity holds as st
};

TEST(ExchangeSplit, AQuoteKeepsTheRestOfTheLineAsOneField) {
  const std::vector<TextFieldCase> cases = {
      {u"ch 1 2 3 4 \"text with  two blanks", u"text with  two blanks"},
      {u"ch 1 2 3 4 ab\"c  d", u"abc  d"},            // the quote is dropped, the field goes on
      {u"ch 1 2 3 4 \"a \"b\" = c", u"a \"b\" = c"},  // once off, splitting stays off
      {u"ch 1 2 3 4 \"a\tb", u"a\tb"},                // a tab in a quoted text stays
      {u"ch\t1\t2\t3\t4\t\"x y", u"x y"},             // tabs separate like blanks
      {u"ch 1 2 3 4 \"", u""},
      {u"ch 1 2 3 4 \"  lead", u"  lead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st, c.text);
    EXPECT_EQ(d.EntText[0].x1, 1.0);
    EXPECT_EQ(d.EntText[0].y2, 4.0);
  }
}

TEST(ExchangeSplit, WithoutAQuoteTheTextIsTheSixthField) {
  TJGdata d;
  Parse(d, {u"ch 1 2 3 4 one two three"});
  ASSERT_EQ(d.EntTextN, 1);
  EXPECT_EQ(d.EntText[0].st, u"one");
}

TEST(ExchangeSplit, AQuoteAfterTheKeywordJoinsEverythingIntoFieldZero) {
  TJGdata d;
  Parse(d, {u"ch\"1 2 3 4 x"});
  EXPECT_EQ(d.EntN, 0);
}

// Full-width look-alikes of the special characters are ordinary characters; so are half-width
// katakana, surrogate pairs and lone surrogate halves.
TEST(ExchangeSplit, OnlyHalfWidthSpecialCharactersSplit) {
  const std::vector<TextFieldCase> cases = {
      {u"ch 1 2 3 4 \uFF41\uFF02\uFF42 \uFF43", u"\uFF41\uFF02\uFF42"},  // full-width quote
      {u"ch 1 2 3 4 a\uFF1Db c", u"a\uFF1Db"},                           // full-width equals
      {u"ch 1 2 3 4 \uFF71\uFF72 \uFF73", u"\uFF71\uFF72"},              // half-width katakana
      {u"ch 1 2 3 4 \U0002000B\U0002000B x", u"\U0002000B\U0002000B"},   // surrogate pairs
      {u"ch 1 2 3 4 \"\U0002000B \U0002000B", u"\U0002000B \U0002000B"},
      {u"ch 1 2 3 4 a\xD800 b", u"a\xD800"},      // a lone high half
      {u"ch 1 2 3 4 \xDC00\"x y", u"\xDC00x y"},  // a lone low half before a quote
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    TJGdata d;
    Parse(d, {c.line});
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st, c.text);
  }
}

TEST(ExchangeSplit, AnEqualsSignStaysAndEndsSplitting) {
  TJGdata d;
  Parse(d, {u"file=C:\\my drawings\\plan 1.jww"});
  EXPECT_EQ(d.ZumenFile, u"C:\\my drawings\\plan 1.jww");
  TJGdata lead;
  Parse(lead, {u"  file=D:\\x \"y\" = z"});
  EXPECT_EQ(lead.ZumenFile, u"D:\\x \"y\" = z");
}

TEST(ExchangeSplit, LinesOfBlanksOrAQuoteAloneChangeNothing) {
  const TJGdata fresh;
  TJGdata d;
  Parse(d, {u"", u" ", u"\t\t", u" \t \t", u"\"", u"  \"", u"\"   "});
  EXPECT_EQ(exchange_test::DumpModel(d), exchange_test::DumpModel(fresh));
}

// Fields beyond the 400th still count, and a name takes every one of them.
TEST(ExchangeSplit, NoFieldOfALongLineIsLost) {
  std::u16string line = u"lgnA";
  std::u16string expected = u"A";
  for (int k = 1; k <= 999; ++k) {
    const std::u16string number = exchange_test::Ascii(std::to_string(k));
    line += u"  ";
    line += number;
    expected += u' ';
    expected += number;
  }
  TJGdata d;
  Parse(d, {line});
  EXPECT_EQ(d.LGrpName[0], expected);

  // An arc with a thousand fields takes the first seven values.
  std::u16string arc = u"ci 1 2 3 4 5 6 7";
  for (int k = 0; k < 1000; ++k) arc += u" 9";
  Parse(d, {arc});
  ASSERT_EQ(d.EntArcN, 1);
  EXPECT_EQ(d.EntArc[0].ka, 7.0);
}

}  // namespace
