// JwwGaibu: the exchange object TJGdata, the program's whole link to the host CAD program.
//
// The host writes its request into the exchange file; OpenTempFile parses it into this model
// (the picked points, the host's current attributes, every entity sorted by kind). S_Init then
// switches the private attribute state from reading to writing; the S_ commands append command
// lines to the output buffer t_Mem, suppressing attribute commands that would change nothing;
// SaveTempFile writes the buffer back over the exchange file. The A_ methods add entities to the
// in-memory drawing, and S_EntAll / S_EntAllp write the whole drawing back as commands.
//
// Field names keep the host's vocabulary. Counted arrays keep their count beside them (EntLineN
// beside EntLine): the vector's size is a capacity that grows in blocks of 1000. The records
// (TJwwEnt...) and the kind codes are in records.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/records.h"
#include "platform/filebytes_error.h"

struct TJGdataInspector;  // tests look at the private attribute state through this

class TJGdata {
 public:
  // Create: every field at its default. The defaults are written once, in DataInit (data.cpp),
  // which takes those of the write state from S_Init; the fields below have no initialisers of
  // their own for that reason.
  TJGdata();
  virtual ~TJGdata();  // Destroy: DataFree
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

 private:
  friend struct TJGdataInspector;

  // ---- Private attribute state ----------------------------------------------------------------
  // While parsing, the first six flags mean "no line of this kind yet"; after S_Init a set flag
  // forces the next command of its kind to be written whatever its value.
  bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid;
  bool w_FlgMjs, w_FlgMbs, w_FlgFont, w_FlgPCol, w_FlgSCol;
  int32_t w_IPNo;  // picked point for the next entity
  int32_t w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid;
  int32_t w_Mjs;
  double w_MjsW, w_MjsH, w_MjsD;
  int32_t w_MjsC;
  int32_t w_Mbs;
  std::u16string w_Font;
  int32_t w_Attr;
  int32_t w_CrvNo;
  bool w_CrvFl;
  bool w_DimFl;
  int32_t w_PtCol;
  int32_t w_SlCol;

  platform::FileError lastFileError_ = platform::FileError::ok;  // see LastFileError
  bool loadCutShort_ = false;                                    // see LoadCutShort

 public:
  // ---- Drawing context ------------------------------------------------------------------------
  bool MojiCode;  // the loaded file was UTF-8 with byte-order mark
  double Jikukaku;
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale;
  double ZumenXsize, ZumenYsize;
  std::array<TJwwMojisyu, 11> Mojisyu;  // entries 1..10; entry 0 unused
  std::array<int32_t, 356> RGB{};       // all 0 in a new object; DataInit leaves it alone
  bool Zusun;  // lengths are paper-size millimetres ("bz")
  double AreaX1, AreaY1, AreaX2, AreaY2;
  int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid;
  int32_t CurMjs;
  double CurMjsW, CurMjsH, CurMjsD;
  int32_t CurMjsC;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // kMaxPickedPoints + 1 slots; point k in slot k, 0 empty
  int32_t IPointN;
  bool WidF;                      // the file had a width line: width commands are written only then
  std::vector<int32_t> LGrpStat;  // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int32_t> LayStat;          // 256, index group * 16 + layer
  std::vector<std::u16string> LayName;   // 256

  // ---- Entities -------------------------------------------------------------------------------
  int32_t EntN;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // the pending dimension line after "msg"; not an entity
  int32_t EntCircN;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN;
  std::vector<TJwwEntSldC> EntSldE;
  int32_t EntSldON;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN;
  std::vector<TJwwEntSldD> EntSldG;

  // ---- Output ---------------------------------------------------------------------------------
  int32_t t_MemN;
  std::vector<std::u16string> t_Mem;  // lines 0 .. t_MemN - 1; the size runs ahead
  int32_t t_PLineN;
  std::vector<TJwwPLine> t_PLine;
  int32_t aCol;   // screen colour of the colour last set in memory
  int32_t aSCol;  // packed RGB value last set in memory

  // ---- Model (data.cpp) -----------------------------------------------------------------------
  // DataInit puts every field back to its default, DataFree releases the storage. SetEntNo
  // appends an index entry (kind code, index within the kind); SetEntAttr fills an entity's
  // common attributes from the current write state. Code that stores an entity by hand calls
  // both, or S_EntAll will skip it.
  void DataInit();
  void DataFree();
  void SetEntNo(int32_t a_yn, int32_t a_no);
  void SetEntAttr(TJwwEntAttr& at);

