// Counted arrays of the exchange object: a count beside a vector whose size is a capacity that
// grows in blocks of 1000 (EntLineN beside EntLine). Private to the exchange unit.
#pragma once

#include <cstdint>
#include <vector>

namespace exchange::detail {

// Appends to a counted array: the count grows by one and, when it passes a multiple of 1000, the
// capacity (the vector's size) grows to the next multiple of 1000. The value is assigned into the
// entry (a text line from a view, so the entry's own storage is reused). Returns the new entry.
template <class T, class V>
T& AppendCounted(std::vector<T>& items, int32_t& count, const V& value) {
  ++count;
  if (count % 1000 == 1) items.resize(static_cast<size_t>(count) + 999);
  T& entry = items[static_cast<size_t>(count) - 1];
  entry = value;
  return entry;
}

}  // namespace exchange::detail
