// The file side of the exchange object: loading the exchange file in its encodings, the fixture
// with one line of every kind the host writes, and writing the output buffer back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/common/test_files.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/inspector.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using exchange_test::DumpModel;
using specline_test::ReadBytes;
using specline_test::TestFolder;
using specline_test::WriteBytes;
using I = TJGdataInspector;

std::filesystem::path DataFile(std::string_view name) {
  return std::filesystem::path(SPECLINE_TEST_DATA) / "exchange" / name;
}

void Open(TJGdata& d, const std::filesystem::path& path) {
  d.OpenTempFile(path.u16string());
}

// ---- The fixture: one line of every kind, in three encodings ----------------------------------

// What all_rows.*.txt hold, worked out line by line from the file.
void ExpectAllRowsModel(const TJGdata& d) {
  EXPECT_EQ(d.ZumenFile, u"C:\\\u56F3\u9762 \u30D5\u30A9\u30EB\u30C0\\sample.jww");
  EXPECT_EQ(d.Jikukaku, 30.5);
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(d.LGrpScale[k], static_cast<double>(k + 1));
  EXPECT_EQ(d.ZumenXsize, 420.0);
  EXPECT_EQ(d.ZumenYsize, 297.0);
  for (size_t k = 1; k <= 10; ++k) {
    const double kd = static_cast<double>(k);
    EXPECT_EQ(d.Mojisyu[k].w, kd);
    EXPECT_EQ(d.Mojisyu[k].h, kd + 0.5);
    EXPECT_EQ(d.Mojisyu[k].d, kd / 2);
    EXPECT_EQ(d.Mojisyu[k].col, static_cast<int32_t>(10 + k));
  }
  EXPECT_TRUE(d.Zusun);
  EXPECT_EQ(d.AreaX1, -10.0);
  EXPECT_EQ(d.AreaY1, -20.0);
  EXPECT_EQ(d.AreaX2, 30.25);
  EXPECT_EQ(d.AreaY2, 40.0);
  const std::vector<int32_t> rgb = {0, 255, 65280, 16711680, 1, 2, 3, 4};
  for (size_t k = 0; k < d.RGB.size(); ++k) EXPECT_EQ(d.RGB[k], k < 8 ? rgb[k] : 0) << k;

  // Layers: "lg3 1", its name, "lyA 2", its name.
  EXPECT_EQ(d.LGrpStat[3], 1);
  EXPECT_EQ(d.LGrpName[3], u"\u8EAF\u4F53 \u30B0\u30EB\u30FC\u30D7");
  EXPECT_EQ(d.LayStat[58], 2);
  EXPECT_EQ(d.LayName[58], u"\u58C1 \u82AF");
  EXPECT_EQ(d.CurLGrp, 3);
  EXPECT_EQ(d.CurLay, 10);
  EXPECT_EQ(d.CurCol, 10);
  EXPECT_EQ(d.CurLtp, 2);
  EXPECT_EQ(d.CurWid, 3);
  EXPECT_TRUE(d.WidF);
  EXPECT_EQ(d.CurFont, u"\uFF2D\uFF33 \u660E\u671D");
  EXPECT_EQ(d.CurMjs, 3);
  EXPECT_EQ(d.CurMjsW, 2.0);  // kind 3 is no free kind: the free sizes stay
  EXPECT_EQ(I::w_SlCol(d), 16711680);
  EXPECT_EQ(I::w_Mbs(d), 5);
  EXPECT_EQ(I::w_PtCol(d), 7);
  EXPECT_EQ(I::w_CrvNo(d), 1);

  // Picked points.
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_TRUE(d.IPoints[1].flg);
  EXPECT_EQ(d.IPoints[1].x, 100.0);
  EXPECT_EQ(d.IPoints[1].y, 200.0);
  EXPECT_EQ(d.IPoints[1].sta, 0);
  EXPECT_TRUE(d.IPoints[2].flg);
  EXPECT_EQ(d.IPoints[2].x, 300.0);
  EXPECT_EQ(d.IPoints[2].sta, 2);

  // The entity index, in the order of the file.
  const std::vector<std::pair<int32_t, int32_t>> order = {
      {4, 0},  {2, 0},  {3, 0},  {5, 0},  {6, 0},  {8, 0}, {9, 0}, {9, 1}, {11, 0},
      {10, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {1, 0}, {1, 1}, {7, 0}, {1, 2}};
  ASSERT_EQ(d.EntN, static_cast<int32_t>(order.size()));
  for (size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(d.EntNo[k].yn, order[k].first) << k;
    EXPECT_EQ(d.EntNo[k].no, order[k].second) << k;
  }

  // Every entity after the text has these attributes; points and marks take the point colour.
  const auto expectAttr = [](const TJwwEntAttr& a, int32_t ipNo, int32_t col, int32_t attr) {
    EXPECT_EQ(a.IPNo, ipNo);
    EXPECT_EQ(a.LGrp, 3);
    EXPECT_EQ(a.Lay, 10);
    EXPECT_EQ(a.Col, col);
    EXPECT_EQ(a.Ltp, 2);
    EXPECT_EQ(a.Wid, 3);
    EXPECT_EQ(a.Attr, attr);
  };

  ASSERT_EQ(d.EntTextN, 1);
  const TJwwEntText& t = d.EntText[0];
  expectAttr(t.att, 2, 13, 5);  // the tie "hhp2", bits "z1" "z3", the colour of text kind 3
  EXPECT_EQ(t.no, 0);
  EXPECT_EQ(t.cc, 5);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 3.0);
  EXPECT_EQ(t.mh, 3.5);
  EXPECT_EQ(t.md, 1.5);
  EXPECT_EQ(t.x1, 10.0);
  EXPECT_EQ(t.y1, 20.0);
  EXPECT_EQ(t.x2, 1.0);
  EXPECT_EQ(t.y2, 0.0);
  EXPECT_EQ(t.fo, u"\uFF2D\uFF33 \u660E\u671D");
  EXPECT_EQ(t.st, u"\u58C1\u306E\u6587\u5B57 \u30C6\u30B9\u30C8");

  ASSERT_EQ(d.EntCircN, 1);
  expectAttr(d.EntCirc[0].att, 0, 10, 0);
  EXPECT_EQ(d.EntCirc[0].cr, 5.0);
  ASSERT_EQ(d.EntArcN, 1);
  EXPECT_EQ(d.EntArc[0].cx, 1.0);
  EXPECT_EQ(d.EntArc[0].ea, 90.0);
  EXPECT_EQ(d.EntArc[0].he, 1.0);
  ASSERT_EQ(d.EntPntN, 1);
  expectAttr(d.EntPnt[0].att, 0, 7, 0);
  EXPECT_EQ(d.EntPnt[0].px, 5.0);
  EXPECT_EQ(d.EntPnt[0].py, 6.0);
  ASSERT_EQ(d.EntMarkN, 1);
  expectAttr(d.EntMark[0].att, 0, 7, 0);
  EXPECT_EQ(d.EntMark[0].ang, 45.0);
  EXPECT_EQ(d.EntMark[0].cod, 3);
  ASSERT_EQ(d.EntBlkN, 1);
  EXPECT_EQ(d.EntBlk[0].nam, u"\u30D6\u30ED\u30C3\u30AF");

  ASSERT_EQ(d.EntSld2N, 2);
  expectAttr(d.EntSld2[0].att, 0, 10, 0);
  EXPECT_EQ(d.EntSld2[0].Color, 16711680);
  EXPECT_EQ(d.EntSld2[0].x2, 10.0);
  EXPECT_EQ(d.EntSld2[1].x2, 5.0);  // "sl 0 0 0 0 5 5": first to third point
  EXPECT_EQ(d.EntSld2[1].y2, 5.0);
  ASSERT_EQ(d.EntSld4N, 1);
  EXPECT_EQ(d.EntSld4[0].x3, 10.0);
  EXPECT_EQ(d.EntSld4[0].y4, 10.0);
  ASSERT_EQ(d.EntSld3N, 1);
  EXPECT_EQ(d.EntSld3[0].x3, 5.0);
  EXPECT_EQ(d.EntSld3[0].y3, 8.0);
  ASSERT_EQ(d.EntSldCN, 1);
  EXPECT_EQ(d.EntSldC[0].da, 360.0);
  EXPECT_EQ(d.EntSldC[0].fl, 5);
  ASSERT_EQ(d.EntSldEN, 1);
  EXPECT_EQ(d.EntSldE[0].he, 0.5);
  EXPECT_EQ(d.EntSldE[0].ka, 30.0);
  EXPECT_EQ(d.EntSldE[0].fl, 100);
  ASSERT_EQ(d.EntSldON, 1);
  EXPECT_EQ(d.EntSldO[0].ri, 2.0);
  ASSERT_EQ(d.EntSldGN, 1);
  EXPECT_EQ(d.EntSldG[0].sa, 90.0);
  EXPECT_EQ(d.EntSldG[0].ri, 3.0);
  EXPECT_EQ(d.EntSldG[0].Color, 16711680);

  // The curve group, the dimension and the short "hn" line.
  ASSERT_EQ(d.EntLineN, 3);
  EXPECT_EQ(d.EntLine[0].CrvNo, 1);
  EXPECT_EQ(d.EntLine[0].x2, 100.0);
  EXPECT_EQ(d.EntLine[1].CrvNo, 1);
  EXPECT_EQ(d.EntLine[1].y2, 50.0);
  EXPECT_EQ(d.EntLine[2].CrvNo, 0);
  EXPECT_EQ(d.EntLine[2].x1, 0.0);
  EXPECT_EQ(d.EntLine[2].y1, 1.0);
  EXPECT_EQ(d.EntLine[2].x2, 2.0);
  EXPECT_EQ(d.EntLine[2].y2, 3.0);
  ASSERT_EQ(d.EntDimN, 1);
  const TJwwEntDim& dim = d.EntDim[0];
  expectAttr(dim.att, 0, 10, 0);
  expectAttr(dim.lin.att, 0, 10, 0);
  EXPECT_EQ(dim.lin.y1, -10.0);
  EXPECT_EQ(dim.lin.x2, 100.0);
  expectAttr(dim.txt.att, 0, 13, 0);
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.x1, 40.0);
  EXPECT_EQ(dim.txt.y1, -12.0);
  EXPECT_EQ(dim.txt.st, u"100");
  exchange_test::ExpectInvariants(d);
}

