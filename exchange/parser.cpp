// The exchange-file parser: one line of the host's file at a time into the model of TJGdata.
//
// A line is split into fields at blanks and tabs until a double quote or an equals sign turns
// splitting off; from there the rest of the line is one field, so paths, font names and texts keep
// their blanks. The fields are views into the line (only a field that a quote joins from two
// pieces needs its own storage), and nothing is allocated per field.
#include <algorithm>
#include <array>
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "exchange/attribute_rules.h"
#include "exchange/counted.h"
#include "exchange/text_keywords.h"
#include "support/MyFunc.h"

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

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Corners of a solid the host writes are one corner within SolidCornerEps.
bool SamePoint(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) <= SolidCornerEps && std::fabs(a.y - b.y) <= SolidCornerEps;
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
  return exchange::detail::AppendCounted(items, count, T{});
}

}  // namespace

// The parse of one line: its fields, and the model they go into. What lasts from one line to the
// next is the model's write state (w_...): while parsing, the first six flags mean "no line of
// this kind yet", the attribute values are those the next entity gets, and w_CrvFl / w_DimFl
// say that a curve group is open or a dimension announced.
//
// The line's first field picks the row of a keyword table, in three parts: the drawing context,
// the attributes (with layer names and picked points), and the entities. The first row whose
// keyword matches and whose field count fits handles the line; a keyword whose count does not fit
// goes on down the table, so that "hk 1 2 3" is read as a line like any four fields.
struct TJGdata::LineParse {
  LineParse(TJGdata& data, std::u16string_view text) : d(data), line(text) {
    SplitFields(line, joined, [this](std::u16string_view field) { f.Add(field); });
    n = f.Count();
    f0 = f[0];
  }

  // A line of blanks.
  bool Blank() const { return n == 1 && f0.empty(); }

  void Dispatch() {
    if (!Handle(kContext) && !Handle(kAttributes)) Handle(kEntities);
  }

 private:
  enum class Match { Exact, Prefix, Contains, TextKeyword, Any };
  static constexpr size_t kAny = static_cast<size_t>(-1);

  struct Row {
    Match match;
    std::u16string_view keyword;
    size_t minFields;
    size_t maxFields;
    void (LineParse::*handle)();
  };

  // Whether a row of this part took the line.
  template <size_t N>
  bool Handle(const std::array<Row, N>& part) {
    for (const Row& row : part) {
      if (n < row.minFields || n > row.maxFields || !Matches(row)) continue;
      (this->*row.handle)();
      return true;
    }
    return false;
  }

  bool Matches(const Row& row) const {
    switch (row.match) {
      case Match::Exact:
        return f0 == row.keyword;
      case Match::Prefix:
        return f0.starts_with(row.keyword);
      case Match::Contains:
        return Contains(f0, row.keyword);
      case Match::TextKeyword:
        return exchange::detail::TextLineCode(f0) >= 0;
      case Match::Any:
        break;
    }
    return true;
  }

  double Real(size_t k) const { return TextToReal(f[k]); }
  int32_t Integer(size_t k) const { return TextToInt(f[k]); }
  Point PointAt(size_t k) const { return Point{Real(k), Real(k + 1)}; }

  // ---- Drawing context ----

