// Helpers shared by the exchange tests: feeding lines to the parser, a full text dump of the model
// (to compare two models), and the model's invariants.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "tests/common/utf_text.h"
#include "tests/exchange/inspector.h"

namespace exchange_test {

// UTF-16 text as UTF-8 bytes (for building files and readable messages).
using specline_test::Utf8;

// Plain ASCII text as UTF-16.
inline std::u16string Ascii(std::string_view text) {
  // Each char becomes one UTF-16 unit by plain conversion, which maps ASCII characters to
  // themselves.
  return std::u16string(text.begin(), text.end());
}

// Feeds lines to the parser as OpenTempFile would.
inline void Parse(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
  // Lines go to ParseTempLine one at a time, in list order, the order they would have in a file.
  for (const auto line : lines) TJGdataInspector::ParseTempLine(d, line);
}

// ---- A full dump of the model, every field and every stored entity ----------------------------

class ModelDump {
 public:
  // Hands over the whole text by move, so call it once the dump is complete.
  std::string Take() { return std::move(out_); }

  // Starts a section on a new line as "name:"; each value streamed after it follows on that line
  // behind one blank.
  ModelDump& Name(std::string_view name) {
    out_ += '\n';
    out_ += name;
    out_ += ':';
    return *this;
  }
  ModelDump& operator<<(double v) {
    char buf[32];
    // to_chars without a format writes the shortest text that reads back to the same double, so
    // two equal values print alike and any difference shows; 32 bytes hold any such text.
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    out_ += ' ';
    out_.append(buf, result.ptr);
    return *this;
  }
  ModelDump& operator<<(int32_t v) {
    out_ += ' ';
    out_ += std::to_string(v);
    return *this;
  }
  // A bool prints as T or F, so a flag never reads like an int field's 1 or 0.
  ModelDump& operator<<(bool v) {
    out_ += v ? " T" : " F";
    return *this;
  }
  // Quoting keeps empty texts and leading or trailing blanks visible; for example, u"a b" adds a
  // blank and then "a b" in quotes.
  ModelDump& operator<<(std::u16string_view v) {
    out_ += " \"";
    out_ += specline_test::Utf8Escaped(v);  // two models whose texts differ never dump alike
    out_ += '"';
    return *this;
  }
  // Every entity kind writes its attribute block first and then its own fields in a fixed order;
  // only the sameness of that order between two dumps matters.
  ModelDump& operator<<(const TJwwEntAttr& a) {
    return *this << a.IPNo << a.LGrp << a.Lay << a.Col << a.Ltp << a.Wid << a.Attr;
  }
  ModelDump& operator<<(const TJwwEntLine& e) {
    return *this << e.att << e.CrvNo << e.x1 << e.y1 << e.x2 << e.y2;
  }
  ModelDump& operator<<(const TJwwEntCircle& e) { return *this << e.att << e.cx << e.cy << e.cr; }
  ModelDump& operator<<(const TJwwEntArc& e) {
    return *this << e.att << e.cx << e.cy << e.cr << e.sa << e.ea << e.he << e.ka;
  }
  ModelDump& operator<<(const TJwwEntText& e) {
    // The font and string go through u16string_view so that they use the escaped text overload.
    return *this << e.att << e.no << e.cc << e.cn << e.mw << e.mh << e.md << e.x1 << e.y1 << e.x2
                 << e.y2 << std::u16string_view(e.fo) << std::u16string_view(e.st);
  }
  ModelDump& operator<<(const TJwwEntPnt& e) { return *this << e.att << e.px << e.py; }
  ModelDump& operator<<(const TJwwEntMark& e) {
    return *this << e.att << e.px << e.py << e.bai << e.ang << e.cod;
  }
  // A dimension dumps its line and its text part through their own overloads, one after the other
  // on the same line.
  ModelDump& operator<<(const TJwwEntDim& e) { return *this << e.att << e.lin << e.txt; }
  ModelDump& operator<<(const TJwwEntBlk& e) {
    return *this << e.att << e.px << e.py << std::u16string_view(e.nam);
  }
  ModelDump& operator<<(const TJwwEntSld2& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2;
  }
  ModelDump& operator<<(const TJwwEntSld3& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3 << e.y3;
  }
  ModelDump& operator<<(const TJwwEntSld4& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3 << e.y3 << e.x4
                 << e.y4;
  }
  ModelDump& operator<<(const TJwwEntSldC& e) {
    return *this << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka << e.sa << e.da
                 << e.fl;
  }
  ModelDump& operator<<(const TJwwEntSldD& e) {
    return *this << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka << e.sa << e.da
                 << e.ri;
  }
  ModelDump& operator<<(const TJwwIndPoint& p) { return *this << p.flg << p.x << p.y << p.sta; }
  ModelDump& operator<<(const TJwwEntNo& e) { return *this << e.yn << e.no; }

  // Writes the count, then one indented line per stored item. Slots past the count are spare
  // capacity and are left out, and the size bound keeps reads inside the array. For example, a
  // count of 2 with 1000 slots gives two item lines.
  template <class T>
  void Counted(std::string_view name, int32_t count, const std::vector<T>& items) {
    Name(name) << count;
    for (int32_t k = 0; k < count && static_cast<size_t>(k) < items.size(); ++k) {
      out_ += "\n  ";
      *this << items[static_cast<size_t>(k)];
    }
  }

