// Attribute commands: the lines that change the host's current layer group, layer, colour, line
// type, width and text settings. Most of them remember what the host was last told (the write
// state w_..., which S_Init resets) and stay silent when a line would change nothing; a set force
// flag makes the next one speak regardless.
#include <array>
#include <charconv>
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "exchange/attribute_rules.h"
#include "exchange/single_line.h"
#include "support/MyFunc.h"

namespace {

using exchange::detail::SingleLine;

constexpr std::u16string_view kDefaultFont = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

// Layer groups and layers go out in upper-case hexadecimal without leading zeros; a negative
// number shows its 32-bit two's complement ('FFFFFFFF' for -1).
std::u16string HexText(int32_t v) {
  // 32 bits are eight hexadecimal digits at most, so to_chars cannot run out of room.
  std::array<char, 16> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<uint32_t>(v), 16);
  std::u16string out;
  for (const char* p = buf.data(); p != res.ptr; ++p) {
    const char c = *p;
    out.push_back(static_cast<char16_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  }
  return out;
}

// The numbers have no upper bound; near the top of the range they wrap like the host's own
// 32-bit arithmetic instead of overflowing.
int32_t WrappingAdd(int32_t v, int32_t d) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
}

}  // namespace

// After loading, the write state holds the request's last attributes and the flags say which
// kinds it named; S_Init makes the host's defaults the state and forces every first command.
void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::S_Comment(std::u16string_view s) {
  SendMem(u"h#" + SingleLine(s));
}

void TJGdata::S_Area() {
  std::u16string line = u"hn";
  for (const double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
    line += u' ';
    AppendRealText(line, v);
  }
  SendMem(line);
}

void TJGdata::S_LGrp(int32_t lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendMem(u"lg" + HexText(lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // The host may reset the layer when the group changes; name it again whatever it was.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  SendMem(u"ly" + HexText(lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgCol && col == w_Col) return;
  SendMem(u"lc" + IntToText(col));
  w_Col = col;
  w_FlgCol = false;
  // The RGB value of colour 10 stays as unknown as it was: "lc10" alone does not tell the host
  // one, so a first RGB command must still be written even when it repeats the recorded value.
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  SendMem(u"lt" + IntToText(ltp));
  w_Ltp = ltp;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
  // A host that sent no width line does not take width commands either.
  if (!WidF) return;
  wid = exchange::detail::WidthOrZero(wid, CurWid);
  if (!w_FlgWid && wid == w_Wid) return;
  SendMem(u"lw" + IntToText(wid));
  w_Wid = wid;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  const auto kind = exchange::detail::TextKindOrCurrent({mjs, mw, mh, md, col}, *this);
  mjs = kind.mjs, mw = kind.mw, mh = kind.mh, md = kind.md, col = kind.col;
  const bool freeSizeChanged =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;

  if (mjs == 0) {
    std::u16string line = u"cn0 ";
    line += RealToText(mw);
    line += u' ';
    line += RealToText(mh);
    line += u' ';
    line += RealToText(md);
    line += u' ';
    line += RealToText(static_cast<double>(col));
    SendMem(line);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  } else {
    SendMem(u"cn" + IntToText(mjs));
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  mbs = exchange::detail::TextCodeOrZero(mbs);
  if (!w_FlgMbs && mbs == w_Mbs) return;
  SendMem(u"cc" + IntToText(mbs));
  w_Mbs = mbs;
  w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
  const std::u16string name = SingleLine(exchange::detail::FontOrCurrent(fnt, *this));
  if (!w_FlgFont && name == w_Font) return;
  // No closing quote: the host takes everything after the quote as the name.
  SendMem(u"cn\"$" + name);
  w_Font = name;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  SendMem(u"pn" + IntToText(col));
  w_PtCol = col;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
  col = exchange::detail::PackedRgbOrZero(col);
  // The line sets colour 10 and its RGB value at once, so it is needed when either differs.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendMem(u"lc10 " + IntToText(col));
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  using exchange::detail::ComponentOrZero;
  const int32_t col = MakeRGB(ComponentOrZero(r), ComponentOrZero(g), ComponentOrZero(b));
  S_SCol(col);  // already in range, so S_SCol's own clamp changes nothing
}

void TJGdata::S_Attr(int32_t att) {
  // "z4" and "z5" exclude each other; "z5" wins.
  att = exchange::detail::AttrBits(att);
  if (att & 1) SendMem(u"z1");
  if (att & 2) SendMem(u"z2");
  if (att & 4) SendMem(u"z3");
  if (att & 8) SendMem(u"z4");
  if (att & 16) SendMem(u"z5");
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  S_Attr((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) | (at5 ? 16 : 0));
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

int32_t TJGdata::GetColorDisp(int32_t col) {
  struct Entry {
    int32_t col, r, g, b;
  };
  static constexpr std::array<Entry, 25> kScreenColours{{
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128},
  }};
  for (const Entry& e : kScreenColours) {
    if (e.col == col) return MakeRGB(e.r, e.g, e.b);
  }
  return 0;
}

// Mode 1 numbering: 0 and below mean "the host's current", 10 and above shift into the host's
// extended range.
int32_t TJGdata::ConvCol(int32_t col) {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return WrappingAdd(col, 91);
}

int32_t TJGdata::ConvLtp(int32_t ltp) {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return WrappingAdd(ltp, 12);
}