TEST(ExchangeFile, FixtureInUtf8WithMark) {
  TJGdata d;
  Open(d, DataFile("all_rows.utf8.txt"));
  EXPECT_TRUE(d.MojiCode);
  ExpectAllRowsModel(d);
}

TEST(ExchangeFile, FixtureInTheLegacyCodePage) {
  TJGdata d;
  Open(d, DataFile("all_rows.cp932.txt"));
  EXPECT_FALSE(d.MojiCode);
  ExpectAllRowsModel(d);
}

TEST(ExchangeFile, FixtureInUtf16) {
  TJGdata d;
  Open(d, DataFile("all_rows.utf16le.txt"));
  EXPECT_FALSE(d.MojiCode);
  ExpectAllRowsModel(d);
}

TEST(ExchangeFile, FixtureGivesTheSameModelInEveryEncoding) {
  TJGdata utf8;
  TJGdata legacy;
  TJGdata utf16;
  Open(utf8, DataFile("all_rows.utf8.txt"));
  Open(legacy, DataFile("all_rows.cp932.txt"));
  Open(utf16, DataFile("all_rows.utf16le.txt"));
  ASSERT_GT(utf8.EntN, 0);
  utf8.MojiCode = false;
  EXPECT_EQ(DumpModel(legacy), DumpModel(utf8));
  EXPECT_EQ(DumpModel(utf16), DumpModel(utf8));
}

