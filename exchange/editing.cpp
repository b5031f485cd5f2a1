// In-memory editing: the A_ setters choose the attributes of added entities (they store into the
// same fields the attribute commands compare against, so a following S_ command of the same
// value stays silent), and the A_ adders put entities into the per-kind arrays exactly as the
// parser would have stored them. Degenerate geometry is refused by the same tests that make the
// entity commands drop it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/attribute_rules.h"
#include "exchange/counted.h"
#include "exchange/degenerate.h"
#include "support/MyFunc.h"

namespace {

namespace detail = exchange::detail;

using exchange::detail::SamePoint;

using exchange::detail::ComponentOrZero;

// Appends a blank record of one kind: its index entry first (naming it by its 0-based index),
// then the record itself with the current attributes.
template <class T>
T& NewEntity(TJGdata& d, int32_t kind, int32_t& count, std::vector<T>& items) {
  // The count is read here before AppendCounted raises it, so the index entry names the record by
  // its 0-based index: with EntLineN at 3, the entry says 3, the line lands in EntLine[3] and the
  // count becomes 4. SetEntNo must therefore come first.
  d.SetEntNo(kind, count);
  // Assigning a fresh T into the slot clears whatever a slot from earlier capacity still held;
  // AppendCounted raises the count through the reference.
  T& rec = exchange::detail::AppendCounted(items, count, T{});
  // The record takes whatever the A_ setters last stored in the w_ fields; the adders may then
  // overwrite the colour.
  d.SetEntAttr(rec.att);
  return rec;
}

// Runs an adder with the current attributes and, when it stored something, gives the new
// entity the explicit attribute set instead.
template <class T, class Add>
void WithExplicitAttr(const TJwwEntAttr& at, int32_t& count, std::vector<T>& items, Add add) {
  // The adders return nothing, so a rise in the count is the only sign that one stored a record; a
  // refused degenerate entity leaves the count and the arrays untouched.
  const int32_t before = count;
  add();
  // The new record is the last counted one. All seven fields are replaced, including any point,
  // kind or solid colour the adder put there.
  if (count > before) items[static_cast<size_t>(count) - 1].att = at;
}

}  // namespace

// ---- Setters ---------------------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) {
  // Stored as given, with no range test.
  w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
  w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
  // Only mode 1 converts the colour with ConvCol; any other mode stores it unchanged. aCol follows
  // with the display colour.
  if (mode == 1) col = ConvCol(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
  // -1 takes the host's CurWid, and anything outside 0..30000 becomes 0: with CurWid 5, -1 gives 5
  // and 40000 gives 0.
  w_Wid = exchange::detail::WidthOrZero(wid, CurWid);
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  // A kind outside 0..10 falls back. With CurMjs 3, kind 12 becomes kind 3 with the passed sizes;
  // with CurMjs 0 it becomes free kind 0 with the host's sizes and CurMjsC, which is not put
  // through ConvCol.
  const auto kind = exchange::detail::TextKindOrCurrent({mjs, mw, mh, md, col}, *this);
  w_Mjs = kind.mjs;
  w_MjsW = kind.mw;
  w_MjsH = kind.mh;
  w_MjsD = kind.md;
  w_MjsC = kind.col;
  aCol = GetColorDisp(kind.col);
}

// Codes outside 0..8 become 0, as the parser reads a "cc" line.
void TJGdata::A_Mbs(int32_t mbs) {
  w_Mbs = exchange::detail::TextCodeOrZero(mbs);
}

// An empty name or "<>" takes the host's CurFont.
void TJGdata::A_Font(std::u16string_view fnt) {
  w_Font = exchange::detail::FontOrCurrent(fnt, *this);
}

// Point colour for points and marks, kept apart from w_Col; A_Ten and A_Mark put it over the line
// colour.
void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
  // Unlike the other colour setters there is no mode and no ConvCol; a value outside 0..FFFFFF
  // becomes 0, and aSCol mirrors it.
  col = exchange::detail::PackedRgbOrZero(col);
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  // Each component outside 0..255 becomes 0 before MakeRGB packs them, so (300, 10, 20) is packed
  // as (0, 10, 20).
  const int32_t v = MakeRGB(ComponentOrZero(r), ComponentOrZero(g), ComponentOrZero(b));
  w_SlCol = v;
  aSCol = v;
}

// For example, 24 (z4 and z5) leaves 16, 8 alone stays 8, and 32 leaves 0.
void TJGdata::A_Attr(int32_t att) {
  // Bit 8 ("z4") gives way to bit 16 ("z5"), as in the command lines.
  w_Attr = exchange::detail::AttrBits(att);
}

