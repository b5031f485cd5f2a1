// The command buffer t_Mem: every S_ command appends its lines here, and SaveTempFile writes them
// out in order. Like the entity arrays, the buffer is a counted array: t_MemN lines, in a vector
// that grows in blocks of 1000.
#include <algorithm>

#include "exchange/JwwGaibu.h"
#include "exchange/counted.h"

void TJGdata::SendMem(std::u16string_view s) {
  exchange::detail::AppendCounted(t_Mem, t_MemN, s);
}

std::span<const std::u16string> TJGdata::Commands() const {
  // The count is public, so a caller may have set it past the lines or below zero.
  const size_t count = std::min(static_cast<size_t>(std::max(t_MemN, 0)), t_Mem.size());
  return {t_Mem.data(), count};
}