// ---- Loading ----------------------------------------------------------------------------------

TEST(ExchangeFile, MissingFileLeavesTheDefaults) {
  TestFolder dir;
  TJGdata d;
  d.MojiCode = true;
  EXPECT_FALSE(d.OpenTempFile(dir.file(u"JWC_TEMP.TXT")));
  EXPECT_FALSE(d.MojiCode);
  d.MojiCode = false;
  const TJGdata fresh;
  EXPECT_EQ(DumpModel(d), DumpModel(fresh));
  // A folder of that name is no file either; nor is an empty name.
  d.OpenTempFile((dir / "").u16string());
  d.OpenTempFile(u"");
  EXPECT_EQ(DumpModel(d), DumpModel(fresh));
}

struct EncodingCase {
  std::string name;
  std::string bytes;
  bool mojiCode;
};

TEST(ExchangeFile, ByteOrderMarkDecidesTheEncoding) {
  using namespace std::string_literals;
  // "ci 1 2 3", a text line with the katakana "te" (U+30C6), and "hk 9", in each encoding.
  const std::vector<EncodingCase> cases = {
      {"utf8 mark",
       "\xEF\xBB\xBF"
       "ci 1 2 3\r\nch 0 0 1 0 \"\xE3\x83\x86\r\nhk 9\r\n",
       true},
      {"legacy", "ci 1 2 3\r\nch 0 0 1 0 \"\x83\x65\r\nhk 9\r\n", false},
      {"utf16 le",
       "\xFF\xFE"
       "c\0i\0 \0"
       "1\0 \0"
       "2\0 \0"
       "3\0\r\0\n\0"
       "c\0h\0 \0"
       "0\0 \0"
       "0\0 \0"
       "1\0 \0"
       "0\0 \0\"\0\xC6\x30\r\0\n\0"
       "h\0k\0 \0"
       "9\0"s,
       false},
      {"utf16 be",
       "\xFE\xFF"
       "\0c\0i\0 \0"
       "1\0 \0"
       "2\0 \0"
       "3\0\r\0\n"
       "\0c\0h\0 \0"
       "0\0 \0"
       "0\0 \0"
       "1\0 \0"
       "0\0 \0\"\x30\xC6\0\r\0\n"
       "\0h\0k\0 \0"
       "9"s,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir;
    WriteBytes(dir / "JWC_TEMP.TXT", c.bytes);
    TJGdata d;
    d.OpenTempFile(dir.file(u"JWC_TEMP.TXT"));
    EXPECT_EQ(d.MojiCode, c.mojiCode);
    EXPECT_EQ(d.EntCircN, 1);
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st, u"\u30C6");
    EXPECT_EQ(d.Jikukaku, 9.0);
  }
}

