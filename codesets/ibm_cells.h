// Where the IBM code pages hold the characters of orders 5530 ... 5539 (BIG5 C9E3 ... C9EC): the
// last of them, U+6265, takes the first of their ten cells, and the other nine follow one cell
// later than the row layout would put them.
#pragma once

#include "core/codeword.h"

namespace wenmap {

inline constexpr Order kFirstMovedOrder = 5530;
inline constexpr Order kLastMovedOrder = 5539;

// The layout position of the cell that holds the character of `order`.
constexpr int IbmCellOfOrder(Order order) {
  if (order == kLastMovedOrder) return kFirstMovedOrder;
  if (order >= kFirstMovedOrder && order < kLastMovedOrder) return order + 1;
  return order;
}

// The order of the character held in the cell at layout position `cell`.
constexpr Order IbmOrderOfCell(int cell) {
  if (cell == kFirstMovedOrder) return kLastMovedOrder;
  if (cell > kFirstMovedOrder && cell <= kLastMovedOrder) return static_cast<Order>(cell - 1);
  return static_cast<Order>(cell);
}

}  // namespace wenmap
