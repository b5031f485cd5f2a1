// The drawing data model of TJGdata: its defaults, the release of its storage, and the two small
// operations that give every stored entity its index entry and its common attributes.
#include "exchange/JwwGaibu.h"
#include "exchange/counted.h"

namespace {
// Releases a vector's storage, not only its entries.
template <class T>
void Release(std::vector<T>& items) {
  std::vector<T>().swap(items);
}
}  // namespace

TJGdata::TJGdata() {
  DataInit();
}

TJGdata::~TJGdata() {
  DataFree();
}

void TJGdata::DataInit() {
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();

  LGrpScale.fill(1.0);

  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;

  // Every text kind as the record's own defaults have it (entry 0, unused, along with them).
  Mojisyu.fill(TJwwMojisyu{});

  Zusun = false;
  AreaX1 = 0.0;
  AreaY1 = 0.0;
  AreaX2 = 0.0;
  AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();

  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());

  ClearPickedPoints();
  WidF = false;

  // The ten flags and the attribute values start as S_Init leaves them.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  EntSunLine = TJwwEntLine{};
  EntSunLine.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, 0};
  EntSunLine.CrvNo = 0;
  EntSunLine.x1 = 0.0;
  EntSunLine.y1 = 0.0;
  EntSunLine.x2 = 1.0;
  EntSunLine.y2 = 0.0;

  EntN = 0;
  EntNo.clear();
  EntLineN = 0;
  EntLine.clear();
  EntCircN = 0;
  EntCirc.clear();
  EntArcN = 0;
  EntArc.clear();
  EntTextN = 0;
  EntText.clear();
  EntPntN = 0;
  EntPnt.clear();
  EntMarkN = 0;
  EntMark.clear();
  EntDimN = 0;
  EntDim.clear();
  EntBlkN = 0;
  EntBlk.clear();
  EntSld2N = 0;
  EntSld2.clear();
  EntSld3N = 0;
  EntSld3.clear();
  EntSld4N = 0;
  EntSld4.clear();
  EntSldCN = 0;
  EntSldC.clear();
  EntSldEN = 0;
  EntSldE.clear();
  EntSldON = 0;
  EntSldO.clear();
  EntSldGN = 0;
  EntSldG.clear();
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  t_PLine.clear();

  aCol = 0;
  aSCol = 0;
}

void TJGdata::DataFree() {
  // The counts stay as they are: only the destructor calls this.
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  Release(t_Mem);
  Release(t_PLine);
}

void TJGdata::ClearPickedPoints() {
  IPoints.assign(exchange::kMaxPickedPoints + 1, TJwwIndPoint{});
  IPointN = 0;
}

void TJGdata::SetPickedPoint(int32_t k, double x, double y) {
  IPoints.at(static_cast<size_t>(k)) = TJwwIndPoint{true, x, y, 0};
  ++IPointN;
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  exchange::detail::AppendCounted(EntNo, EntN, TJwwEntNo{a_yn, a_no});
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}