  // ---- File side (file.cpp, command_buffer.cpp) -----------------------------------------------
  // OpenTempFile loads the host's request (any encoding the host writes; MojiCode remembers
  // UTF-8 with a mark so the reply goes out the same way). A file that cannot be read leaves
  // every field at its default. Loading adds to what the object holds, so load once into a fresh
  // object, then call S_Init before the first command. SaveTempFile writes t_Mem (or "hq" alone
  // when it is empty) over the file; when that fails it deletes what is there, so that the host
  // never reads its own request as the reply. Both always answer false, as the host's interface has
  // it; LastFileError tells why the last of the two failed (ok when it did not; bad_encoding for a
  // request read that held NUL bytes). SendMem appends one raw line to t_Mem.
  bool OpenTempFile(std::u16string_view fn);
  // Parses lines held in memory as OpenTempFile parses a file's lines (the dialog's preview reads
  // back the commands the generator wrote, with no file in between).
  void ParseLines(std::span<const std::u16string> lines);
  bool SaveTempFile(std::u16string_view fn);
  platform::FileError LastFileError() const;
  // Whether the last OpenTempFile ran out of memory part-way through the file. The object is then
  // back at its defaults (MojiCode aside), as after a file that could not be read, but a batch run
  // must answer "hq" alone: a reply drawn from nothing would pass for the drawing asked for.
  bool LoadCutShort() const;
  void SendMem(std::u16string_view s);
  // The command lines written so far: t_Mem[0 .. t_MemN - 1], never past the end of t_Mem (its
  // size is a capacity). What SaveTempFile writes, when there is any.
  std::span<const std::u16string> Commands() const;
  // Makes the path the picked points 1, 2, ... as the request's "hp" lines would (no suffix,
  // IPointN their number) and empties every other slot; points after the kMaxPickedPoints-th are
  // not taken, as the parser reads no higher number. For callers that draw along a path of their
  // own (the dialog's preview, tests) instead of a loaded request. Path: any range of points with
  // members x and y.
  template <class Path>
  void SetPickedPath(const Path& path) {
    ClearPickedPoints();
    int32_t k = 0;
    for (const auto& p : path) {
      if (++k > exchange::kMaxPickedPoints) break;
      SetPickedPoint(k, p.x, p.y);
    }
  }

