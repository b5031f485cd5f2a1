// The text helpers every suite compares with: the program's conversion, the escaped form that
// keeps lone surrogate halves apart, and the strict reading of UTF-8 literals.
#include "tests/common/utf_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using specline_test::Utf16;
using specline_test::Utf8;
using specline_test::Utf8Escaped;

struct TextCase {
  const char* name;
  std::u16string text;
  std::string utf8;     // what Utf8 gives
  std::string escaped;  // what Utf8Escaped gives
};

TEST(TestCommonText, Utf8AndItsEscapedForm) {
  const std::vector<TextCase> cases = {
      {"ascii", u"ch 1", "ch 1", "ch 1"},
      {"hiragana", u"\u3042", "\xE3\x81\x82", "\xE3\x81\x82"},
      {"surrogate pair", u"\U0002000B", "\xF0\xA0\x80\x8B", "\xF0\xA0\x80\x8B"},
      // A high half followed by an ordinary character is no pair.
      {"high half before a letter", u"a\xD800z", "a\xEF\xBF\xBDz", "a\\uD800z"},
      {"high half at the end", u"a\xDBFF", "a\xEF\xBF\xBD", "a\\uDBFF"},
      {"low half alone", u"\xDC00", "\xEF\xBF\xBD", "\\uDC00"},
      {"high half before a pair", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80",
       "\\uD800\xF0\x90\x80\x80"},
      {"replacement character", u"\uFFFD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"backslash", u"C:\\a", "C:\\a", "C:\\\\a"},
      {"spelt-out escape", u"\\uD800", "\\uD800", "\\\\uD800"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8(c.text), c.utf8);
    EXPECT_EQ(Utf8Escaped(c.text), c.escaped);
  }
}

TEST(TestCommonText, Utf16ReadsWellFormedUtf8) {
  EXPECT_EQ(Utf16(""), u"");
  EXPECT_EQ(Utf16("z\xE3\x81\x82"), u"z\u3042");
  EXPECT_EQ(Utf16("\xF0\xA0\x80\x8B!"), u"\xD840\xDC0B!");
}

TEST(TestCommonText, Utf16RefusesBrokenUtf8) {
  const std::vector<std::string> broken = {
      "\x80",              // a continuation byte first
      "a\xE3\x81",         // a sequence cut short
      "\xC0\x80",          // an overlong NUL
      "\xED\xA0\x80",      // a surrogate written as UTF-8
      "\xF4\x90\x80\x80",  // above U+10FFFF
  };
  for (const std::string& bytes : broken) {
    EXPECT_THROW(Utf16(bytes), std::invalid_argument) << testing::PrintToString(bytes);
  }
}

}  // namespace