  void File() { d.ZumenFile = From(f0, 5); }
  void AxisAngle() { d.Jikukaku = Real(1); }
  void LayerGroupScales() {
    for (size_t k = 0; k < 16; ++k) d.LGrpScale[k] = Real(k + 1);
  }
  void PaperSize() {
    d.ZumenXsize = Real(1);
    d.ZumenYsize = Real(2);
  }
  void TextWidths() {
    for (size_t k = 1; k <= 10; ++k) d.Mojisyu[k].w = Real(k);
  }
  void TextHeights() {
    for (size_t k = 1; k <= 10; ++k) d.Mojisyu[k].h = Real(k);
  }
  void TextSpacings() {
    for (size_t k = 1; k <= 10; ++k) d.Mojisyu[k].d = Real(k);
  }
  void TextColours() {
    for (size_t k = 1; k <= 10; ++k) d.Mojisyu[k].col = Integer(k);
  }
  void PaperLengths() { d.Zusun = true; }
  void Area() {
    d.AreaX1 = Real(1);
    d.AreaY1 = Real(2);
    d.AreaX2 = Real(3);
    d.AreaY2 = Real(4);
  }
  void Colours() {
    // Values beyond the table's end have no place and are dropped.
    const size_t last = std::min(n - 1, d.RGB.size());
    for (size_t k = 1; k <= last; ++k) d.RGB[k - 1] = Integer(k);
  }

  // ---- Attributes; the first line of each kind also gives the host's current value ----

  // Layer-group and layer names: the rest of field 0 and every further field, one blank apart.
  std::u16string JoinedName() const {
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
  }
  void LayerGroupName() { SetAt(d.LGrpName, d.w_LGrp, JoinedName()); }
  void LayerName() { SetAt(d.LayName, int64_t{d.w_LGrp} * 16 + d.w_Lay, JoinedName()); }

  // The first line of a kind also sets the host's current value (`current`), once.
  static void Take(int32_t value, bool& noneYet, int32_t& current, int32_t& now) {
    if (noneYet) {
      current = value;
      noneYet = false;
    }
    now = value;
  }
  void LayerGroup() {
    const int32_t g = HexDigitAt(f0, 2);
    Take(g, d.w_FlgLGrp, d.CurLGrp, d.w_LGrp);
    if (n >= 2) SetAt(d.LGrpStat, g, Integer(1));
    d.w_CrvFl = false;
  }
  void Layer() {
    const int32_t l = HexDigitAt(f0, 2);
    Take(l, d.w_FlgLay, d.CurLay, d.w_Lay);
    if (n >= 2) SetAt(d.LayStat, int64_t{d.w_LGrp} * 16 + l, Integer(1));
    d.w_CrvFl = false;
  }
  void Colour() {
    const int32_t c = TextToInt(From(f0, 2));
    Take(c, d.w_FlgCol, d.CurCol, d.w_Col);
    if (c == 10 && n >= 2) d.w_SlCol = Integer(1);  // the packed RGB value of colour 10
    d.w_CrvFl = false;
  }
  void LineType() {
    Take(TextToInt(From(f0, 2)), d.w_FlgLtp, d.CurLtp, d.w_Ltp);
    d.w_CrvFl = false;
  }
  void Width() {
    Take(TextToInt(From(f0, 2)), d.w_FlgWid, d.CurWid, d.w_Wid);
    d.w_CrvFl = false;
    d.WidF = true;
  }
  void Font() {
    const std::u16string_view font = From(f0, 3);
    if (d.CurFont.empty()) d.CurFont = font;
    d.w_Font = font;
    d.w_CrvFl = false;
  }
  void TextKind() {
    const int32_t k = TextToInt(From(f0, 2));
    const bool freeSize = k == 0 && n >= 5;
    if (d.w_FlgMjs) {
      d.CurMjs = k;
      if (freeSize) {
        d.CurMjsW = Real(1);
        d.CurMjsH = Real(2);
        d.CurMjsD = Real(3);
        d.CurMjsC = Integer(4);
      }
      d.w_FlgMjs = false;
    }
    d.w_Mjs = k;
    if (freeSize) {
      d.w_MjsW = Real(1);
      d.w_MjsH = Real(2);
      d.w_MjsD = Real(3);
      d.w_MjsC = Integer(4);
    }
    d.w_CrvFl = false;
  }
  void TextCode() {
    const int32_t code = TextToInt(f0.substr(2, 1));
    d.w_Mbs = exchange::detail::TextCodeOrZero(code);
    d.w_CrvFl = false;
  }
  void AttributeBit() { d.w_Attr |= 1 << (f0[1] - u'1'); }
  void PointColour() {
    d.w_PtCol = TextToInt(From(f0, 2));
    d.w_CrvFl = false;
  }
  void CurveGroup() {
    ++d.w_CrvNo;
    d.w_CrvFl = true;
    d.w_DimFl = false;
  }
  void AnnounceDimension() {
    d.w_DimFl = true;
    d.w_CrvFl = false;
  }
  void EndGroup() {
    d.w_CrvFl = false;
    d.w_DimFl = false;
  }
  void PickedPoint() {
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
    if (k >= 1 && k <= exchange::kMaxPickedPoints && static_cast<size_t>(k) < d.IPoints.size()) {
      d.IPoints[static_cast<size_t>(k)] = TJwwIndPoint{true, Real(1), Real(2), state};
      ++d.IPointN;
    }
  }
  void PointTie() {
    size_t end = f0.find(u"ch");
    if (end == std::u16string_view::npos) end = f0.find(u"ci");
    if (end == std::u16string_view::npos) end = f0.find(u"ln");
    if (end == std::u16string_view::npos) end = f0.size();
    d.w_IPNo = end > 3 ? TextToInt(f0.substr(3, end - 3)) : 0;
  }