  // ---- Attribute commands (attribute_commands.cpp) ---------------------------------------------
  // S_Init resets the write state to the host's defaults and forces the next command of every
  // kind. From then on each setter writes its line only when the value differs from the one the
  // host was last told (or the force flag is set), and remembers it. Out-of-range values fall
  // back: a width outside 0..30000 to 0 (-1: the host's current), a text kind outside 0..10 to
  // the host's current, a "cc" code outside 0..8 to 0, an RGB value outside 0..FFFFFF to 0.
  // S_Wid writes nothing when the request had no width line. An empty font name or "<>" means
  // the host's current font. A new layer group forces the next layer command (the host may reset
  // the layer). S_Attr is never suppressed: it writes one "z" line per bit set, for the next
  // entity only ("z5" wins over "z4").
  // `mode` of S_Col, S_Ltp, S_PCol and the colour of S_Mjs: 1 takes the program's own numbering
  // (0 and below: the host's current value; 1..9 as they are; colours from 10 up shifted by 91
  // into the host's extended colours; line types 10..18 shifted by 1 and from 19 up by 12); any
  // other mode takes the number as the host numbers it. GetColorDisp gives the screen colour
  // (packed RGB) of a host colour number, 0 for numbers it does not know.
  // specline's batch run writes layer group, layer, colour, line type and width; the text
  // settings, point colour, RGB value, S_Attr, S_Comment, S_Area and GetColorDisp serve the
  // re-emission below and callers that write other entities.
  void S_Init();
  void S_Comment(std::u16string_view s);
  void S_Area();
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  void S_Font(std::u16string_view fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
  int32_t GetColorDisp(int32_t col);

  // ---- Entity commands (entity_commands.cpp) ---------------------------------------------------
  // One line per entity (a dimension: "msg", its line and its "cs" text), geometry only: the
  // attributes in force are whatever the attribute commands last set. Degenerate entities are
  // dropped without a line: coinciding end points or corners (a solid with two corners in one
  // place becomes the simpler solid, or nothing when they are opposite), radii or flatness of
  // 0, a zero text direction, a blank text, a number that is not finite. A blank dimension text
  // becomes the measured length. The S_PLine calls buffer line pieces in t_PLine and S_PLine
  // writes them as one "pl" ... "#" block (a single piece as a plain line); S_PLineReset empties
  // the buffer, which S_PLine does not.
  // specline's generator writes S_Line and S_Arc only; the others serve the re-emission and
  // callers that write other entities.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // ---- In-memory editing (editing.cpp) ----------------------------------------------------------
  // No path of specline calls these: they complete the exchange class for a caller that edits the
  // drawing in memory and then writes it back whole with S_EntAll (the tests and the fuzzers
  // drive them as such a caller would).
  // The A_ setters take the same values, modes and fallbacks as the S_ ones but write nothing:
  // they set the write state that the adders stamp on new entities (and that a following S_
  // command compares against, so one of the same value stays silent). aCol and aSCol keep the
  // screen colour and the RGB value last set.
  // The adders store an entity as the parser would have stored it, with an index entry. They
  // refuse what the entity commands drop as degenerate (coinciding points, a radius or text
  // direction within GeomEps, a blank text, a ring without room, a solid code the host does not
  // know), with these differences:
  //  - A_Arc keeps a flat arc (flatness within GeomEps) as a circular one, flatness 1, where
  //    S_Arc drops it; only its radius is tested.
  //  - numbers that are not finite are stored as given (the commands drop such an entity, so
  //    S_EntAll leaves it out);
  //  - a point and a mark are always stored; a mark's zero scale becomes 1 and an unknown code
  //    -3, as S_Mark writes them; a text line code outside 0..9 becomes 0.
  // The adders do not check anything further. The overloads with a TJwwEntAttr give the new
  // entity that set instead of the write state, colour included.
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // ---- Re-emission (reemit.cpp) -----------------------------------------------------------------
  // No path of specline calls these either: they serve a caller that rewrites the whole drawing
  // (specline-host's "reemit", the tests, the fuzzers).
  // S_EntAll writes every stored entity, in stored order, as attribute and entity commands (a
  // "bz" line first when lengths are paper millimetres; blocks are never written), then names
  // the host's original layer group and layer again. S_EntAllp does the same but writes the
  // lines of each curve group together as one "pl" ... "#" block, after everything else, by
  // increasing group number. Call S_Init first. The overrides apply to every entity; -1 keeps
  // each entity's own value:
  //   a1 layer group, a2 layer (only 0..15 count; anything else keeps the entity's own),
  //   a3 colour of everything but texts (10 gives solids the RGB value a8),
  //   a4 line type, a5 width, a6 text colour (the text is then written as the free kind 0 with
  //   its own sizes), a7 "cc" code, a8 packed RGB value for solids when a3 is 10.
  // cancel, asked before every hundredth entity (and, in S_EntAllp, before each curve group),
  // abandons the run when it answers true: StopJwwGaibu empties t_Mem so that the host receives
  // no half drawing. A program passes the keyboard's Escape (platform::EscapePressed); without
  // one the run is never abandoned.
  using CancelQuery = std::function<bool()>;
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8, const CancelQuery& cancel = {});
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8, const CancelQuery& cancel = {});
  void StopJwwGaibu();

 private:
  // ---- Parser internals (parser.cpp) ----------------------------------------------------------
  // One line of the request into the model; OpenTempFile calls it for every line. The parse of a
  // line (its fields, the keyword table) is LineParse; what lasts from line to line is the write
  // state above.
  struct LineParse;
  void ParseTempLine(std::u16string_view line);

  // SetPickedPath's steps: every slot empty and IPointN 0; then point k (1..kMaxPickedPoints).
  void ClearPickedPoints();
  void SetPickedPoint(int32_t k, double x, double y);

  // ---- Command internals (attribute_commands.cpp, reemit.cpp) -----------------------------------
  int32_t ConvCol(int32_t col);
  int32_t ConvLtp(int32_t ltp);
  // Text kind, sizes, colour, "cc" code and font of a text added in memory (editing.cpp).
  void FillTextKind(TJwwEntText& t);

  // Re-emission: one emitter per entity kind, each writing the attribute commands its entity
  // needs (a1..a8 override them as in S_EntAll) and then its entity command.
  void EmitEntity(int32_t pos, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  int32_t a6, int32_t a7, int32_t a8);
  void EmitLayer(const TJwwEntAttr& att, int32_t a1, int32_t a2);
  void EmitTextSettings(const TJwwEntText& t, int32_t a6, int32_t a7);
  void EmitSolidColour(const TJwwEntAttr& att, int32_t color, int32_t a3, int32_t a8);
  void S_EntLine(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntLineP(int32_t index, int32_t follow, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t& open);
  void S_EntCircle(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntArc(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntTen(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntMark(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntText(int32_t index, int32_t a1, int32_t a2, int32_t a6, int32_t a7);
  void S_EntDim(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                int32_t a6, int32_t a7);
  void S_EntSolid2(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5, int32_t a8);
  void S_EntSolid3(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void S_EntSolid4(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void S_EntSolidC(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void S_EntSolidD(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a5, int32_t a8);
  void S_EntSolidO(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void S_EntSolidG(int32_t index, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
};