TEST(ExchangeFile, LoneLfAndLoneCrSplitLikeCrLf) {
  const std::string lines[] = {"pl", "0 0 1 0", "1 0 1 1", "#", "1 1 0 1"};
  const auto join = [&](std::string_view brk) {
    std::string out;
    for (const auto& l : lines) out += l + std::string(brk);
    return out;
  };
  TestFolder dir;
  std::vector<std::string> dumps;
  for (const std::string_view brk : {"\r\n", "\n", "\r"}) {
    WriteBytes(dir / "f.txt", join(brk));
    TJGdata d;
    d.OpenTempFile(dir.file(u"f.txt"));
    EXPECT_EQ(d.EntLineN, 3);
    dumps.push_back(DumpModel(d));
  }
  EXPECT_EQ(dumps[1], dumps[0]);
  EXPECT_EQ(dumps[2], dumps[0]);
  // Without a break after the last line, and with empty lines between, nothing changes.
  WriteBytes(dir / "f.txt", "pl\n\n0 0 1 0\r\n\r\n1 0 1 1\r\r#\n\n\r\n1 1 0 1");
  TJGdata d;
  d.OpenTempFile(dir.file(u"f.txt"));
  EXPECT_EQ(DumpModel(d), dumps[0]);
}

// The program's folder may have any name; the path reaches the file system as UTF-16.
TEST(ExchangeFile, AFolderWithJapaneseCharactersAndBlanks) {
  TestFolder dir;
  const std::filesystem::path folder = dir.path() / std::u16string(u"\u4F5C\u696D \u7528");
  std::filesystem::create_directory(folder);
  const std::u16string file = (folder / "JWC_TEMP.TXT").u16string();
  WriteBytes(folder / "JWC_TEMP.TXT", "ci 0 0 1\r\n");
  TJGdata d;
  d.OpenTempFile(file);
  EXPECT_EQ(d.EntCircN, 1);
  d.SendMem(u"0 0 1 1");
  d.SaveTempFile(file);
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.TXT"), "0 0 1 1\r\n");
}

