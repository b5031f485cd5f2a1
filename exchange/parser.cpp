// The exchange-file parser: one line of the host's file at a time into the model of TJGdata.
//
// A line is split into fields at blanks and tabs until a double quote or an equals sign turns
// splitting off; from there the rest of the line is one field, so paths, font names and texts keep
// their blanks. The fields are views into the line (only a field that a quote joins from two
// pieces needs its own storage), and nothing is allocated per field.
#include <algorithm>
#include <array>
#include <cmath>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// The fields of one line, up to the room that any row reads by number (the host's colour list
// is the longest, 357 fields). Further fields are counted, so N stays right; the layer names,
// which take every field, walk the line again. A line of junk with millions of fields thus costs
// no memory beyond the room. A field beyond the count reads as empty text.
class Fields {
 public:
  static constexpr size_t kRoom = 400;

  void Add(std::u16string_view field) {
    if (count_ < inline_.size()) {
      inline_[count_] = field;
    } else if (count_ < kRoom) {
      more_.push_back(field);
    }
    ++count_;
  }
  size_t Count() const { return count_; }
  std::u16string_view operator[](size_t k) const {
    if (k >= count_ || k >= kRoom) return {};
    return k < inline_.size() ? inline_[k] : more_[k - inline_.size()];
  }

 private:
  // Most lines have a handful of fields: these need no allocation.
  std::array<std::u16string_view, 24> inline_{};
  std::vector<std::u16string_view> more_;
  size_t count_ = 0;
};

