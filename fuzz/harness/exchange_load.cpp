// The exchange file from any bytes: loaded, written back whole with S_EntAll and with S_EntAllp,
// and those replies loaded again.
//
// Checked on every loaded model: the entity index and the counts agree, every index entry names
// a stored entity, layer groups and layers stay within the host's 16 x 16 grid, and the counted
// arrays hold their counts. Checked on the replies: they are written, invent no entity, and one
// more round of loading and writing changes nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"
#include "platform/textfile.h"

namespace fuzz {

namespace {

struct KindCount {
  int32_t count;
  size_t stored;  // the array's size, a capacity that must hold the count
};

std::array<KindCount, 16> CountsByKind(const TJGdata& d) {
  std::array<KindCount, 16> c{};
  c[kEntLine] = {d.EntLineN, d.EntLine.size()};
  c[kEntCircle] = {d.EntCircN, d.EntCirc.size()};
  c[kEntArc] = {d.EntArcN, d.EntArc.size()};
  c[kEntText] = {d.EntTextN, d.EntText.size()};
  c[kEntPnt] = {d.EntPntN, d.EntPnt.size()};
  c[kEntMark] = {d.EntMarkN, d.EntMark.size()};
  c[kEntDim] = {d.EntDimN, d.EntDim.size()};
  c[kEntBlk] = {d.EntBlkN, d.EntBlk.size()};
  c[kEntSld2] = {d.EntSld2N, d.EntSld2.size()};
  c[kEntSld3] = {d.EntSld3N, d.EntSld3.size()};
  c[kEntSld4] = {d.EntSld4N, d.EntSld4.size()};
  c[kEntSldC] = {d.EntSldCN, d.EntSldC.size()};
  c[kEntSldE] = {d.EntSldEN, d.EntSldE.size()};
  c[kEntSldO] = {d.EntSldON, d.EntSldO.size()};
  c[kEntSldG] = {d.EntSldGN, d.EntSldG.size()};
  return c;
}

template <class T>
void CheckGrid(const std::vector<T>& items, int32_t count, const char* kind,
               const std::string& where, Findings& findings) {
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < items.size(); ++i) {
    const TJwwEntAttr& a = items[static_cast<size_t>(i)].att;
    if (a.LGrp < 0 || a.LGrp > 15 || a.Lay < 0 || a.Lay > 15) {
      findings.Add(where + ": " + kind + " " + std::to_string(i) + " on layer group " +
                   std::to_string(a.LGrp) + ", layer " + std::to_string(a.Lay));
      return;
    }
  }
}

void CheckModel(const TJGdata& d, const std::string& where, Findings& findings) {
  const std::array<KindCount, 16> counts = CountsByKind(d);
  int64_t sum = 0;
  for (int32_t kind = 1; kind <= 15; ++kind) {
    const KindCount& k = counts[static_cast<size_t>(kind)];
    sum += k.count;
    findings.Expect(k.count >= 0 && static_cast<size_t>(k.count) <= k.stored,
                    where + ": kind " + std::to_string(kind) + " counts " +
                        std::to_string(k.count) + " in an array of " + std::to_string(k.stored));
  }
  findings.Expect(sum == d.EntN, where + ": EntN " + std::to_string(d.EntN) +
                                     " but the kinds count " + std::to_string(sum));
  findings.Expect(d.EntN >= 0 && static_cast<size_t>(d.EntN) <= d.EntNo.size(),
                  where + ": EntN beyond the index");

  // Entries of each kind appear in stored order: the k-th entry of a kind names entry k.
  std::array<int32_t, 16> seen{};
  for (int32_t i = 0; i < d.EntN && static_cast<size_t>(i) < d.EntNo.size(); ++i) {
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
    if (e.yn < 1 || e.yn > 15) {
      findings.Add(where + ": index entry " + std::to_string(i) + " has kind " +
                   std::to_string(e.yn));
      return;
    }
    const int32_t expected = seen[static_cast<size_t>(e.yn)]++;
    if (e.no != expected || e.no >= counts[static_cast<size_t>(e.yn)].count) {
      findings.Add(where + ": index entry " + std::to_string(i) + " of kind " +
                   std::to_string(e.yn) + " names " + std::to_string(e.no) + ", expected " +
                   std::to_string(expected));
      return;
    }
  }

  CheckGrid(d.EntLine, d.EntLineN, "line", where, findings);
  CheckGrid(d.EntCirc, d.EntCircN, "circle", where, findings);
  CheckGrid(d.EntArc, d.EntArcN, "arc", where, findings);
  CheckGrid(d.EntText, d.EntTextN, "text", where, findings);
  CheckGrid(d.EntPnt, d.EntPntN, "point", where, findings);
  CheckGrid(d.EntMark, d.EntMarkN, "mark", where, findings);
  CheckGrid(d.EntDim, d.EntDimN, "dimension", where, findings);
  CheckGrid(d.EntBlk, d.EntBlkN, "block", where, findings);
  CheckGrid(d.EntSld2, d.EntSld2N, "solid2", where, findings);
  CheckGrid(d.EntSld3, d.EntSld3N, "solid3", where, findings);
  CheckGrid(d.EntSld4, d.EntSld4N, "solid4", where, findings);
  CheckGrid(d.EntSldC, d.EntSldCN, "solidC", where, findings);
  CheckGrid(d.EntSldE, d.EntSldEN, "solidE", where, findings);
  CheckGrid(d.EntSldO, d.EntSldON, "solidO", where, findings);
  CheckGrid(d.EntSldG, d.EntSldGN, "solidG", where, findings);

  findings.Expect(d.CurLGrp >= 0 && d.CurLGrp <= 15 && d.CurLay >= 0 && d.CurLay <= 15,
                  where + ": current layer outside the grid");
  findings.Expect(d.IPoints.size() == 100, where + ": IPoints lost its 100 slots");
  findings.Expect(d.LGrpStat.size() == 16 && d.LGrpName.size() == 16 && d.LayStat.size() == 256 &&
                      d.LayName.size() == 256,
                  where + ": layer tables changed size");
  findings.Expect(d.t_MemN >= 0 && static_cast<size_t>(d.t_MemN) <= d.t_Mem.size(),
                  where + ": output count beyond the buffer");
}

// Writes the drawing held by `d` with one of the two re-emissions into `file`.
void WriteWhole(TJGdata& d, bool byGroups, const fs::path& file) {
  d.StopJwwGaibu();
  d.S_Init();
  if (byGroups) {
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  d.SaveTempFile(file.u16string());
}

// The lines of a reply without the layer commands at its end: the re-emission leaves the host
// on its current layer, which is the first layer a file names, and the first one a reply names
// may belong to an entity that was dropped as degenerate; so those lines may settle one round
// later than the rest.
std::vector<std::u16string> ReplyBody(const fs::path& file) {
  std::vector<std::u16string> lines = platform::LoadTextLines(file.u16string()).lines;
  while (!lines.empty() && (lines.back().starts_with(u"lg") || lines.back().starts_with(u"ly"))) {
    lines.pop_back();
  }
  return lines;
}

// Loads `file` into a fresh model, checks it and writes it whole again into `next`; answers the
// number of entities it held.
int32_t ReloadAndWrite(const fs::path& file, bool byGroups, const fs::path& next,
                       const std::string& where, Findings& findings) {
  TJGdata d;
  d.OpenTempFile(file.u16string());
  CheckModel(d, where, findings);
  WriteWhole(d, byGroups, next);
  return d.EntN;
}

void CheckReemission(const TJGdata& source, bool byGroups, const fs::path& folder,
                     Findings& findings) {
  const std::string name = byGroups ? "S_EntAllp" : "S_EntAll";
  const fs::path first = folder / (name + "-1.txt");
  const fs::path second = folder / (name + "-2.txt");
  const fs::path third = folder / (name + "-3.txt");
  findings.Expect(!ReadBytes(first).empty(), name + ": no reply written");

  // Blocks are never written back and degenerate entities are dropped; nothing is added.
  const int32_t reloaded = ReloadAndWrite(first, byGroups, second, name + " reply", findings);
  findings.Expect(reloaded <= source.EntN - source.EntBlkN,
                  name + ": the reply holds " + std::to_string(reloaded) + " entities, the input " +
                      std::to_string(source.EntN - source.EntBlkN) + " that are written back");

  // From the second round on, writing what was read must reproduce the reply: the first round
  // may still round numbers and drop entities.
  const int32_t again = ReloadAndWrite(second, byGroups, third, name + " second reply", findings);
  findings.Expect(again == reloaded, name + ": entity count changed from the second round on");
  findings.Expect(ReplyBody(second) == ReplyBody(third),
                  name + ": the second and third replies differ");
}

}  // namespace

std::string ExchangeLoad(Bytes data) {
  Findings findings;
  const fs::path folder = ScratchFolder("exchange_load");
  const fs::path request = folder / "JWC_TEMP.TXT";
  WriteBytes(request, data);

  TJGdata d;
  d.OpenTempFile(request.u16string());
  CheckModel(d, "input", findings);

  WriteWhole(d, false, folder / "S_EntAll-1.txt");
  CheckReemission(d, false, folder, findings);
  WriteWhole(d, true, folder / "S_EntAllp-1.txt");
  CheckReemission(d, true, folder, findings);
  return findings.Take();
}

}  // namespace fuzz