  // ---- Entities ----

  // A new entity of one kind with the attributes in force.
  template <class T>
  T& Add(int32_t kind, int32_t& count, std::vector<T>& items) {
    T& e = AddEntity(d, kind, count, items);
    d.SetEntAttr(e.att);
    return e;
  }
  // After every entity but a line: the next entity starts with fresh bits and no tie, and an
  // open curve group or an announced dimension ends.
  void EndEntity() {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
  }
  void FillText(TJwwEntText& t, int32_t code) {
    t.no = code;
    d.FillTextKind(t);
    t.x1 = Real(1);
    t.y1 = Real(2);
    t.x2 = Real(3);
    t.y2 = Real(4);
    t.st = f[5];
  }

  void Circle() {
    TJwwEntCircle& c = Add(kEntCircle, d.EntCircN, d.EntCirc);
    c.cx = Real(1), c.cy = Real(2), c.cr = Real(3);
    EndEntity();
  }
  void Arc() {
    TJwwEntArc& a = Add(kEntArc, d.EntArcN, d.EntArc);
    a.cx = Real(1), a.cy = Real(2), a.cr = Real(3);
    a.sa = Real(4), a.ea = Real(5), a.he = Real(6), a.ka = Real(7);
    EndEntity();
  }
  void Text() {
    const int32_t code = exchange::detail::TextLineCode(f0);
    if (code == 2 && d.w_DimFl) {
      // "msg", a line, then this "cs" text: a dimension from the pending line and the text.
      TJwwEntDim& dim = Add(kEntDim, d.EntDimN, d.EntDim);
      dim.lin = d.EntSunLine;
      dim.lin.CrvNo = 0;
      d.SetEntAttr(dim.txt.att);
      FillText(dim.txt, 2);
    } else {
      FillText(Add(kEntText, d.EntTextN, d.EntText), code);
    }
    EndEntity();
  }
  void PointEntity() {
    TJwwEntPnt& p = Add(kEntPnt, d.EntPntN, d.EntPnt);
    p.px = Real(1), p.py = Real(2);
    p.att.Col = d.w_PtCol;
    EndEntity();
  }
  void Mark() {
    TJwwEntMark& m = Add(kEntMark, d.EntMarkN, d.EntMark);
    m.px = Real(1), m.py = Real(2);
    m.att.Col = d.w_PtCol;
    m.bai = Real(3), m.ang = Real(4), m.cod = Integer(5);
    EndEntity();
  }
  void Block() {
    TJwwEntBlk& b = Add(kEntBlk, d.EntBlkN, d.EntBlk);
    b.px = Real(1), b.py = Real(2);
    b.nam = f[3];
    EndEntity();
  }
  void Solid() {
    // Two, three or four corners; six or eight fields are no solid and nothing else either.
    if (n != 5 && n != 7 && n < 9) return;
    const std::array<Point, 4> p = {PointAt(1), PointAt(3), PointAt(5), PointAt(7)};
    if (n == 5) {
      AddSolid({2, {0, 1}}, p);
    } else if (n == 7) {
      AddSolid(CornersOfThree(p), p);
    } else {
      AddSolid(CornersOfFour(p), p);
    }
  }
  void AddSolid(const SolidCorners& corners, const std::array<Point, 4>& p) {
    const auto& c = corners.at;
    if (corners.count == 2) {
      TJwwEntSld2& s = Add(kEntSld2, d.EntSld2N, d.EntSld2);
      s.Color = d.w_SlCol;
      s.x1 = p[c[0]].x, s.y1 = p[c[0]].y, s.x2 = p[c[1]].x, s.y2 = p[c[1]].y;
    } else if (corners.count == 3) {
      TJwwEntSld3& s = Add(kEntSld3, d.EntSld3N, d.EntSld3);
      s.Color = d.w_SlCol;
      s.x1 = p[c[0]].x, s.y1 = p[c[0]].y, s.x2 = p[c[1]].x, s.y2 = p[c[1]].y;
      s.x3 = p[c[2]].x, s.y3 = p[c[2]].y;
    } else {
      TJwwEntSld4& s = Add(kEntSld4, d.EntSld4N, d.EntSld4);
      s.Color = d.w_SlCol;
      s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y;
      s.x3 = p[2].x, s.y3 = p[2].y, s.x4 = p[3].x, s.y4 = p[3].y;
    }
    EndEntity();
  }
  // Circular ("sc", "se") and ring ("so", "sg") solids share their first seven numbers; the
  // eighth is a code or the inner radius.
  void Eighth(TJwwEntSldC& s) const { s.fl = Integer(8); }
  void Eighth(TJwwEntSldD& s) const { s.ri = Real(8); }
  template <class T>
  void RoundSolid(int32_t kind, int32_t& count, std::vector<T>& items) {
    T& s = Add(kind, count, items);
    s.Color = d.w_SlCol;
    s.cx = Real(1), s.cy = Real(2), s.cr = Real(3), s.he = Real(4);
    s.ka = Real(5), s.sa = Real(6), s.da = Real(7);
    Eighth(s);
    EndEntity();
  }
  void SolidC() { RoundSolid(kEntSldC, d.EntSldCN, d.EntSldC); }
  void SolidE() { RoundSolid(kEntSldE, d.EntSldEN, d.EntSldE); }
  void SolidO() { RoundSolid(kEntSldO, d.EntSldON, d.EntSldO); }
  void SolidG() { RoundSolid(kEntSldG, d.EntSldGN, d.EntSldG); }
  // Four fields of anything else: a line. Keywords with too few fields land here too and read
  // as 0.
  void Line() {
    TJwwEntLine ln;
    d.SetEntAttr(ln.att);
    ln.x1 = Real(0), ln.y1 = Real(1), ln.x2 = Real(2), ln.y2 = Real(3);
    if (d.w_DimFl) {
      // The line after "msg" is the dimension's line, held until its "cs" text comes.
      d.EntSunLine = ln;
    } else {
      ln.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
      d.SetEntNo(kEntLine, d.EntLineN);
      exchange::detail::AppendCounted(d.EntLine, d.EntLineN, ln);
    }
    // A curve group or an announced dimension outlives its lines.
    d.w_Attr = 0;
    d.w_IPNo = 0;
  }

