// The command buffer t_Mem: every S_ command appends its lines here, and SaveTempFile writes them
// out in order. Like the entity arrays, the buffer grows in blocks of 1000 lines and keeps its
// count in t_MemN.
#include "exchange/JwwGaibu.h"

void TJGdata::SendMem(std::u16string_view s) {
  ++t_MemN;
  if (t_MemN % 1000 == 1) t_Mem.resize(static_cast<size_t>(t_MemN) + 999);
  t_Mem[static_cast<size_t>(t_MemN) - 1].assign(s);
}
