// Order transforms between the IBM family and the NSC family.
#include "mappings/ibm_nsc.h"

namespace wenmap {

// Index of the pair at which the scan starts for the orders of block order >> 10.
constexpr std::array<std::uint8_t, 13> kScanStartOfBlock = {0, 0, 3, 3, 4, 15, 22, 22, 25, 30, 30, 40, 54};

// BIG5 D6CC and DADF (IBM 7548 and 8195) stand the other way round in CNS plane 2 (2-3E63 and
// 2-376F, NSC 8193 and 7547): a pair for each of the two alone swaps them, in both tables.
constexpr std::array<OrderShift, 68> kIbmToNscShifts = {{
    {1, 0}, {1413, 424}, {1414, -1}, {1838, 0}, {3714, 1}, {4101, -387}, {4102, 0}, {4627, 1}, {4816, -189},
    {4817, 0}, {4901, 1}, {4955, 2}, {4956, 0}, {4957, 1}, {5047, -146}, {5048, 0}, {5412, -5378},
    {5413, -1}, {5446, 0}, {5494, -49}, {5495, -1}, {5541, 0}, {5708, -168}, {5709, -1},
    {7549, 645}, {7550, -1}, {7658, 637}, {7659, -2}, {8196, -648}, {8197, -2},
    {8297, -1}, {8696, -201}, {8697, -2}, {10334, -1}, {10480, 0}, {10767, 1}, {10883, -551},
    {10884, 0}, {11021, -542}, {11022, -1}, {11126, 0}, {11348, 366}, {11349, -1}, {11547, -422},
    {11548, -2}, {11630, -863}, {11631, -3}, {11717, -2}, {11725, 321}, {11726, -3}, {11879, 310},
    {11880, -4}, {11936, -3}, {12049, -2}, {12191, -1}, {12236, -304}, {12237, -2}, {12308, -1},
    {12502, -196}, {12503, -2}, {12993, -1}, {13036, -45}, {13037, -2}, {13038, 9}, {13039, -3}, {13050, -2},
    {13054, -2}, {0, 0}
}};

constexpr std::array<OrderShift, 66> kNscToIbmShifts = {{
    {1, 0}, {1413, 1}, {1837, -424}, {1838, 0}, {3714, 387}, {3715, -1}, {4102, 0}, {4627, 189}, {4628, -1},
    {4817, 0}, {4901, 146}, {4902, -1}, {4956, 0}, {4957, -2}, {4958, -1}, {5048, 0}, {5412, 1}, {5445, 49},
    {5446, 0}, {5494, 1}, {5540, 168}, {5541, 0}, {5708, 1},
    {7548, 648}, {7549, 1}, {7657, 2}, {8194, -645}, {8195, 2},
    {8295, -637}, {8296, 1}, {8695, 2},
    {10332, 551}, {10333, 1}, {10479, 542}, {10480, 0}, {10767, 863}, {10768, -1}, {10884, 0}, {11021, 1},
    {11125, 422}, {11126, 0}, {11348, 1}, {11546, 2}, {11628, 3}, {11714, -366}, {11715, 2}, {11723, 3},
    {11876, 4}, {11932, 304}, {11933, 3}, {12046, -321}, {12047, 2}, {12189, -310}, {12190, 1}, {12235, 2},
    {12306, 196}, {12307, 1}, {12501, 2}, {12991, 45}, {12992, 1}, {13035, 2}, {13036, 3}, {13047, -9},
    {13048, 2}, {13052, 2}, {0, 0}
}};

const std::array<std::uint8_t, 13> ScanStartOfBlock = kScanStartOfBlock;
const std::array<OrderShift, 68> IbmToNscShifts = kIbmToNscShifts;
const std::array<OrderShift, 66> NscToIbmShifts = kNscToIbmShifts;

namespace {

// The scan's result for every order 0 ... 13053, worked out at compile time.
template <std::size_t N>
constexpr std::array<Order, kLastShiftedOrder + 1> ExpandShifts(const std::array<OrderShift, N>& pairs) {
  std::array<Order, kLastShiftedOrder + 1> table{};
  for (int order = 0; order <= kLastShiftedOrder; ++order) {
    table[order] = ScanShifts(pairs, kScanStartOfBlock[order >> 10], static_cast<Order>(order));
  }
  return table;
}

constexpr auto kIbmToNsc = ExpandShifts(kIbmToNscShifts);
constexpr auto kNscToIbm = ExpandShifts(kNscToIbmShifts);

Order Lookup(const std::array<Order, kLastShiftedOrder + 1>& table, Order order) {
  return order < 0 || order > kLastShiftedOrder ? kFirstSymbol : table[order];
}

}  // namespace

Order IbmToNsc(Order order) { return Lookup(kIbmToNsc, order); }
Order NscToIbm(Order order) { return Lookup(kNscToIbm, order); }

}  // namespace wenmap
