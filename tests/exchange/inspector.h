// Test access to the private state of TJGdata: the attribute state w_..., and the line parser.
// TJGdata befriends this struct; tests read and set the fields through its static accessors,
// e.g. TJGdataInspector::w_Col(data) = 5.
#pragma once

#include <string_view>

#include "exchange/JwwGaibu.h"

struct TJGdataInspector {
#define SPECLINE_INSPECT(field)                \
  static auto& field(TJGdata& d) {             \
    return d.field;                            \
  }                                            \
  static const auto& field(const TJGdata& d) { \
    return d.field;                            \
  }

  SPECLINE_INSPECT(w_FlgLGrp)
  SPECLINE_INSPECT(w_FlgLay)
  SPECLINE_INSPECT(w_FlgCol)
  SPECLINE_INSPECT(w_FlgLtp)
  SPECLINE_INSPECT(w_FlgWid)
  SPECLINE_INSPECT(w_FlgMjs)
  SPECLINE_INSPECT(w_FlgMbs)
  SPECLINE_INSPECT(w_FlgFont)
  SPECLINE_INSPECT(w_FlgPCol)
  SPECLINE_INSPECT(w_FlgSCol)
  SPECLINE_INSPECT(w_IPNo)
  SPECLINE_INSPECT(w_LGrp)
  SPECLINE_INSPECT(w_Lay)
  SPECLINE_INSPECT(w_Col)
  SPECLINE_INSPECT(w_Ltp)
  SPECLINE_INSPECT(w_Wid)
  SPECLINE_INSPECT(w_Mjs)
  SPECLINE_INSPECT(w_MjsW)
  SPECLINE_INSPECT(w_MjsH)
  SPECLINE_INSPECT(w_MjsD)
  SPECLINE_INSPECT(w_MjsC)
  SPECLINE_INSPECT(w_Mbs)
  SPECLINE_INSPECT(w_Font)
  SPECLINE_INSPECT(w_Attr)
  SPECLINE_INSPECT(w_CrvNo)
  SPECLINE_INSPECT(w_CrvFl)
  SPECLINE_INSPECT(w_DimFl)
  SPECLINE_INSPECT(w_PtCol)
  SPECLINE_INSPECT(w_SlCol)
#undef SPECLINE_INSPECT

  // Feeds one line of an exchange file to the parser, as OpenTempFile does.
  static void ParseTempLine(TJGdata& d, std::u16string_view line) {
    d.ParseTempLine(line);
  }
};
