// Lookup in the generated tables that are sorted by a key field.
#pragma once

#include <algorithm>
#include <iterator>

namespace wenmap {

// The entry of `table` (sorted by the member `Key`) whose key is `key`, or nullptr.
template <auto Key, typename Table, typename K>
const auto* FindSorted(const Table& table, K key) {
  const auto found = std::lower_bound(std::begin(table), std::end(table), key,
                                      [](const auto& entry, K k) { return entry.*Key < k; });
  return found != std::end(table) && (*found).*Key == key ? &*found : nullptr;
}

}  // namespace wenmap
