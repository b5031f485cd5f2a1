// Whatever bytes stand in the exchange file, loading ends normally: no crash, no hang, no
// exception, and a model that keeps its invariants. The large inputs are made here, not stored.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/common/test_files.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/inspector.h"

namespace {

using exchange_test::ExpectInvariants;
using specline_test::TestFolder;
using specline_test::WriteBytes;

// Writes bytes as the exchange file and loads them into a fresh object.
class LoadBytes {
 public:
  explicit LoadBytes(std::string_view bytes) {
    WriteBytes(dir_ / "JWC_TEMP.TXT", bytes);
    EXPECT_NO_THROW(data_.OpenTempFile(dir_.file(u"JWC_TEMP.TXT")));
  }
  TJGdata& operator*() { return data_; }
  TJGdata* operator->() { return &data_; }

 private:
  TestFolder dir_;
  TJGdata data_;
};

std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(ExchangeRobustness, RandomBytesInEveryEncoding) {
  const std::vector<std::string> marks = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  for (size_t k = 0; k < marks.size(); ++k) {
    SCOPED_TRACE(k);
    LoadBytes d(marks[k] + RandomBytes(1 << 20, static_cast<uint32_t>(k + 1)));
    ExpectInvariants(*d);
    EXPECT_EQ(d->MojiCode, k == 1);
  }
}

// Lines made of the host's keywords, numbers good and bad, and the splitting characters in random
// order reach every row of the parser with odd field counts and values.
TEST(ExchangeRobustness, RandomLinesOfKeywordsAndNumbers) {
  const std::vector<std::u16string> tokens = {u"ci",
                                              u"sl",
                                              u"sc",
                                              u"so",
                                              u"pt",
                                              u"BL",
                                              u"ch",
                                              u"cs",
                                              u"hp1",
                                              u"hp99ln",
                                              u"hhp3ch",
                                              u"lg",
                                              u"lgF",
                                              u"lgn",
                                              u"lyn",
                                              u"ly",
                                              u"lyZ",
                                              u"lc10",
                                              u"lt",
                                              u"lw",
                                              u"cn",
                                              u"cn0",
                                              u"cn$",
                                              u"cc9",
                                              u"z1",
                                              u"z5",
                                              u"pn",
                                              u"pl",
                                              u"msg",
                                              u"#",
                                              u"hrgb",
                                              u"hs",
                                              u"hcw",
                                              u"file=",
                                              u"\"",
                                              u"=",
                                              u" ",
                                              u"  ",
                                              u"\t",
                                              u"0",
                                              u"1",
                                              u"-2.5",
                                              u"1e999999",
                                              u"1e-999999",
                                              u"nan",
                                              u"inf",
                                              u"$FF",
                                              u"0x",
                                              u"99999999999999999999",
                                              u"-",
                                              u"\u3000",
                                              u"\uFF41",
                                              u"\xD800",
                                              u"\xDC00",
                                              u"\U0002000B",
                                              u"\0"};
  std::mt19937 random(7);
  TJGdata d;
  std::u16string line;
  for (int k = 0; k < 100000; ++k) {
    line.clear();
    const size_t count = random() % 14;
    for (size_t t = 0; t < count; ++t) {
      line += tokens[random() % tokens.size()];
      if (random() % 3 != 0) line += u' ';
    }
    TJGdataInspector::ParseTempLine(d, line);
  }
  ExpectInvariants(d);
  EXPECT_GT(d.EntN, 0);
  EXPECT_LE(TJGdataInspector::w_LGrp(d), 15);
  EXPECT_LE(TJGdataInspector::w_Lay(d), 15);
}

TEST(ExchangeRobustness, NulBytesAreOrdinaryCharacters) {
  using namespace std::string_literals;
  LoadBytes d("hk 5\n\0\0\0\nci 1 2 3\n\0ci 4 5 6\nci 1\0 2 3\nch 0 0 1 0 \"a\0b\n"s);
  EXPECT_EQ(d->Jikukaku, 5.0);
  ASSERT_EQ(d->EntCircN, 2);
  EXPECT_EQ(d->EntCirc[0].cx, 1.0);
  EXPECT_EQ(d->EntCirc[1].cx, 0.0);  // "1\0" is no number
  ASSERT_EQ(d->EntLineN, 1);         // "\0ci" is no keyword: four fields make a line
  EXPECT_EQ(d->EntLine[0].y1, 4.0);
  ASSERT_EQ(d->EntTextN, 1);
  EXPECT_EQ(d->EntText[0].st, u"a"s + u'\0' + u"b");
  ExpectInvariants(*d);
}

TEST(ExchangeRobustness, InvalidUtf8AfterTheMark) {
  LoadBytes d(
      "\xEF\xBB\xBF"
      "ci 1 2 3\n\xFF\xFE\xC3\nci \xC3 2 3\n\xED\xA0\x80 1 2 3\n"
      "\xF4\x90\x80\x80\xC0\xAF\nhk 4\n");
  EXPECT_TRUE(d->MojiCode);
  EXPECT_EQ(d->EntCircN, 2);
  EXPECT_EQ(d->EntLineN, 1);
  EXPECT_EQ(d->Jikukaku, 4.0);
  ExpectInvariants(*d);
}

TEST(ExchangeRobustness, InvalidLegacyBytes) {
  // Lead bytes without their trail byte, and bytes that CP932 leaves undefined.
  LoadBytes d("ci 1 2 3\n\x81\n\x82 \xA0\xFD\xFE\xFF\nhk 4\n\x81");
  EXPECT_FALSE(d->MojiCode);
  EXPECT_EQ(d->EntCircN, 1);
  EXPECT_EQ(d->Jikukaku, 4.0);
  ExpectInvariants(*d);
}

TEST(ExchangeRobustness, Utf16OfOddLengthAndLoneSurrogates) {
  using namespace std::string_literals;
  LoadBytes le(
      "\xFF\xFE"
      "c\0i\0 \0"
      "1\0 \0"
      "2\0 \0"
      "3\0\n\0"
      "\x00\xD8 \0"
      "1\0 \0"
      "2\0 \0"
      "3\0\n\0"
      "x"s);
  EXPECT_EQ(le->EntCircN, 1);
  EXPECT_EQ(le->EntLineN, 1);  // a lone high surrogate is field 0 of a line
  ExpectInvariants(*le);
  LoadBytes be(
      "\xFE\xFF"
      "\0c\0i\0 \0"
      "1\0 \0"
      "2\0 \0"
      "3\0\n\xDC\0"
      "x"s);
  EXPECT_EQ(be->EntCircN, 1);
  ExpectInvariants(*be);
}

TEST(ExchangeRobustness, AFiftyMegabyteLine) {
  std::string bytes = " 1";
  while (bytes.size() < (50u << 20)) bytes += bytes;  // doubling: quick also under sanitizers
  bytes = "ci" + bytes + "\nci 1 2 3\n";
  LoadBytes d(bytes);
  // The long "ci" line has millions of fields: an arc from its first seven values.
  ASSERT_EQ(d->EntArcN, 1);
  EXPECT_EQ(d->EntArc[0].ka, 1.0);
  EXPECT_EQ(d->EntCircN, 1);
  ExpectInvariants(*d);
}

TEST(ExchangeRobustness, AFiftyMegabyteQuotedText) {
  std::string bytes = "ch 0 0 1 0 \"";
  bytes.append(50u << 20, 'x');
  bytes += " end\r\n";
  LoadBytes d(bytes);
  ASSERT_EQ(d->EntTextN, 1);
  EXPECT_EQ(d->EntText[0].st.size(), (50u << 20) + 4);
  EXPECT_EQ(d->EntText[0].st.substr(d->EntText[0].st.size() - 4), u" end");
}

TEST(ExchangeRobustness, TenMillionEmptyLines) {
  std::string bytes(10'000'000, '\n');
  bytes += "ci 1 2 3\r\n";
  LoadBytes d(bytes);
  EXPECT_EQ(d->EntCircN, 1);
  EXPECT_EQ(d->EntN, 1);
}

TEST(ExchangeRobustness, LinesOfTenThousandFields) {
  std::string many;
  for (int k = 1; k <= 10000; ++k) {
    many += ' ';
    many += std::to_string(k);
  }
  LoadBytes d("hrgb" + many + "\nlgnX" + many + "\nci" + many + "\nsl" + many + "\nch" + many +
              "\nBL" + many + "\n" + many + "\nhp1" + many + "\n");
  for (size_t k = 0; k < d->RGB.size(); ++k) EXPECT_EQ(d->RGB[k], static_cast<int32_t>(k + 1));
  const std::u16string& name = d->LGrpName[0];
  EXPECT_EQ(name.substr(0, 6), u"X 1 2 ");
  EXPECT_EQ(name.substr(name.size() - 6), u" 10000");
  EXPECT_EQ(name.size(), 1 + many.size());
  ASSERT_EQ(d->EntArcN, 1);
  EXPECT_EQ(d->EntArc[0].ka, 7.0);
  ASSERT_EQ(d->EntSld4N, 1);
  EXPECT_EQ(d->EntSld4[0].y4, 8.0);
  ASSERT_EQ(d->EntTextN, 1);
  EXPECT_EQ(d->EntText[0].st, u"5");
  ASSERT_EQ(d->EntBlkN, 1);
  EXPECT_EQ(d->EntBlk[0].nam, u"3");
  EXPECT_EQ(d->EntLineN, 0);
  EXPECT_TRUE(d->IPoints[1].flg);
  EXPECT_EQ(d->IPoints[1].y, 2.0);
  ExpectInvariants(*d);
}

// A number too large for a double, or not a number at all, reads as 0; one too small to tell
// from 0 is 0, and 400 nines after the point round to 1. Integers of 400 digits are invalid,
// one digit after "lg", "ly" and "cc" is read alone.
TEST(ExchangeRobustness, NumbersTooLargeOrTooLong) {
  const std::string digits(400, '9');
  LoadBytes d("ci 1e999999 -1e999999 " + digits + "\nci 1e-999999 0." + digits + " " + digits +
              "." + digits + "\nhk 1e308\nhzs 1e309 -1e309\nhp" + digits + " 1 2\nhhp" + digits +
              "\nlc" + digits + " " + digits + "\ncn0 " + digits + " 1e999999 -" + digits + " " +
              digits + "\ncc" + digits + "\nlg" + digits + "\nly" + digits + "\npt 0x" +
              std::string(400, 'F') + " $" + digits + "\n");
  ASSERT_EQ(d->EntCircN, 2);
  EXPECT_EQ(d->EntCirc[0].cx, 0.0);
  EXPECT_EQ(d->EntCirc[0].cy, 0.0);
  EXPECT_EQ(d->EntCirc[0].cr, 0.0);
  EXPECT_EQ(d->EntCirc[1].cx, 0.0);
  EXPECT_EQ(d->EntCirc[1].cy, 1.0);
  EXPECT_EQ(d->EntCirc[1].cr, 0.0);
  EXPECT_EQ(d->Jikukaku, 1e308);
  // read as 0, not left at the default sheet of 1189 by 841
  EXPECT_EQ(d->ZumenXsize, 0.0);
  EXPECT_EQ(d->ZumenYsize, 0.0);
  // picked point number 0 is none
  EXPECT_EQ(d->IPointN, 0);
  // colour 0 (the default is 1), free text kind 0 with every value 0 (the defaults are not)
  EXPECT_EQ(d->CurCol, 0);
  EXPECT_EQ(d->CurMjs, 0);
  EXPECT_EQ(d->CurMjsW, 0.0);
  EXPECT_EQ(d->CurMjsH, 0.0);
  EXPECT_EQ(d->CurMjsD, 0.0);
  EXPECT_EQ(d->CurMjsC, 0);
  // "cc9" lies outside 0 to 8
  EXPECT_EQ(TJGdataInspector::w_Mbs(d.operator->()[0]), 0);
  EXPECT_EQ(d->CurLGrp, 9);
  EXPECT_EQ(d->CurLay, 9);
  // hexadecimal is no real number, nor is "$"
  ASSERT_EQ(d->EntPntN, 1);
  EXPECT_EQ(d->EntPnt[0].px, 0.0);
  EXPECT_EQ(d->EntPnt[0].py, 0.0);
  // "hhp" with 400 digits ties nothing
  EXPECT_EQ(d->EntPnt[0].att.IPNo, 0);
  ExpectInvariants(*d);
}

TEST(ExchangeRobustness, LinesOfOnlySplittingCharacters) {
  LoadBytes d("=\n==\n\"\"\"\n\t\t\n= = = =\n\" \" \" \"\n \t\"\t= \n");
  EXPECT_EQ(d->EntN, 0);
  EXPECT_TRUE(d->ZumenFile.empty());
  ExpectInvariants(*d);
}

}  // namespace