TEST(ExchangeFile, LoadingAddsToWhatTheObjectHolds) {
  TestFolder dir;
  WriteBytes(dir / "f.txt", "ci 0 0 2\r\n");
  TJGdata d;
  exchange_test::Parse(d, {u"ci 0 0 1"});
  d.OpenTempFile(dir.file(u"f.txt"));
  ASSERT_EQ(d.EntCircN, 2);
  EXPECT_EQ(d.EntCirc[0].cr, 1.0);
  EXPECT_EQ(d.EntCirc[1].cr, 2.0);
}

// ---- Saving -----------------------------------------------------------------------------------

TEST(ExchangeFile, NothingBufferedWritesHq) {
  TestFolder dir;
  TJGdata d;
  WriteBytes(dir / "JWC_TEMP.TXT", "the host's request\r\n");
  EXPECT_FALSE(d.SaveTempFile(dir.file(u"JWC_TEMP.TXT")));
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "hq\r\n");
  d.MojiCode = true;
  d.SaveTempFile(dir.file(u"JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "\xEF\xBB\xBFhq\r\n");
  EXPECT_EQ(d.t_MemN, 0);
}

TEST(ExchangeFile, LinesAreWrittenUnchangedInOrder) {
  TestFolder dir;
  TJGdata d;
  d.SendMem(u"lc3");
  d.SendMem(u"ch 0 0 1 0 \"");  // a line ending in a quote is a line like any other
  d.SendMem(u"  two  blanks ");
  d.SendMem(u"");
  d.SendMem(u"ci 0 0 1");
  d.SaveTempFile(dir.file(u"out.txt"));
  EXPECT_EQ(ReadBytes(dir / "out.txt"),
            "lc3\r\nch 0 0 1 0 \"\r\n  two  blanks \r\n\r\nci 0 0 1\r\n");
  // The buffer keeps its lines, and saving again writes the same.
  EXPECT_EQ(d.t_MemN, 5);
  d.SaveTempFile(dir.file(u"again.txt"));
  EXPECT_EQ(ReadBytes(dir / "again.txt"), ReadBytes(dir / "out.txt"));
}

TEST(ExchangeFile, MojiCodeDecidesTheEncodingWritten) {
  TestFolder dir;
  TJGdata d;
  d.SendMem(u"ch 0 0 1 0 \"\u58C1\u306E\u6587\u5B57");
  d.SendMem(u"cn\"$\uFF2D\uFF33");
  d.SaveTempFile(dir.file(u"legacy.txt"));
  // CP932: kabe 95 C7, no 82 CC, moji 95 B6 8E 9A; full-width M 82 6C, S 82 72.
  EXPECT_EQ(ReadBytes(dir / "legacy.txt"),
            "ch 0 0 1 0 \"\x95\xC7\x82\xCC\x95\xB6\x8E\x9A\r\ncn\"$\x82\x6C\x82\x72\r\n");
  d.MojiCode = true;
  d.SaveTempFile(dir.file(u"utf8.txt"));
  EXPECT_EQ(ReadBytes(dir / "utf8.txt"),
            "\xEF\xBB\xBF"
            "ch 0 0 1 0 \"\xE5\xA3\x81\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97\r\n"
            "cn\"$\xEF\xBC\xAD\xEF\xBC\xB3\r\n");
}

TEST(ExchangeFile, ThousandAndOneLinesAreWrittenInOrder) {
  TestFolder dir;
  TJGdata d;
  std::string expected;
  for (int k = 1; k <= 1001; ++k) {
    const std::string line = "0 0 " + std::to_string(k) + " 0";
    d.SendMem(exchange_test::Ascii(line));
    expected += line + "\r\n";
  }
  EXPECT_EQ(d.t_Mem.size(), 2000u);
  d.SaveTempFile(dir.file(u"out.txt"));
  EXPECT_EQ(ReadBytes(dir / "out.txt"), expected);
}

// The reply follows the request: UTF-8 with its mark back to a host that wrote one, the legacy
// code page otherwise (UTF-16 included).
TEST(ExchangeFile, ReplyEncodingFollowsTheRequest) {
  struct Case {
    std::string fixture;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {"all_rows.utf8.txt", "\xEF\xBB\xBF\xE5\xA3\x81\r\n"},
      {"all_rows.cp932.txt", "\x95\xC7\r\n"},
      {"all_rows.utf16le.txt", "\x95\xC7\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    TestFolder dir;
    std::filesystem::copy_file(DataFile(c.fixture), dir / "JWC_TEMP.TXT");
    TJGdata d;
    d.OpenTempFile(dir.file(u"JWC_TEMP.TXT"));
    d.S_Init();
    d.SendMem(u"\u58C1");
    d.SaveTempFile(dir.file(u"JWC_TEMP.TXT"));
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), c.reply);
  }
}

