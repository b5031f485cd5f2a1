// Re-emission: the whole stored drawing written back as attribute and entity commands. Each
// entity brings its own attributes along; the suppression of the attribute commands keeps the
// output down to the lines where something changes. The caller may override layer group,
// layer, colour, line type, width, text colour and "cc" code for every entity at once.
//
// A long drawing can be abandoned: the caller's cancel query (a program passes the keyboard's
// Escape) is asked before every hundredth entity, and an abort empties the output so that the
// host receives no half drawing.
#include <cstdint>
#include <map>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace {

constexpr int32_t kKeep = -1;  // override value that keeps each entity's own attribute
constexpr int32_t kCancelEvery = 100;  // entities between two questions to the cancel query

bool Cancelled(const TJGdata::CancelQuery& cancel) {
  return cancel && cancel();
}

int32_t OwnOr(int32_t override, int32_t own) {
  return override != kKeep ? override : own;
}

// Layer group and layer overrides only count inside the host's 16 x 16 grid.
int32_t GridOr(int32_t override, int32_t own) {
  return (override >= 0 && override <= 15) ? override : own;
}

template <class T>
bool Holds(const std::vector<T>& items, int32_t count, int32_t i) {
  return i >= 0 && i < count && static_cast<size_t>(i) < items.size();
}

// The index entry at pos names an entity that is really stored. The parser and the adders keep
// this so; the check stands guard against callers that edit the public arrays by hand.
bool StoredAt(const TJGdata& d, int32_t pos) {
  if (pos < 0 || pos >= d.EntN || static_cast<size_t>(pos) >= d.EntNo.size()) return false;
  const TJwwEntNo& e = d.EntNo[static_cast<size_t>(pos)];
  switch (e.yn) {
    case kEntLine:
      return Holds(d.EntLine, d.EntLineN, e.no);
    case kEntCircle:
      return Holds(d.EntCirc, d.EntCircN, e.no);
    case kEntArc:
      return Holds(d.EntArc, d.EntArcN, e.no);
    case kEntText:
      return Holds(d.EntText, d.EntTextN, e.no);
    case kEntPnt:
      return Holds(d.EntPnt, d.EntPntN, e.no);
    case kEntMark:
      return Holds(d.EntMark, d.EntMarkN, e.no);
    case kEntDim:
      return Holds(d.EntDim, d.EntDimN, e.no);
    case kEntSld2:
      return Holds(d.EntSld2, d.EntSld2N, e.no);
    case kEntSld3:
      return Holds(d.EntSld3, d.EntSld3N, e.no);
    case kEntSld4:
      return Holds(d.EntSld4, d.EntSld4N, e.no);
    case kEntSldC:
      return Holds(d.EntSldC, d.EntSldCN, e.no);
    case kEntSldE:
      return Holds(d.EntSldE, d.EntSldEN, e.no);
    case kEntSldO:
      return Holds(d.EntSldO, d.EntSldON, e.no);
    case kEntSldG:
      return Holds(d.EntSldG, d.EntSldGN, e.no);
    default:
      return false;  // blocks are never written back; other codes name nothing
  }
}

}  // namespace

void TJGdata::StopJwwGaibu() {
  t_Mem.clear();
  t_MemN = 0;
}

// ---- Shared steps ----------------------------------------------------------------------------

void TJGdata::EmitLayer(const TJwwEntAttr& att, int32_t a1, int32_t a2) {
  S_LGrp(GridOr(a1, att.LGrp));
  S_Lay(GridOr(a2, att.Lay));
}

void TJGdata::EmitTextSettings(const TJwwEntText& t, int32_t a6, int32_t a7) {
  if (a6 == kKeep) {
    S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    // A text colour of the caller's choosing only exists for the free text kind, so the text
    // keeps its sizes under kind 0.
    S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
  }
  S_Mbs(OwnOr(a7, t.cc));
  S_Font(t.fo);
}

// Solids carry their own RGB value; it only reaches the host through colour 10.
void TJGdata::EmitSolidColour(const TJwwEntAttr& att, int32_t color, int32_t a3, int32_t a8) {
  if (a3 == kKeep) {
    if (att.Col == 10) {
      S_SCol(color);
    } else {
      S_Col(att.Col, 0);
    }
  } else if (a3 == 10) {
    S_SCol(a8);
  } else {
    S_Col(a3, 0);
  }
}

// ---- Emitters --------------------------------------------------------------------------------