// Splits a non-empty line and hands each field, in order, to onField. The special characters
// blank, tab, double quote and equals sign are all half-width (plain ASCII), so comparing code
// units finds exactly them; every other unit, full-width characters and both halves of a
// surrogate pair included, simply joins the current field. `joined` keeps the one field that a
// quote may join from the text before and after it.
template <class OnField>
void SplitFields(std::u16string_view line, std::u16string& joined, OnField&& onField) {
  // Plain pointers: the loop runs once per character of lines that may be megabytes long, and
  // stays quick in unoptimised and sanitizer builds too.
  const char16_t* const begin = line.data();
  const char16_t* const end = begin + line.size();
  const char16_t* start = nullptr;  // where the current field's text begins; null while empty
  for (const char16_t* p = begin; p != end; ++p) {
    const char16_t c = *p;
    if (c == u'"') {
      // The quote is dropped and splitting goes off: the rest of the line joins the field.
      const std::u16string_view rest(p + 1, static_cast<size_t>(end - (p + 1)));
      if (start == nullptr) {
        onField(rest);
      } else {
        joined.reserve(static_cast<size_t>(p - start) + rest.size());
        joined.assign(start, p);
        joined.append(rest);
        onField(std::u16string_view(joined));
      }
      return;
    }
    if (c == u'=') {
      // The equals sign stays in the field and splitting goes off.
      const char16_t* from = start != nullptr ? start : p;
      onField(std::u16string_view(from, static_cast<size_t>(end - from)));
      return;
    }
    if (c == u' ' || c == u'\t') {
      if (start != nullptr) {
        onField(std::u16string_view(start, static_cast<size_t>(p - start)));
        start = nullptr;
      }
    } else if (start == nullptr) {
      start = p;
    }
  }
  // The current field counts even when empty: a blank at the end of a line adds a field.
  onField(start != nullptr ? std::u16string_view(start, static_cast<size_t>(end - start))
                           : std::u16string_view());
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// The text from position `from` on; empty when the text is shorter.
std::u16string_view From(std::u16string_view text, size_t from) {
  return from < text.size() ? text.substr(from) : std::u16string_view();
}

// The one character at `pos` read as a hexadecimal digit; 0 when missing or not a digit. This is
// how the host numbers layer groups and layers, and it keeps them within 0 to 15.
int32_t HexDigitAt(std::u16string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  const char16_t c = text[pos];
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// Text line codes of the text keywords: "ch" 0 .. "c2" 9; -1 for any other field.
int32_t TextLineCode(std::u16string_view f0) {
  static constexpr std::array<std::u16string_view, 10> kKeywords = {
      u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
  const auto* found = std::find(kKeywords.begin(), kKeywords.end(), f0);
  return found == kKeywords.end() ? -1 : static_cast<int32_t>(found - kKeywords.begin());
}

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Corners of a solid closer than this are one corner.
bool SamePoint(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

// The corners an "sl" line really has: a solid whose corners coincide is stored as the simpler
// solid through its distinct corners. Indices into the line's points P1..P4 (0-based).
struct SolidCorners {
  size_t count = 0;
  std::array<size_t, 4> at{};
};

SolidCorners CornersOfThree(const std::array<Point, 4>& p) {
  if (SamePoint(p[0], p[1])) return {2, {0, 2}};
  if (SamePoint(p[1], p[2])) return {2, {0, 1}};
  return {3, {0, 1, 2}};
}

SolidCorners CornersOfFour(const std::array<Point, 4>& p) {
  const bool same12 = SamePoint(p[0], p[1]);
  const bool same13 = SamePoint(p[0], p[2]);
  const bool same23 = SamePoint(p[1], p[2]);
  const bool same24 = SamePoint(p[1], p[3]);
  const bool same34 = SamePoint(p[2], p[3]);
  const bool same14 = SamePoint(p[0], p[3]);
  if (same12 && same13) return {2, {0, 3}};
  if (same23 && same24) return {2, {0, 1}};
  if (same12 && same34) return {2, {0, 2}};
  if (same14 || same24 || same34) return {3, {0, 1, 2}};
  if (same13 || same23) return {3, {0, 1, 3}};
  if (same12) return {3, {0, 2, 3}};
  return {4, {0, 1, 2, 3}};
}

// Stores a value into a fixed table, ignoring an index outside it.
template <class T, class V>
void SetAt(std::vector<T>& table, int64_t index, V&& value) {
  if (index >= 0 && static_cast<size_t>(index) < table.size()) {
    table[static_cast<size_t>(index)] = std::forward<V>(value);
  }
}

// Appends a new entity of one kind: its index entry first, then its slot in the kind's array.
template <class T>
T& AddEntity(TJGdata& data, int32_t kind, int32_t& count, std::vector<T>& items) {
  data.SetEntNo(kind, count);
  return detail::AppendCounted(items, count, T{});
}

}  // namespace

void TJGdata::ParseTempLine(std::u16string_view line) {
  if (line.empty()) return;
  Fields f;
  std::u16string joined;
  SplitFields(line, joined, [&f](std::u16string_view field) { f.Add(field); });
  const size_t n = f.Count();
  const std::u16string_view f0 = f[0];
  if (n == 1 && f0.empty()) return;  // a line of blanks

  const auto real = [&f](size_t k) { return TextToReal(f[k]); };
  const auto integer = [&f](size_t k) { return TextToInt(f[k]); };
  const auto point = [&real](size_t k) { return Point{real(k), real(k + 1)}; };
  // After every entity but a line: the next entity starts with fresh bits and no tie, and an
  // open curve group or an announced dimension ends.
  const auto endEntity = [this] {
    w_Attr = 0;
    w_IPNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
  };
  const auto fillText = [&](TJwwEntText& t, int32_t code) {
    SetEntAttr(t.att);
    t.no = code;
    FillTextKind(t);
    t.x1 = real(1);
    t.y1 = real(2);
    t.x2 = real(3);
    t.y2 = real(4);
    t.st = f[5];
  };
  const auto addSolid = [&](const SolidCorners& corners, const std::array<Point, 4>& p) {
    const auto& c = corners.at;
    if (corners.count == 2) {
      TJwwEntSld2& s = AddEntity(*this, kEntSld2, EntSld2N, EntSld2);
      SetEntAttr(s.att);
      s.Color = w_SlCol;
      s.x1 = p[c[0]].x, s.y1 = p[c[0]].y, s.x2 = p[c[1]].x, s.y2 = p[c[1]].y;
    } else if (corners.count == 3) {
      TJwwEntSld3& s = AddEntity(*this, kEntSld3, EntSld3N, EntSld3);
      SetEntAttr(s.att);
      s.Color = w_SlCol;
      s.x1 = p[c[0]].x, s.y1 = p[c[0]].y, s.x2 = p[c[1]].x, s.y2 = p[c[1]].y;
      s.x3 = p[c[2]].x, s.y3 = p[c[2]].y;
    } else {
      TJwwEntSld4& s = AddEntity(*this, kEntSld4, EntSld4N, EntSld4);
      SetEntAttr(s.att);
      s.Color = w_SlCol;
      s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y;
      s.x3 = p[2].x, s.y3 = p[2].y, s.x4 = p[3].x, s.y4 = p[3].y;
    }
    endEntity();
  };
  const auto addCircularSolid = [&](int32_t kind, int32_t& count, std::vector<TJwwEntSldC>& items) {
    TJwwEntSldC& s = AddEntity(*this, kind, count, items);
    SetEntAttr(s.att);
    s.Color = w_SlCol;
    s.cx = real(1), s.cy = real(2), s.cr = real(3), s.he = real(4);
    s.ka = real(5), s.sa = real(6), s.da = real(7);
    s.fl = integer(8);
    endEntity();
  };
  const auto addRingSolid = [&](int32_t kind, int32_t& count, std::vector<TJwwEntSldD>& items) {
    TJwwEntSldD& s = AddEntity(*this, kind, count, items);
    SetEntAttr(s.att);
    s.Color = w_SlCol;
    s.cx = real(1), s.cy = real(2), s.cr = real(3), s.he = real(4);
    s.ka = real(5), s.sa = real(6), s.da = real(7);
    s.ri = real(8);
    endEntity();
  };
  // Layer-group and layer names: the rest of field 0 and every further field, one blank apart.
  const auto joinedName = [&] {
    std::u16string name;
    std::u16string scratch;
    bool first = true;
    SplitFields(line, scratch, [&](std::u16string_view field) {
      if (first) {
        name = From(field, 3);
        first = false;
      } else {
        name += u' ';
        name += field;
      }
    });
    return name;
  };

  // ---- Drawing context ----
  if (Contains(f0, u"file=")) {
    ZumenFile = From(f0, 5);
    return;
  }
  if (f0 == u"hk" && n >= 2) {
    Jikukaku = real(1);
    return;
  }
  if (f0 == u"hs" && n >= 17) {
    for (size_t k = 0; k < 16; ++k) LGrpScale[k] = real(k + 1);
    return;
  }
  if (f0 == u"hzs" && n >= 3) {
    ZumenXsize = real(1);
    ZumenYsize = real(2);
    return;
  }
  if (f0 == u"hcw" && n >= 11) {
    for (size_t k = 1; k <= 10; ++k) Mojisyu[k].w = real(k);
    return;
  }
  if (f0 == u"hch" && n >= 11) {
    for (size_t k = 1; k <= 10; ++k) Mojisyu[k].h = real(k);
    return;
  }
  if (f0 == u"hcd" && n >= 11) {
    for (size_t k = 1; k <= 10; ++k) Mojisyu[k].d = real(k);
    return;
  }
  if (f0 == u"hcc" && n >= 11) {
    for (size_t k = 1; k <= 10; ++k) Mojisyu[k].col = integer(k);
    return;
  }
  if (f0 == u"bz") {
    Zusun = true;
    return;
  }
  if (f0 == u"hn" && n >= 5) {
    AreaX1 = real(1);
    AreaY1 = real(2);
    AreaX2 = real(3);
    AreaY2 = real(4);
    return;
  }
  if (f0 == u"hrgb" && n >= 9) {
    // Values beyond the table's end have no place and are dropped.
    const size_t last = std::min(n - 1, RGB.size());
    for (size_t k = 1; k <= last; ++k) RGB[k - 1] = integer(k);
    return;
  }

  // ---- Layer names ----
  if (f0.starts_with(u"lgn")) {
    SetAt(LGrpName, w_LGrp, joinedName());
    return;
  }
  if (f0.starts_with(u"lyn")) {
    SetAt(LayName, int64_t{w_LGrp} * 16 + w_Lay, joinedName());
    return;
  }

  // ---- Attributes; the first line of each kind also gives the host's current value ----
  if (f0.starts_with(u"lg")) {
    const int32_t g = HexDigitAt(f0, 2);
    if (w_FlgLGrp) {
      CurLGrp = g;
      w_FlgLGrp = false;
    }
    w_LGrp = g;
    if (n >= 2) SetAt(LGrpStat, g, integer(1));
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"ly")) {
    const int32_t l = HexDigitAt(f0, 2);
    if (w_FlgLay) {
      CurLay = l;
      w_FlgLay = false;
    }
    w_Lay = l;
    if (n >= 2) SetAt(LayStat, int64_t{w_LGrp} * 16 + l, integer(1));
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"lc")) {
    const int32_t c = TextToInt(From(f0, 2));
    if (w_FlgCol) {
      CurCol = c;
      w_FlgCol = false;
    }
    w_Col = c;
    if (c == 10 && n >= 2) w_SlCol = integer(1);  // the packed RGB value of colour 10
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"lt")) {
    const int32_t t = TextToInt(From(f0, 2));
    if (w_FlgLtp) {
      CurLtp = t;
      w_FlgLtp = false;
    }
    w_Ltp = t;
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"lw")) {
    const int32_t w = TextToInt(From(f0, 2));
    if (w_FlgWid) {
      CurWid = w;
      w_FlgWid = false;
    }
    w_Wid = w;
    w_CrvFl = false;
    WidF = true;
    return;
  }
  if (f0.starts_with(u"cn$")) {
    const std::u16string_view font = From(f0, 3);
    if (CurFont.empty()) CurFont = font;
    w_Font = font;
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"cn")) {
    const int32_t k = TextToInt(From(f0, 2));
    const bool freeSize = k == 0 && n >= 5;
    if (w_FlgMjs) {
      CurMjs = k;
      if (freeSize) {
        CurMjsW = real(1);
        CurMjsH = real(2);
        CurMjsD = real(3);
        CurMjsC = integer(4);
      }
      w_FlgMjs = false;
    }
    w_Mjs = k;
    if (freeSize) {
      w_MjsW = real(1);
      w_MjsH = real(2);
      w_MjsD = real(3);
      w_MjsC = integer(4);
    }
    w_CrvFl = false;
    return;
  }
  if (f0.starts_with(u"cc")) {
    const int32_t code = TextToInt(f0.substr(2, 1));
    w_Mbs = code >= 0 && code <= 8 ? code : 0;
    w_CrvFl = false;
    return;
  }
  if (f0.size() == 2 && f0[0] == u'z' && f0[1] >= u'1' && f0[1] <= u'5') {
    w_Attr |= 1 << (f0[1] - u'1');
    return;
  }
  if (f0.starts_with(u"pn")) {
    w_PtCol = TextToInt(From(f0, 2));
    w_CrvFl = false;
    return;
  }
  if (f0 == u"pl") {
    ++w_CrvNo;
    w_CrvFl = true;
    w_DimFl = false;
    return;
  }
  if (f0 == u"msg") {
    w_DimFl = true;
    w_CrvFl = false;
    return;
  }
  if (f0 == u"#") {
    w_CrvFl = false;
    w_DimFl = false;
    return;
  }

  // ---- Picked points ----
  if (f0.starts_with(u"hp") && n >= 3) {
    // "hp", the number, then an optional suffix; a later suffix found overrides an earlier one.
    std::u16string_view number = From(f0, 2);
    int32_t state = 0;
    const auto suffix = [&](std::u16string_view mark, int32_t markState) {
      const size_t p = f0.find(mark);
      if (p == std::u16string_view::npos) return;
      number = p >= 2 ? f0.substr(2, p - 2) : std::u16string_view();
      state = markState;
    };
    suffix(u"-", 1);
    suffix(u"ln", 2);
    suffix(u"ci", 3);
    suffix(u"ch", 4);
    const int32_t k = TextToInt(number);
    if (k >= 1 && k <= 99 && static_cast<size_t>(k) < IPoints.size()) {
      IPoints[static_cast<size_t>(k)] = TJwwIndPoint{true, real(1), real(2), state};
      ++IPointN;
    }
    return;
  }
  if (f0.starts_with(u"hhp")) {
    size_t end = f0.find(u"ch");
    if (end == std::u16string_view::npos) end = f0.find(u"ci");
    if (end == std::u16string_view::npos) end = f0.find(u"ln");
    if (end == std::u16string_view::npos) end = f0.size();
    w_IPNo = end > 3 ? TextToInt(f0.substr(3, end - 3)) : 0;
    return;
  }

  // ---- Entities ----
  if (f0 == u"ci" && n == 4) {
    TJwwEntCircle& c = AddEntity(*this, kEntCircle, EntCircN, EntCirc);
    SetEntAttr(c.att);
    c.cx = real(1), c.cy = real(2), c.cr = real(3);
    endEntity();
    return;
  }
  if (f0 == u"ci" && n >= 8) {
    TJwwEntArc& a = AddEntity(*this, kEntArc, EntArcN, EntArc);
    SetEntAttr(a.att);
    a.cx = real(1), a.cy = real(2), a.cr = real(3);
    a.sa = real(4), a.ea = real(5), a.he = real(6), a.ka = real(7);
    endEntity();
    return;
  }
  if (const int32_t code = TextLineCode(f0); code >= 0 && n >= 6) {
    if (code == 2 && w_DimFl) {
      // "msg", a line, then this "cs" text: a dimension from the pending line and the text.
      TJwwEntDim& d = AddEntity(*this, kEntDim, EntDimN, EntDim);
      SetEntAttr(d.att);
      d.lin = EntSunLine;
      d.lin.CrvNo = 0;
      fillText(d.txt, 2);
    } else {
      fillText(AddEntity(*this, kEntText, EntTextN, EntText), code);
    }
    endEntity();
    return;
  }
  if (f0 == u"pt" && n == 3) {
    TJwwEntPnt& p = AddEntity(*this, kEntPnt, EntPntN, EntPnt);
    SetEntAttr(p.att);
    p.px = real(1), p.py = real(2);
    p.att.Col = w_PtCol;
    endEntity();
    return;
  }
  if (f0 == u"pt" && n >= 6) {
    TJwwEntMark& m = AddEntity(*this, kEntMark, EntMarkN, EntMark);
    SetEntAttr(m.att);
    m.px = real(1), m.py = real(2);
    m.att.Col = w_PtCol;
    m.bai = real(3), m.ang = real(4), m.cod = integer(5);
    endEntity();
    return;
  }
  if (f0 == u"BL" && n >= 4) {
    TJwwEntBlk& b = AddEntity(*this, kEntBlk, EntBlkN, EntBlk);
    SetEntAttr(b.att);
    b.px = real(1), b.py = real(2);
    b.nam = f[3];
    endEntity();
    return;
  }
  if (f0 == u"sl" && (n == 5 || n == 7 || n >= 9)) {
    const std::array<Point, 4> p = {point(1), point(3), point(5), point(7)};
    if (n == 5) {
      addSolid({2, {0, 1}}, p);
    } else if (n == 7) {
      addSolid(CornersOfThree(p), p);
    } else {
      addSolid(CornersOfFour(p), p);
    }
    return;
  }
  if (n >= 9) {
    if (f0 == u"sc") return addCircularSolid(kEntSldC, EntSldCN, EntSldC);
    if (f0 == u"se") return addCircularSolid(kEntSldE, EntSldEN, EntSldE);
    if (f0 == u"so") return addRingSolid(kEntSldO, EntSldON, EntSldO);
    if (f0 == u"sg") return addRingSolid(kEntSldG, EntSldGN, EntSldG);
  }
  if (n == 4) {
    // Four fields of anything else: a line. Keywords with too few fields land here too and
    // read as 0.
    TJwwEntLine ln;
    SetEntAttr(ln.att);
    ln.x1 = real(0), ln.y1 = real(1), ln.x2 = real(2), ln.y2 = real(3);
    if (w_DimFl) {
      // The line after "msg" is the dimension's line, held until its "cs" text comes.
      EntSunLine = ln;
    } else {
      ln.CrvNo = w_CrvFl ? w_CrvNo : 0;
      SetEntNo(kEntLine, EntLineN);
      detail::AppendCounted(EntLine, EntLineN, ln);
    }
    // A curve group or an announced dimension outlives its lines.
    w_Attr = 0;
    w_IPNo = 0;
  }
}
