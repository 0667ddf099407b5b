// Order transforms between the IBM family and the NSC family.
#pragma once

#include <array>

#include "core/codeword.h"

namespace wenmap {

// (bound, offset): the pair covers the orders from bound - 1 up to the next pair's bound - 2,
// and adds its offset to them. The last pair of each table is a closing (0, 0).
struct OrderShift {
  std::int16_t bound;
  std::int16_t offset;
};

extern const std::array<std::uint8_t, 13> ScanStartOfBlock;
extern const std::array<OrderShift, 68> IbmToNscShifts;
extern const std::array<OrderShift, 66> NscToIbmShifts;

inline constexpr Order kLastShiftedOrder = 13053;

// The scan over a pair table, starting at pair `first`; -10000 outside 0 ... 13053.
template <std::size_t N>
constexpr Order ScanShifts(const std::array<OrderShift, N>& pairs, std::size_t first, Order order) {
  if (order < 0 || order > kLastShiftedOrder) return kFirstSymbol;
  std::size_t cnt = first;
  while (cnt < N - 1 && pairs[cnt].bound - 1 <= order) ++cnt;
  return static_cast<Order>(order + pairs[cnt - 1].offset);
}

Order IbmToNsc(Order order);
Order NscToIbm(Order order);

}  // namespace wenmap