// Copies the same seven fields that SetEntAttr fills.
void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
  a1.IPNo = a2.IPNo;
  a1.LGrp = a2.LGrp;
  a1.Lay = a2.Lay;
  a1.Col = a2.Col;
  a1.Ltp = a2.Ltp;
  a1.Wid = a2.Wid;
  a1.Attr = a2.Attr;
}

// ---- Adders with the current attributes ------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // A degenerate line stores nothing, not even an index entry.
  if (SamePoint(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = NewEntity(*this, kEntLine, EntLineN, EntLine);
  e.CrvNo = 0;  // an added line belongs to no curve group
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = NewEntity(*this, kEntPnt, EntPntN, EntPnt);
  // The point colour replaces the w_Col that SetEntAttr copied.
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  TJwwEntMark& e = NewEntity(*this, kEntMark, EntMarkN, EntMark);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  // A scale within GeomEps of zero becomes 1, and a code outside -7..11 becomes -3, so code 20 is
  // stored as -3.
  e.bai = detail::MarkScale(abai);
  e.ang = aang;
  e.cod = detail::MarkCode(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  // Radii at or below GeomEps are refused, negative ones included.
  if (detail::BadRadius(ar)) return;
  TJwwEntCircle& e = NewEntity(*this, kEntCircle, EntCircN, EntCirc);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  // Only the radius is tested here; a flat arc is kept with he 1 below.
  if (detail::BadRadius(ar)) return;
  TJwwEntArc& e = NewEntity(*this, kEntArc, EntArcN, EntArc);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  // A flat arc is kept as a circular one rather than lost.
  e.he = std::fabs(ah) <= GeomEps ? 1.0 : ah;
  e.ka = aka;
}

// Kinds 1 to 10 take their sizes and colour from the Mojisyu table; any other kind takes the free
// sizes and colour from the w_Mjs fields. Either way att.Col is overwritten, so this must run
// after SetEntAttr.
void TJGdata::FillTextKind(TJwwEntText& t) {
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (w_Mjs >= 1 && w_Mjs <= 10) {
    const TJwwMojisyu& kind = Mojisyu[static_cast<size_t>(w_Mjs)];
    t.mw = kind.w;
    t.mh = kind.h;
    t.md = kind.d;
    t.att.Col = kind.col;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
  t.fo = w_Font;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  // (ax2, ay2) is the text's direction vector: a zero vector or a text with nothing visible stores
  // nothing.
  if (detail::ZeroVector(ax2, ay2) || detail::BlankText(am)) return;
  TJwwEntText& e = NewEntity(*this, kEntText, EntTextN, EntText);
  // Numbers outside 0..9 become 0.
  e.no = (ano < 0 || ano > 9) ? 0 : ano;
  FillTextKind(e);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.st = std::u16string{am};
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  if (SamePoint(lx1, ly1, lx2, ly2) || detail::ZeroVector(tx2, ty2)) return;
  // The text is settled before anything is stored. Between (0,0) and (1,1), a blank text becomes
  // "1.4142135624".
  const std::u16string text = detail::DimensionText(lx1, ly1, lx2, ly2, m);
  TJwwEntDim& e = NewEntity(*this, kEntDim, EntDimN, EntDim);

  // NewEntity set only the record's own att; its line and text each get their own copy here.
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;

  SetEntAttr(e.txt.att);
  e.txt.no = 2;  // a dimension's text is always a "cs" line
  // Runs after SetEntAttr so that the kind's colour replaces w_Col on the text.
  FillTextKind(e.txt);
  e.txt.x1 = tx1;
  e.txt.y1 = ty1;
  e.txt.x2 = tx2;
  e.txt.y2 = ty2;
  e.txt.st = text;
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (SamePoint(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = NewEntity(*this, kEntSld2, EntSld2N, EntSld2);
  // The fill colour comes from w_SlCol; the attribute fields still come from SetEntAttr.
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  // A triangle with any two corners together is refused.
  if (SamePoint(ax1, ay1, ax2, ay2) || SamePoint(ax2, ay2, ax3, ay3) ||
      SamePoint(ax3, ay3, ax1, ay1)) {
    return;
  }
  TJwwEntSld3& e = NewEntity(*this, kEntSld3, EntSld3N, EntSld3);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // The same reduction as the command: coinciding neighbours leave a triangle, coinciding
  // opposite corners leave nothing.
  const detail::SolidReduction r =
      detail::ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  // Opposite corners together, 1 with 3 or 2 with 4, leave nothing.
  if (r.count == 0) return;
  const auto& t = r.triangle;
  // The triangle goes through A_Solid3, which tests it again and stores it in EntSld3, not
  // EntSld4. With corners 1 and 2 together, it keeps corners 1, 3 and 4.
  if (r.count == 3) return A_Solid3(t[0], t[1], t[2], t[3], t[4], t[5]);
  TJwwEntSld4& e = NewEntity(*this, kEntSld4, EntSld4N, EntSld4);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
  e.x4 = ax4;
  e.y4 = ay4;
}

namespace {

// Shared by the C and D kinds; the code is kept in fl.
void FillEllipseSolid(TJwwEntSldC& e, int32_t colour, double ax, double ay, double ar, double ah,
                      double aka, double asa, double ada, int32_t acod) {
  e.Color = colour;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.fl = acod;
}

void FillRingSolid(TJwwEntSldD& e, int32_t colour, double ax, double ay, double ar, double ah,
                   double aka, double asa, double ada, double ari) {
  e.Color = colour;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.ri = ari;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // Only codes 0, 5, 100 and -1 are accepted.
  if (detail::BadEllipse(ar, ah) || !detail::GoodSolidCCode(acod)) return;
  FillEllipseSolid(NewEntity(*this, kEntSldC, EntSldCN, EntSldC), w_SlCol, ax, ay, ar, ah, aka, asa,
                   ada, acod);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // Only codes 0 and 100 are accepted; the record goes to EntSldE.
  if (detail::BadEllipse(ar, ah) || !detail::GoodSolidDCode(acod)) return;
  FillEllipseSolid(NewEntity(*this, kEntSldE, EntSldEN, EntSldE), w_SlCol, ax, ay, ar, ah, aka, asa,
                   ada, acod);
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  // The inner radius must be positive and clearly inside the outer one: with r 5, ri 5 is refused
  // and ri 4 is kept.
  if (detail::BadRing(ar, ah, ari)) return;
  FillRingSolid(NewEntity(*this, kEntSldO, EntSldON, EntSldO), w_SlCol, ax, ay, ar, ah, aka, asa,
                ada, ari);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (detail::BadRing(ar, ah, ari)) return;
  FillRingSolid(NewEntity(*this, kEntSldG, EntSldGN, EntSldG), w_SlCol, ax, ay, ar, ah, aka, asa,
                ada, ari);
}

// ---- Adders with an explicit attribute set ---------------------------------------------------
// The explicit set replaces all seven fields, so its colour also stands in for the point colour
// of points and marks and for the text-kind colour of texts.

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  // Each explicit-set adder runs the plain adder and then replaces the attributes of what it
  // stored.
  WithExplicitAttr(at, EntLineN, EntLine, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  WithExplicitAttr(at, EntPntN, EntPnt, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
  WithExplicitAttr(at, EntMarkN, EntMark, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  WithExplicitAttr(at, EntCircN, EntCirc, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  WithExplicitAttr(at, EntArcN, EntArc, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
  WithExplicitAttr(at, EntTextN, EntText, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
  // The dimension is handled by hand because three attribute sets need replacing: the record's
  // own, its line's and its text's.
  const int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  // The text of a numbered text kind keeps that kind's colour.
  if (e.txt.cn >= 1 && e.txt.cn <= 10) {
    e.txt.att.Col = Mojisyu[static_cast<size_t>(e.txt.cn)].col;
  }
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  WithExplicitAttr(at, EntSld2N, EntSld2, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  WithExplicitAttr(at, EntSld3N, EntSld3, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // Whichever it stored, the quadrilateral or the triangle it reduced to, takes the set.
  const int32_t before3 = EntSld3N;
  const int32_t before4 = EntSld4N;
  A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  // A_Solid4 stores at most one record, in one of the two arrays, so at most one of these two
  // lines fires, and neither does when nothing is stored.
  if (EntSld4N > before4) EntSld4[static_cast<size_t>(EntSld4N) - 1].att = at;
  if (EntSld3N > before3) EntSld3[static_cast<size_t>(EntSld3N) - 1].att = at;
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  WithExplicitAttr(at, EntSldCN, EntSldC, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  WithExplicitAttr(at, EntSldEN, EntSldE, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  WithExplicitAttr(at, EntSldON, EntSldO, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  WithExplicitAttr(at, EntSldGN, EntSldG, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