  // ---- The keyword table, tried part by part and row by row ----

  using P = LineParse;
  static constexpr std::array<Row, 11> kContext{{
      {Match::Contains, u"file=", 0, kAny, &P::File},
      {Match::Exact, u"hk", 2, kAny, &P::AxisAngle},
      {Match::Exact, u"hs", 17, kAny, &P::LayerGroupScales},
      {Match::Exact, u"hzs", 3, kAny, &P::PaperSize},
      {Match::Exact, u"hcw", 11, kAny, &P::TextWidths},
      {Match::Exact, u"hch", 11, kAny, &P::TextHeights},
      {Match::Exact, u"hcd", 11, kAny, &P::TextSpacings},
      {Match::Exact, u"hcc", 11, kAny, &P::TextColours},
      {Match::Exact, u"bz", 0, kAny, &P::PaperLengths},
      {Match::Exact, u"hn", 5, kAny, &P::Area},
      {Match::Exact, u"hrgb", 9, kAny, &P::Colours},
  }};
  // Longer prefixes first: "lgn" is a name, "lg" a layer group; "cn$" a font, "cn" a text kind.
  static constexpr std::array<Row, 21> kAttributes{{
      {Match::Prefix, u"lgn", 0, kAny, &P::LayerGroupName},
      {Match::Prefix, u"lyn", 0, kAny, &P::LayerName},
      {Match::Prefix, u"lg", 0, kAny, &P::LayerGroup},
      {Match::Prefix, u"ly", 0, kAny, &P::Layer},
      {Match::Prefix, u"lc", 0, kAny, &P::Colour},
      {Match::Prefix, u"lt", 0, kAny, &P::LineType},
      {Match::Prefix, u"lw", 0, kAny, &P::Width},
      {Match::Prefix, u"cn$", 0, kAny, &P::Font},
      {Match::Prefix, u"cn", 0, kAny, &P::TextKind},
      {Match::Prefix, u"cc", 0, kAny, &P::TextCode},
      {Match::Exact, u"z1", 0, kAny, &P::AttributeBit},
      {Match::Exact, u"z2", 0, kAny, &P::AttributeBit},
      {Match::Exact, u"z3", 0, kAny, &P::AttributeBit},
      {Match::Exact, u"z4", 0, kAny, &P::AttributeBit},
      {Match::Exact, u"z5", 0, kAny, &P::AttributeBit},
      {Match::Prefix, u"pn", 0, kAny, &P::PointColour},
      {Match::Exact, u"pl", 0, kAny, &P::CurveGroup},
      {Match::Exact, u"msg", 0, kAny, &P::AnnounceDimension},
      {Match::Exact, u"#", 0, kAny, &P::EndGroup},
      {Match::Prefix, u"hp", 3, kAny, &P::PickedPoint},
      {Match::Prefix, u"hhp", 0, kAny, &P::PointTie},
  }};
  static constexpr std::array<Row, 12> kEntities{{
      {Match::Exact, u"ci", 4, 4, &P::Circle},
      {Match::Exact, u"ci", 8, kAny, &P::Arc},
      {Match::TextKeyword, u"", 6, kAny, &P::Text},
      {Match::Exact, u"pt", 3, 3, &P::PointEntity},
      {Match::Exact, u"pt", 6, kAny, &P::Mark},
      {Match::Exact, u"BL", 4, kAny, &P::Block},
      {Match::Exact, u"sl", 5, kAny, &P::Solid},
      {Match::Exact, u"sc", 9, kAny, &P::SolidC},
      {Match::Exact, u"se", 9, kAny, &P::SolidE},
      {Match::Exact, u"so", 9, kAny, &P::SolidO},
      {Match::Exact, u"sg", 9, kAny, &P::SolidG},
      {Match::Any, u"", 4, 4, &P::Line},
  }};

  TJGdata& d;
  std::u16string_view line;
  std::u16string joined;  // holds the one field a quote joins; f may point into it
  Fields f;
  size_t n = 0;
  std::u16string_view f0;
};

void TJGdata::ParseTempLine(std::u16string_view line) {
  if (line.empty()) return;
  LineParse parse(*this, line);
  if (parse.Blank()) return;
  parse.Dispatch();
}