TEST(ExchangeFile, AFileThatCannotBeCreatedIsNoError) {
  TestFolder dir;
  TJGdata d;
  d.SendMem(u"ci 0 0 1");
  EXPECT_FALSE(d.SaveTempFile((dir / "missing").u16string() + u"/JWC_TEMP.TXT"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(d.SaveTempFile(u""));
  // A folder in the file's place is not deleted.
  std::filesystem::create_directory(dir / "JWC_TEMP.TXT");
  d.SaveTempFile(dir.file(u"JWC_TEMP.TXT"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "JWC_TEMP.TXT"));
  EXPECT_EQ(d.t_MemN, 1);
  EXPECT_EQ(d.t_Mem[0], u"ci 0 0 1");
}

// Loading and saving answer false whatever happens; why the last of them failed stays on the
// object for whoever asks.
TEST(ExchangeFile, LastFileErrorTellsWhyTheLastLoadOrSaveFailed) {
  using platform::FileError;
  TestFolder dir;
  TJGdata d;
  EXPECT_EQ(d.LastFileError(), FileError::ok);
  d.OpenTempFile(dir.file(u"JWC_TEMP.TXT"));
  EXPECT_EQ(d.LastFileError(), FileError::missing);
  std::filesystem::create_directory(dir / "folder");
  d.OpenTempFile((dir / "folder").u16string());
  EXPECT_EQ(d.LastFileError(), FileError::is_folder);
  // A file with a NUL byte is no text; it is read all the same, as it always was.
  WriteBytes(dir / "binary.txt", std::string("ci 0 0 1\r\n\0\r\n", 13));
  d.OpenTempFile(dir.file(u"binary.txt"));
  EXPECT_EQ(d.LastFileError(), FileError::bad_encoding);
  EXPECT_EQ(d.EntCircN, 1);
  d.SaveTempFile((dir / "missing").u16string() + u"/JWC_TEMP.TXT");
  EXPECT_EQ(d.LastFileError(), FileError::missing);
  d.SaveTempFile((dir / "folder").u16string());
  EXPECT_EQ(d.LastFileError(), FileError::is_folder);
  d.SaveTempFile(dir.file(u"reply.txt"));
  EXPECT_EQ(d.LastFileError(), FileError::ok);
  d.OpenTempFile(dir.file(u"reply.txt"));
  EXPECT_EQ(d.LastFileError(), FileError::ok);
}

// The exchange file is the program's own and the host waits for the reply in it: one its user
// made read-only gets the reply all the same, readable and writable again for its owner.
TEST(ExchangeFile, AReadOnlyFileGetsTheReply) {
  TestFolder dir;
  const auto path = dir / "JWC_TEMP.TXT";
  WriteBytes(path, "request\r\n");
#ifdef _WIN32
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
#else
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
#endif
  TJGdata d;
  d.SendMem(u"ci 0 0 1");
  d.SaveTempFile(dir.file(u"JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(path), "ci 0 0 1\r\n");
#ifdef _WIN32
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
#else
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
#endif
  EXPECT_EQ(d.t_MemN, 1);
}

#ifdef _WIN32
// A reply file held open by another program without sharing: it can be neither replaced nor
// deleted, and stays as it was; the run goes on.
TEST(ExchangeFile, ALockedFileStaysAsItWas) {
  TestFolder dir;
  WriteBytes(dir / "JWC_TEMP.TXT", "request\r\n");
  const std::wstring path = (dir / "JWC_TEMP.TXT").wstring();
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  TJGdata d;
  d.SendMem(u"ci 0 0 1");
  d.SaveTempFile(dir.file(u"JWC_TEMP.TXT"));
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "request\r\n");
}
#endif

}  // namespace