void TJGdata::S_EntLine(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_Col(OwnOr(a3, e.att.Col), 0);
  S_Ltp(OwnOr(a4, e.att.Ltp), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntLineP(int32_t index, int32_t follow, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4, int32_t a5, int32_t& open) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_Col(OwnOr(a3, e.att.Col), 0);
  S_Ltp(OwnOr(a4, e.att.Ltp), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  // "pl" follows the attribute commands of a group's first line, so that they stand before the
  // block; those of later lines fall between the lines inside it.
  if (e.CrvNo > 0 && e.CrvNo != open) {
    S_PLineStart();
    open = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);

  const bool continues =
      open > 0 && StoredAt(*this, follow) && EntNo[static_cast<size_t>(follow)].yn == kEntLine &&
      EntLine[static_cast<size_t>(EntNo[static_cast<size_t>(follow)].no)].CrvNo == open;
  if (!continues && open > 0) {
    S_PLineEnd();
    open = 0;
  }
}

void TJGdata::S_EntCircle(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                          int32_t a5) {
  const TJwwEntCircle& e = EntCirc[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_Col(OwnOr(a3, e.att.Col), 0);
  S_Ltp(OwnOr(a4, e.att.Ltp), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntArc& e = EntArc[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_Col(OwnOr(a3, e.att.Col), 0);
  S_Ltp(OwnOr(a4, e.att.Ltp), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntTen(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntPnt& e = EntPnt[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_PCol(OwnOr(a3, e.att.Col), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntMark& e = EntMark[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_PCol(OwnOr(a3, e.att.Col), 0);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntText(int32_t index, int32_t a1, int32_t a2, int32_t a6, int32_t a7) {
  const TJwwEntText& e = EntText[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitTextSettings(e, a6, a7);
  S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntDim(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
  const TJwwEntDim& e = EntDim[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  S_Col(OwnOr(a3, e.lin.att.Col), 0);
  S_Ltp(OwnOr(a4, e.lin.att.Ltp), 0);
  S_Wid(OwnOr(a5, e.lin.att.Wid));
  EmitTextSettings(e.txt, a6, a7);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSolid2(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5,
                          int32_t a8) {
  const TJwwEntSld2& e = EntSld2[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSolid3(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSld3& e = EntSld3[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSolid4(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSld4& e = EntSld4[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSolidC(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldC& e = EntSldC[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidD(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5,
                          int32_t a8) {
  const TJwwEntSldC& e = EntSldE[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Wid(OwnOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSolidO(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldD& e = EntSldO[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSolidG(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldD& e = EntSldG[static_cast<size_t>(index)];
  EmitLayer(e.att, a1, a2);
  EmitSolidColour(e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// Every kind but lines, which the two passes treat differently; blocks are never written back.
void TJGdata::EmitEntity(int32_t pos, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                         int32_t a6, int32_t a7, int32_t a8) {
  if (!StoredAt(*this, pos)) return;
  const TJwwEntNo& entry = EntNo[static_cast<size_t>(pos)];
  const int32_t i = entry.no;
  switch (entry.yn) {
    case kEntLine:
      S_EntLine(i, a1, a2, a3, a4, a5);
      break;
    case kEntCircle:
      S_EntCircle(i, a1, a2, a3, a4, a5);
      break;
    case kEntArc:
      S_EntArc(i, a1, a2, a3, a4, a5);
      break;
    case kEntText:
      S_EntText(i, a1, a2, a6, a7);
      break;
    case kEntPnt:
      S_EntTen(i, a1, a2, a3, a5);
      break;
    case kEntMark:
      S_EntMark(i, a1, a2, a3, a5);
      break;
    case kEntDim:
      S_EntDim(i, a1, a2, a3, a4, a5, a6, a7);
      break;
    case kEntSld2:
      S_EntSolid2(i, a1, a2, a3, a5, a8);
      break;
    case kEntSld3:
      S_EntSolid3(i, a1, a2, a3, a8);
      break;
    case kEntSld4:
      S_EntSolid4(i, a1, a2, a3, a8);
      break;
    case kEntSldC:
      S_EntSolidC(i, a1, a2, a3, a8);
      break;
    case kEntSldE:
      S_EntSolidD(i, a1, a2, a3, a5, a8);
      break;
    case kEntSldO:
      S_EntSolidO(i, a1, a2, a3, a8);
      break;
    case kEntSldG:
      S_EntSolidG(i, a1, a2, a3, a8);
      break;
    default:
      break;  // blocks and unknown kinds
  }
}

// ---- Whole drawing ---------------------------------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8, const CancelQuery& cancel) {
  if (Zusun) SendMem(u"bz");
  for (int32_t i = 0; i < EntN; ++i) {
    if (i % kCancelEvery == 0 && Cancelled(cancel)) {
      StopJwwGaibu();
      break;
    }
    EmitEntity(i, a1, a2, a3, a4, a5, a6, a7, a8);
  }
  // Leave the host on the layer it had when the program started.
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8, const CancelQuery& cancel) {
  if (Zusun) SendMem(u"bz");

  // First pass: everything but the lines of curve groups, in stored order. The group lines are
  // collected by group number, in stored order within each group.
  std::map<int32_t, std::vector<int32_t>> groups;
  bool aborted = false;
  for (int32_t i = 0; i < EntN && !aborted; ++i) {
    if (i % kCancelEvery == 0 && Cancelled(cancel)) {
      aborted = true;
      break;
    }
    if (!StoredAt(*this, i)) continue;
    const TJwwEntNo& entry = EntNo[static_cast<size_t>(i)];
    if (entry.yn != kEntLine) {
      EmitEntity(i, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    const int32_t crv = EntLine[static_cast<size_t>(entry.no)].CrvNo;
    if (crv > 0) {
      groups[crv].push_back(i);
    } else {
      int32_t open = 0;  // a free line never opens a group
      S_EntLineP(entry.no, i + 1, a1, a2, a3, a4, a5, open);
    }
  }

  // Second pass: each group as one "pl" ... "#" block, by increasing number. A number that no
  // line carries would write nothing, so only the numbers present are visited.
  if (!aborted) {
    for (const auto& [crv, positions] : groups) {
      if (Cancelled(cancel)) {
        aborted = true;
        break;
      }
      int32_t open = 0;
      for (size_t k = 0; k < positions.size(); ++k) {
        const int32_t follow = k + 1 < positions.size() ? positions[k + 1] : EntN;
        S_EntLineP(EntNo[static_cast<size_t>(positions[k])].no, follow, a1, a2, a3, a4, a5, open);
      }
    }
  }

  if (aborted) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
