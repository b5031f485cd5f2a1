// Round trip: a drawing written back with S_EntAll (or S_EntAllp) and read again by the parser
// must come back entity for entity, in the same order, with the same geometry, texts and
// attributes, except what command lines cannot carry:
//  - blocks (never written back) and picked-point ties (no "hhp" is written);
//  - the line type and width of texts, and the line type of points, marks and solids, and the
//    width of three- and four-point solids and of "sc", "so", "sg" solids (no command for them);
//  - the RGB value of a solid whose colour is not 10 (it only travels with colour 10);
//  - sizes and colour of texts of the numbered kinds 1..10: they come from the host's text-kind
//    table, which the commands do not carry (the reader takes its own table);
//  - the attribute bits of a dimension: they arrive before "msg" and the reader gives them to
//    the dimension line, not to the dimension.
// S_EntAllp moves the curve-group lines behind everything else; the groups come back as groups,
// numbered 1, 2, ... in the order of their old numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "exchange/counted.h"
#include "tests/commands/command_test_util.h"
#include "tests/common/test_files.h"
#include "tests/common/utf_text.h"
#include "tests/exchange/exchange_test_support.h"

namespace {

// Texts compare exactly (a lone surrogate half stays itself) and fail readably.
using specline_test::Utf8Escaped;

// ---- The order in which the entities must come back -----------------------------------------

std::vector<int32_t> EntAllOrder(const TJGdata& d) {
  std::vector<int32_t> order;
  for (int32_t i = 0; i < d.EntN; ++i) {
    const int32_t yn = d.EntNo[static_cast<size_t>(i)].yn;
    if (yn >= 1 && yn <= 15 && yn != kEntBlk) order.push_back(i);
  }
  return order;
}

int32_t CrvNoAt(const TJGdata& d, int32_t pos) {
  const TJwwEntNo& e = d.EntNo[static_cast<size_t>(pos)];
  return e.yn == kEntLine ? d.EntLine[static_cast<size_t>(e.no)].CrvNo : 0;
}

std::vector<int32_t> EntAllpOrder(const TJGdata& d) {
  std::vector<int32_t> order;
  std::map<int32_t, std::vector<int32_t>> groups;
  for (const int32_t pos : EntAllOrder(d)) {
    const int32_t crv = CrvNoAt(d, pos);
    if (crv > 0) {
      groups[crv].push_back(pos);
    } else {
      order.push_back(pos);
    }
  }
  for (const auto& [crv, positions] : groups) {
    order.insert(order.end(), positions.begin(), positions.end());
  }
  return order;
}

// ---- Comparing one entity --------------------------------------------------------------------

void ExpectGridAndBits(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  EXPECT_EQ(a.LGrp, b.LGrp);
  EXPECT_EQ(a.Lay, b.Lay);
  EXPECT_EQ(a.Attr, b.Attr);
}

void ExpectLineAttr(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  ExpectGridAndBits(a, b);
  EXPECT_EQ(a.Col, b.Col);
  EXPECT_EQ(a.Ltp, b.Ltp);
  EXPECT_EQ(a.Wid, b.Wid);
}

void ExpectSolidAttr(const TJwwEntAttr& a, int32_t aColor, const TJwwEntAttr& b, int32_t bColor,
                     bool withWidth) {
  ExpectGridAndBits(a, b);
  EXPECT_EQ(a.Col, b.Col);
  if (a.Col == 10) {
    EXPECT_EQ(aColor, bColor);
  }
  if (withWidth) {
    EXPECT_EQ(a.Wid, b.Wid);
  }
}

void ExpectText(const TJwwEntText& a, const TJwwEntText& b, const std::u16string& curFont) {
  EXPECT_EQ(a.no, b.no);
  EXPECT_EQ(a.cc, b.cc);
  EXPECT_EQ(a.cn, b.cn);
  if (a.cn < 1 || a.cn > 10) {
    EXPECT_EQ(a.mw, b.mw);
    EXPECT_EQ(a.mh, b.mh);
    EXPECT_EQ(a.md, b.md);
    EXPECT_EQ(a.att.Col, b.att.Col);
  }
  EXPECT_EQ(a.x1, b.x1);
  EXPECT_EQ(a.y1, b.y1);
  EXPECT_EQ(a.x2, b.x2);
  EXPECT_EQ(a.y2, b.y2);
  const std::u16string font = (a.fo.empty() || a.fo == u"<>") ? curFont : a.fo;
  EXPECT_EQ(Utf8Escaped(font), Utf8Escaped(b.fo));
  EXPECT_EQ(Utf8Escaped(a.st), Utf8Escaped(b.st));
}

// Entity at position pa of a against position pb of b.
void ExpectSameEntity(const TJGdata& a, int32_t pa, const TJGdata& b, int32_t pb,
                      int32_t expectedCrvNo) {
  const TJwwEntNo& ea = a.EntNo[static_cast<size_t>(pa)];
  const TJwwEntNo& eb = b.EntNo[static_cast<size_t>(pb)];
  ASSERT_EQ(ea.yn, eb.yn);
  const auto ia = static_cast<size_t>(ea.no);
  const auto ib = static_cast<size_t>(eb.no);
  switch (ea.yn) {
    case kEntLine: {
      const TJwwEntLine &x = a.EntLine[ia], &y = b.EntLine[ib];
      ExpectLineAttr(x.att, y.att);
      EXPECT_EQ(y.CrvNo, expectedCrvNo);
      EXPECT_EQ(x.x1, y.x1);
      EXPECT_EQ(x.y1, y.y1);
      EXPECT_EQ(x.x2, y.x2);
      EXPECT_EQ(x.y2, y.y2);
      break;
    }
    case kEntCircle: {
      const TJwwEntCircle &x = a.EntCirc[ia], &y = b.EntCirc[ib];
      ExpectLineAttr(x.att, y.att);
      EXPECT_EQ(x.cx, y.cx);
      EXPECT_EQ(x.cy, y.cy);
      EXPECT_EQ(x.cr, y.cr);
      break;
    }
    case kEntArc: {
      const TJwwEntArc &x = a.EntArc[ia], &y = b.EntArc[ib];
      ExpectLineAttr(x.att, y.att);
      EXPECT_EQ(x.cx, y.cx);
      EXPECT_EQ(x.cy, y.cy);
      EXPECT_EQ(x.cr, y.cr);
      EXPECT_EQ(x.sa, y.sa);
      EXPECT_EQ(x.ea, y.ea);
      EXPECT_EQ(x.he, y.he);
      EXPECT_EQ(x.ka, y.ka);
      break;
    }
    case kEntText: {
      const TJwwEntText &x = a.EntText[ia], &y = b.EntText[ib];
      ExpectGridAndBits(x.att, y.att);
      ExpectText(x, y, a.CurFont);
      break;
    }
    case kEntPnt: {
      const TJwwEntPnt &x = a.EntPnt[ia], &y = b.EntPnt[ib];
      ExpectGridAndBits(x.att, y.att);
      EXPECT_EQ(x.att.Col, y.att.Col);
      EXPECT_EQ(x.att.Wid, y.att.Wid);
      EXPECT_EQ(x.px, y.px);
      EXPECT_EQ(x.py, y.py);
      break;
    }
    case kEntMark: {
      const TJwwEntMark &x = a.EntMark[ia], &y = b.EntMark[ib];
      ExpectGridAndBits(x.att, y.att);
      EXPECT_EQ(x.att.Col, y.att.Col);
      EXPECT_EQ(x.att.Wid, y.att.Wid);
      EXPECT_EQ(x.px, y.px);
      EXPECT_EQ(x.py, y.py);
      EXPECT_EQ(x.bai, y.bai);
      EXPECT_EQ(x.ang, y.ang);
      EXPECT_EQ(x.cod, y.cod);
      break;
    }
    case kEntDim: {
      const TJwwEntDim &x = a.EntDim[ia], &y = b.EntDim[ib];
      EXPECT_EQ(x.att.LGrp, y.att.LGrp);
      EXPECT_EQ(x.att.Lay, y.att.Lay);
      EXPECT_EQ(x.att.Attr, y.lin.att.Attr);  // see the list above
      EXPECT_EQ(x.lin.att.Col, y.lin.att.Col);
      EXPECT_EQ(x.lin.att.Ltp, y.lin.att.Ltp);
      EXPECT_EQ(x.lin.att.Wid, y.lin.att.Wid);
      EXPECT_EQ(x.lin.x1, y.lin.x1);
      EXPECT_EQ(x.lin.y1, y.lin.y1);
      EXPECT_EQ(x.lin.x2, y.lin.x2);
      EXPECT_EQ(x.lin.y2, y.lin.y2);
      ExpectText(x.txt, y.txt, a.CurFont);
      break;
    }
    case kEntSld2: {
      const TJwwEntSld2 &x = a.EntSld2[ia], &y = b.EntSld2[ib];
      ExpectSolidAttr(x.att, x.Color, y.att, y.Color, true);
      EXPECT_EQ(x.x1, y.x1);
      EXPECT_EQ(x.y1, y.y1);
      EXPECT_EQ(x.x2, y.x2);
      EXPECT_EQ(x.y2, y.y2);
      break;
    }
    case kEntSld3: {
      const TJwwEntSld3 &x = a.EntSld3[ia], &y = b.EntSld3[ib];
      ExpectSolidAttr(x.att, x.Color, y.att, y.Color, false);
      const double px[6] = {x.x1, x.y1, x.x2, x.y2, x.x3, x.y3};
      const double py[6] = {y.x1, y.y1, y.x2, y.y2, y.x3, y.y3};
      for (int k = 0; k < 6; ++k) EXPECT_EQ(px[k], py[k]) << k;
      break;
    }
    case kEntSld4: {
      const TJwwEntSld4 &x = a.EntSld4[ia], &y = b.EntSld4[ib];
      ExpectSolidAttr(x.att, x.Color, y.att, y.Color, false);
      const double px[8] = {x.x1, x.y1, x.x2, x.y2, x.x3, x.y3, x.x4, x.y4};
      const double py[8] = {y.x1, y.y1, y.x2, y.y2, y.x3, y.y3, y.x4, y.y4};
      for (int k = 0; k < 8; ++k) EXPECT_EQ(px[k], py[k]) << k;
      break;
    }
    case kEntSldC:
    case kEntSldE: {
      const bool c = ea.yn == kEntSldC;
      const TJwwEntSldC& x = c ? a.EntSldC[ia] : a.EntSldE[ia];
      const TJwwEntSldC& y = c ? b.EntSldC[ib] : b.EntSldE[ib];
      ExpectSolidAttr(x.att, x.Color, y.att, y.Color, !c);
      const double px[7] = {x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da};
      const double py[7] = {y.cx, y.cy, y.cr, y.he, y.ka, y.sa, y.da};
      for (int k = 0; k < 7; ++k) EXPECT_EQ(px[k], py[k]) << k;
      EXPECT_EQ(x.fl, y.fl);
      break;
    }
    case kEntSldO:
    case kEntSldG: {
      const bool o = ea.yn == kEntSldO;
      const TJwwEntSldD& x = o ? a.EntSldO[ia] : a.EntSldG[ia];
      const TJwwEntSldD& y = o ? b.EntSldO[ib] : b.EntSldG[ib];
      ExpectSolidAttr(x.att, x.Color, y.att, y.Color, false);
      const double px[8] = {x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da, x.ri};
      const double py[8] = {y.cx, y.cy, y.cr, y.he, y.ka, y.sa, y.da, y.ri};
      for (int k = 0; k < 8; ++k) EXPECT_EQ(px[k], py[k]) << k;
      break;
    }
    default:
      FAIL() << "unexpected kind " << ea.yn;
  }
}

enum class Writer { kEntAll, kEntAllp };

// Writes a back and reads the answer into a new object: through the exchange file when a file
// is named, else straight from the output buffer into the parser (the file itself costs a
// flush to disk each time).
void ExpectRoundTrip(TJGdata& a, Writer writer, const std::u16string& file) {
  const std::vector<int32_t> order = writer == Writer::kEntAll ? EntAllOrder(a) : EntAllpOrder(a);
  // Curve groups come back numbered by the order of their old numbers.
  std::map<int32_t, int32_t> newGroupNumber;
  if (writer == Writer::kEntAllp) {
    for (const int32_t pos : order) {
      const int32_t crv = CrvNoAt(a, pos);
      if (crv > 0) newGroupNumber.emplace(crv, 0);
    }
    int32_t next = 0;
    for (auto& [crv, renumbered] : newGroupNumber) renumbered = ++next;
  }

  a.S_Init();
  if (writer == Writer::kEntAll) {
    a.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    a.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  TJGdata b;
  if (!file.empty()) {
    a.SaveTempFile(file);
    b.OpenTempFile(file);
  } else {
    b.ParseLines(a.Commands());
  }
  EXPECT_EQ(b.Zusun, a.Zusun);
  EXPECT_EQ(b.EntBlkN, 0);
  ASSERT_EQ(static_cast<size_t>(b.EntN), order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE("entity " + std::to_string(k) + " (stored at " + std::to_string(order[k]) + ")");
    const int32_t crv = CrvNoAt(a, order[k]);
    const int32_t expectedCrv = crv > 0 && writer == Writer::kEntAllp ? newGroupNumber[crv] : 0;
    ExpectSameEntity(a, order[k], b, static_cast<int32_t>(k), expectedCrv);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// ---- The exchange helper's fixture of every line kind ----------------------------------------

class FixtureRoundTrip : public testing::TestWithParam<Writer> {};

TEST_P(FixtureRoundTrip, SameEntitiesBack) {
  specline_test::TestFolder dir;
  TJGdata a;
  a.OpenTempFile(commands_test::Utf16(SPECLINE_TEST_DATA "/exchange/all_rows.utf8.txt"));
  ASSERT_GT(a.EntN, 10);
  ASSERT_GT(a.EntBlkN, 0);
  ExpectRoundTrip(a, GetParam(), dir.file(u"JWC_TEMP.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Writers, FixtureRoundTrip,
                         testing::Values(Writer::kEntAll, Writer::kEntAllp), [](const auto& i) {
                           return i.param == Writer::kEntAll ? "EntAll" : "EntAllp";
                         });

// ---- Random drawings built with the A_ methods -----------------------------------------------

class Dice {
 public:
  explicit Dice(uint32_t seed) : gen_(seed) {}
  int32_t Int(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(gen_() % static_cast<uint32_t>(hi - lo + 1));
  }
  bool Chance(int32_t percent) { return Int(1, 100) <= percent; }
  // Quarter units: exact in binary and in the 15 digits of the number form.
  double Coord() { return Int(-40000, 40000) / 4.0; }
  double Positive() { return Int(1, 4000) / 4.0; }
  double NonZero() { return Chance(50) ? Positive() : -Positive(); }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<size_t>(Int(0, static_cast<int32_t>(N) - 1))];
  }

 private:
  std::mt19937 gen_;
};

const char16_t* const kFonts[] = {u"<ＭＳ ゴシック>", u"ＭＳ 明朝", u"Arial Narrow", u"", u"<>"};
const char16_t* const kTexts[] = {
    u"ABC", u" lead and trail  ", u"壁の文字　テスト", u"quote\"in", u"tab\tin", u"x", u"𠮷野家",
    u"50"};
const char16_t* const kDimTexts[] = {u"", u" ", u"12.5", u" 寸法 "};

void ChangeAttributes(TJGdata& d, Dice& dice) {
  if (dice.Chance(40)) d.A_LGrp(dice.Int(0, 15));
  if (dice.Chance(40)) d.A_Lay(dice.Int(0, 15));
  if (dice.Chance(40)) d.A_Col(dice.Chance(80) ? dice.Int(1, 10) : dice.Int(101, 116), 0);
  if (dice.Chance(30)) d.A_Ltp(dice.Int(1, 9), 0);
  if (dice.Chance(30)) d.A_Wid(dice.Int(0, 5));
  if (dice.Chance(30)) d.A_Attr(dice.Int(0, 31));
  if (dice.Chance(30)) d.A_PCol(dice.Int(1, 9), 0);
  if (dice.Chance(30)) d.A_SCol(dice.Int(0, 16777215));
  if (dice.Chance(30)) {
    if (dice.Chance(50)) {
      d.A_Mjs(0, dice.Int(1, 20) / 4.0, dice.Int(1, 20) / 4.0, dice.Int(0, 8) / 4.0, dice.Int(1, 9),
              0);
    } else {
      d.A_Mjs(dice.Int(1, 10), 0, 0, 0, 0, 0);
    }
  }
  if (dice.Chance(20)) d.A_Mbs(dice.Int(0, 8));
  if (dice.Chance(20)) d.A_Font(dice.Pick(kFonts));
}

// One entity of a random kind, never degenerate. Group lines take the attribute set of their
// group, so that no attribute command falls inside a block.
void AddEntity(TJGdata& d, Dice& dice, const std::vector<TJwwEntAttr>& groupAttr) {
  const double x = dice.Coord(), y = dice.Coord();
  switch (dice.Int(1, 16)) {
    case 1:
      d.A_Line(x, y, x + dice.NonZero(), y + dice.Coord());
      break;
    case 2:
      d.A_Circle(x, y, dice.Positive());
      break;
    case 3:
      d.A_Arc(x, y, dice.Positive(), dice.Int(0, 359), dice.Int(0, 359), dice.Int(1, 8) / 4.0,
              dice.Int(-90, 90));
      break;
    case 4:
      d.A_Text(dice.Int(0, 9), x, y, dice.NonZero(), dice.Coord(), dice.Pick(kTexts));
      break;
    case 5:
      d.A_Ten(x, y);
      break;
    case 6:
      d.A_Mark(x, y, dice.NonZero(), dice.Int(0, 359), dice.Int(-7, 11));
      break;
    case 7:
      d.A_Dim(x, y, x + dice.Coord(), y + dice.NonZero(), dice.Coord(), dice.Coord(),
              dice.NonZero(), 0, dice.Pick(kDimTexts));
      break;
    case 8: {
      // A block: never written back, so it must simply be missing from the answer.
      d.SetEntNo(kEntBlk, d.EntBlkN);
      TJwwEntBlk b;
      b.px = x;
      b.py = y;
      b.nam = u"blk";
      exchange::detail::AppendCounted(d.EntBlk, d.EntBlkN, b);
      break;
    }
    case 9:
      d.A_Solid2(x, y, x + dice.NonZero(), y);
      break;
    case 10:
      d.A_Solid3(x, y, x + dice.NonZero(), y, x, y + dice.NonZero());
      break;
    case 11: {
      const double w = dice.NonZero(), h = dice.NonZero();
      d.A_Solid4(x, y, x + w, y, x + w, y + h, x, y + h);
      break;
    }
    case 12: {
      const int32_t codes[] = {0, 5, 100, -1};
      d.A_SolidC(x, y, dice.Positive(), dice.Int(1, 8) / 4.0, dice.Int(0, 90), dice.Int(0, 359),
                 dice.Int(1, 360), dice.Pick(codes));
      break;
    }
    case 13:
      d.A_SolidD(x, y, dice.Positive(), dice.Int(1, 8) / 4.0, dice.Int(0, 90), dice.Int(0, 359),
                 dice.Int(1, 360), dice.Chance(50) ? 0 : 100);
      break;
    case 14:
    case 15: {
      const double r = dice.Int(2, 4000) / 4.0;
      if (dice.Chance(50)) {
        d.A_SolidO(x, y, r, 1, 0, 0, 360, r / 2);
      } else {
        d.A_SolidG(x, y, r, dice.Int(1, 8) / 4.0, 0, 0, 360, r / 2);
      }
      break;
    }
    default: {
      // A line of a curve group.
      const auto g = static_cast<size_t>(dice.Int(0, static_cast<int32_t>(groupAttr.size()) - 1));
      TJwwEntAttr at = groupAttr[g];
      at.Attr = dice.Pick({0, 1, 4, 16});
      d.A_Line(at, x, y, x + dice.NonZero(), y + dice.Coord());
      d.EntLine[static_cast<size_t>(d.EntLineN) - 1].CrvNo = static_cast<int32_t>(g) * 3 + 2;
      break;
    }
  }
}

void BuildDrawing(TJGdata& d, uint32_t seed) {
  Dice dice(seed);
  d.MojiCode = true;  // UTF-8, so that every text can travel
  d.WidF = true;
  d.Zusun = dice.Chance(30);
  d.CurLGrp = dice.Int(0, 15);
  d.CurLay = dice.Int(0, 15);
  std::vector<TJwwEntAttr> groupAttr(static_cast<size_t>(dice.Int(1, 4)));
  for (TJwwEntAttr& at : groupAttr) {
    at.LGrp = dice.Int(0, 15);
    at.Lay = dice.Int(0, 15);
    at.Col = dice.Int(1, 9);
    at.Ltp = dice.Int(1, 9);
    at.Wid = dice.Int(0, 5);
  }
  const int32_t n = dice.Int(1, 120);
  for (int32_t k = 0; k < n; ++k) {
    if (dice.Chance(50)) ChangeAttributes(d, dice);
    AddEntity(d, dice, groupAttr);
  }
}

class RandomRoundTrip : public testing::TestWithParam<Writer> {};

TEST_P(RandomRoundTrip, TwoHundredDrawings) {
  specline_test::TestFolder dir;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TJGdata a;
    BuildDrawing(a, seed);
    // The first few go through the file, the rest straight to the parser.
    ExpectRoundTrip(a, GetParam(), seed <= 10 ? dir.file(u"JWC_TEMP.TXT") : std::u16string{});
    if (HasFailure()) return;  // one drawing's report is enough
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, RandomRoundTrip,
                         testing::Values(Writer::kEntAll, Writer::kEntAllp), [](const auto& i) {
                           return i.param == Writer::kEntAll ? "EntAll" : "EntAllp";
                         });

}  // namespace