 private:
  std::string out_;
};

// Both models are written section by section in the same order, so equal dumps mean equal models,
// and a failed comparison shows the sections that differ.
inline std::string DumpModel(const TJGdata& d) {
  using I = TJGdataInspector;
  ModelDump m;
  m.Name("flags") << I::w_FlgLGrp(d) << I::w_FlgLay(d) << I::w_FlgCol(d) << I::w_FlgLtp(d)
                  << I::w_FlgWid(d) << I::w_FlgMjs(d) << I::w_FlgMbs(d) << I::w_FlgFont(d)
                  << I::w_FlgPCol(d) << I::w_FlgSCol(d);
  m.Name("w") << I::w_IPNo(d) << I::w_LGrp(d) << I::w_Lay(d) << I::w_Col(d) << I::w_Ltp(d)
              << I::w_Wid(d) << I::w_Mjs(d) << I::w_MjsW(d) << I::w_MjsH(d) << I::w_MjsD(d)
              << I::w_MjsC(d) << I::w_Mbs(d) << std::u16string_view(I::w_Font(d)) << I::w_Attr(d)
              << I::w_CrvNo(d) << I::w_CrvFl(d) << I::w_DimFl(d) << I::w_PtCol(d) << I::w_SlCol(d);
  m.Name("context") << d.MojiCode << d.Jikukaku << std::u16string_view(d.ZumenFile) << d.ZumenXsize
                    << d.ZumenYsize << d.Zusun << d.AreaX1 << d.AreaY1 << d.AreaX2 << d.AreaY2;
  m.Name("LGrpScale");
  for (const double s : d.LGrpScale) m << s;
  m.Name("Mojisyu");
  // Text kinds are dumped from 1 to 10; slot 0 is not dumped.
  for (size_t k = 1; k <= 10; ++k) {
    m << d.Mojisyu[k].w << d.Mojisyu[k].h << d.Mojisyu[k].d << d.Mojisyu[k].col;
  }
  m.Name("RGB");
  for (const int32_t v : d.RGB) m << v;
  m.Name("Cur") << d.CurLGrp << d.CurLay << d.CurCol << d.CurLtp << d.CurWid << d.CurMjs
                << d.CurMjsW << d.CurMjsH << d.CurMjsD << d.CurMjsC
                << std::u16string_view(d.CurFont);
  // All picked-point slots are dumped, not only the first IPointN, so stale values in unused slots
  // also count.
  m.Name("IPoints") << d.IPointN << d.WidF;
  for (const auto& p : d.IPoints) m << p;
  m.Name("LGrp");
  // All state values come first, then all names, for the 16 layer groups here and the 256 layers
  // below.
  for (size_t k = 0; k < d.LGrpStat.size(); ++k) m << d.LGrpStat[k];
  for (const auto& name : d.LGrpName) m << std::u16string_view(name);
  m.Name("Lay");
  for (size_t k = 0; k < d.LayStat.size(); ++k) m << d.LayStat[k];
  for (const auto& name : d.LayName) m << std::u16string_view(name);
  m.Name("EntSunLine") << d.EntSunLine;
  m.Counted("EntNo", d.EntN, d.EntNo);
  m.Counted("EntLine", d.EntLineN, d.EntLine);
  m.Counted("EntCirc", d.EntCircN, d.EntCirc);
  m.Counted("EntArc", d.EntArcN, d.EntArc);
  m.Counted("EntText", d.EntTextN, d.EntText);
  m.Counted("EntPnt", d.EntPntN, d.EntPnt);
  m.Counted("EntMark", d.EntMarkN, d.EntMark);
  m.Counted("EntDim", d.EntDimN, d.EntDim);
  m.Counted("EntBlk", d.EntBlkN, d.EntBlk);
  m.Counted("EntSld2", d.EntSld2N, d.EntSld2);
  m.Counted("EntSld3", d.EntSld3N, d.EntSld3);
  m.Counted("EntSld4", d.EntSld4N, d.EntSld4);
  m.Counted("EntSldC", d.EntSldCN, d.EntSldC);
  m.Counted("EntSldE", d.EntSldEN, d.EntSldE);
  m.Counted("EntSldO", d.EntSldON, d.EntSldO);
  m.Counted("EntSldG", d.EntSldGN, d.EntSldG);
  return m.Take();
}

// ---- Invariants of the model ------------------------------------------------------------------

// The count of stored entities of one kind and its array's length.
inline std::pair<int32_t, size_t> KindCount(const TJGdata& d, int32_t yn) {
  // A count of -1 marks a kind outside the fifteen handled; ExpectInvariants asks only for 1 to
  // 15.
  switch (yn) {
    case kEntLine:
      return {d.EntLineN, d.EntLine.size()};
    case kEntCircle:
      return {d.EntCircN, d.EntCirc.size()};
    case kEntArc:
      return {d.EntArcN, d.EntArc.size()};
    case kEntText:
      return {d.EntTextN, d.EntText.size()};
    case kEntPnt:
      return {d.EntPntN, d.EntPnt.size()};
    case kEntMark:
      return {d.EntMarkN, d.EntMark.size()};
    case kEntDim:
      return {d.EntDimN, d.EntDim.size()};
    case kEntBlk:
      return {d.EntBlkN, d.EntBlk.size()};
    case kEntSld2:
      return {d.EntSld2N, d.EntSld2.size()};
    case kEntSld3:
      return {d.EntSld3N, d.EntSld3.size()};
    case kEntSld4:
      return {d.EntSld4N, d.EntSld4.size()};
    case kEntSldC:
      return {d.EntSldCN, d.EntSldC.size()};
    case kEntSldE:
      return {d.EntSldEN, d.EntSldE.size()};
    case kEntSldO:
      return {d.EntSldON, d.EntSldO.size()};
    case kEntSldG:
      return {d.EntSldGN, d.EntSldG.size()};
    default:
      return {-1, 0};
  }
}

// The layer group and layer of the entity that an index entry names.
inline TJwwEntAttr AttrOf(const TJGdata& d, const TJwwEntNo& e) {
  // The index is not checked: the caller must already know that yn is 1 to 15 and that no is
  // inside that kind's array. Any kind not matched falls to the default and reads EntSldG.
  const auto k = static_cast<size_t>(e.no);
  switch (e.yn) {
    case kEntLine:
      return d.EntLine[k].att;
    case kEntCircle:
      return d.EntCirc[k].att;
    case kEntArc:
      return d.EntArc[k].att;
    case kEntText:
      return d.EntText[k].att;
    case kEntPnt:
      return d.EntPnt[k].att;
    case kEntMark:
      return d.EntMark[k].att;
    case kEntDim:
      // A dimension's layer group and layer are taken from its text part.
      return d.EntDim[k].txt.att;
    case kEntBlk:
      return d.EntBlk[k].att;
    case kEntSld2:
      return d.EntSld2[k].att;
    case kEntSld3:
      return d.EntSld3[k].att;
    case kEntSld4:
      return d.EntSld4[k].att;
    case kEntSldC:
      return d.EntSldC[k].att;
    case kEntSldE:
      return d.EntSldE[k].att;
    case kEntSldO:
      return d.EntSldO[k].att;
    default:
      return d.EntSldG[k].att;
  }
}

// The invariants of the model: fixed table sizes, capacities by the block rule, an entity index
// that names every stored entity exactly once in arrival order per kind, and layer groups and
// layers within 0 to 15.
inline void ExpectInvariants(const TJGdata& d) {
  EXPECT_EQ(d.LGrpStat.size(), 16u);
  EXPECT_EQ(d.LGrpName.size(), 16u);
  EXPECT_EQ(d.LayStat.size(), 256u);
  EXPECT_EQ(d.LayName.size(), 256u);
  EXPECT_EQ(d.IPoints.size(), 100u);
  // Picked points start at slot 1 (the fixture fills slots 1 and 2), so slot 0 must stay
  // unflagged.
  EXPECT_FALSE(d.IPoints[0].flg);
  // Arrays grow in blocks of 1000: no entities need no slots, 1 to 1000 need 1000, and 1001 needs
  // (1001+999)/1000*1000 = 2000.
  const auto capacity = [](int32_t count) {
    return count == 0 ? size_t{0} : static_cast<size_t>((count + 999) / 1000 * 1000);
  };
  EXPECT_EQ(d.EntNo.size(), capacity(d.EntN));
  int32_t total = 0;
  // Adds up the counts of all fifteen kinds; the index must hold exactly that many entries.
  for (int32_t yn = 1; yn <= 15; ++yn) {
    const auto [count, length] = KindCount(d, yn);
    EXPECT_EQ(length, capacity(count)) << "kind " << yn;
    total += count;
  }
  // ASSERT stops the test here, because the walk below takes EntN as the index length.
  ASSERT_EQ(d.EntN, total);
  // The array is indexed by kind 1 to 15, and slot 0 is not used.
  std::array<int32_t, 16> next{};  // the next index expected per kind
  for (int32_t k = 0; k < d.EntN; ++k) {
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(k)];
    // The range is asserted before yn indexes next or reaches AttrOf.
    ASSERT_GE(e.yn, 1);
    ASSERT_LE(e.yn, 15);
    // Each kind's entries must carry 0, 1, 2 … in index order. In the fixture, the lines at
    // entries 14, 15 and 17 must carry 0, 1 and 2.
    ASSERT_EQ(e.no, next[static_cast<size_t>(e.yn)]) << "entry " << k;
    ++next[static_cast<size_t>(e.yn)];
    const TJwwEntAttr att = AttrOf(d, e);
    EXPECT_GE(att.LGrp, 0);
    EXPECT_LE(att.LGrp, 15);
    // The layer is held to 0 to 15 as well, although LayStat has 256 slots.
    EXPECT_GE(att.Lay, 0);
    EXPECT_LE(att.Lay, 15);
  }
}

}  // namespace exchange_test
