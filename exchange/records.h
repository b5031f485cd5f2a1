// The records of the exchange object's model: the picked points, the attributes every entity
// carries, one struct per entity kind, and the kind codes of the entity index. Field names keep
// the host's vocabulary; the meaning of each field is the host's line it comes from.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {
// Picked points ("hp" lines) are numbered 1 to kMaxPickedPoints; a higher number is not read.
// TJGdata::IPoints has one slot per number, and slot 0, which stays empty.
inline constexpr int32_t kMaxPickedPoints = 99;
}  // namespace exchange

// One picked point ("hp" line).
struct TJwwIndPoint {
  bool flg = false;  // the slot holds a picked point
  double x = 0.0;
  double y = 0.0;
  int32_t sta = 0;  // suffix of the "hp" line: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the entity index: kind code and index within the kind's array.
struct TJwwEntNo {
  int32_t yn = 0;
  int32_t no = 0;
};

// Attributes common to all entities.
struct TJwwEntAttr {
  int32_t IPNo = 0;  // picked point tied to the entity ("hhp"), 0 for none
  int32_t LGrp = 0;
  int32_t Lay = 0;
  int32_t Col = 0;
  int32_t Ltp = 0;
  int32_t Wid = 0;
  int32_t Attr = 0;  // bits 1, 2, 4, 8, 16 from "z1" .. "z5"
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;  // curve group ("pl" ... "#"), 0 for a free line
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
  double sa = 0.0, ea = 0.0;  // start and end angle
  double he = 0.0;            // flatness: second axis / cr
  double ka = 0.0;            // tilt of the axis
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;                       // text line code 0..9 from the keyword
  int32_t cc = 0;                       // "cc" code in force, 0..8
  int32_t cn = 0;                       // text kind 1..10, other values for free sizes
  double mw = 0.0, mh = 0.0, md = 0.0;  // character width, height, spacing
  double x1 = 0.0, y1 = 0.0;            // base point
  double x2 = 0.0, y2 = 0.0;            // direction vector as the host gives it
  std::u16string fo;                    // font name
  std::u16string st;                    // the text
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
  double bai = 0.0;  // scale factor
  double ang = 0.0;
  int32_t cod = 0;  // mark code
};

struct TJwwEntDim {
  TJwwEntAttr att;  // the dimension's own attributes (layer group, layer, attribute bits)
  TJwwEntLine lin;  // the dimension line (CrvNo 0)
  TJwwEntText txt;  // the dimension text
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
  std::u16string nam;
};

// Solids keep the packed RGB value (r + 256 g + 65536 b) in force when they were stored.
struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

// Circular solids "sc" and "se", in the order of the host's line.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  int32_t fl = 0;
};

// Ring solids "so" and "sg".
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  double ri = 0.0;
};

// One buffered polyline piece.
struct TJwwPLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// One of the host's text kinds 1..10.
struct TJwwMojisyu {
  double w = 3.0;  // character width
  double h = 3.0;  // character height
  double d = 0.0;  // spacing
  int32_t col = 2;
};

// Entity kind codes (TJwwEntNo::yn).
enum : int32_t {
  kEntLine = 1,
  kEntCircle = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};
