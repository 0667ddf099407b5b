// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#include "codec/tel.h"

namespace wenmap {

namespace {

constexpr int kCells = 94;
constexpr std::uint8_t kFirstLead = 0xA1;
constexpr std::uint8_t kLastLead = 0xFE;
constexpr std::uint8_t kHighTrail = 0xA1;  // high form: main region and telegraph symbols
constexpr std::uint8_t kLowTrail = 0x21;   // low form: second region

constexpr int kLastMainNumber = 7902;
constexpr int kLastCodeNumber = 8037;  // code numbers 7903 ... 8037 are the telegraph symbols
constexpr int kSymbolReadShift = 17903;  // symbol k, code number 7903 + k, is read as -10000 + k
constexpr int kSecondBase = 20000;
constexpr int kLastSecondCell = 8489;

// The symbol mapping hands a telegraph symbol back as its code number - 10000.
constexpr int kFirstSymbolOrder = -2097;
constexpr int kLastSymbolOrder = -1963;
constexpr int kCodeNumberShift = 10000;

constexpr CodeWord InRows(int position, std::uint8_t firstTrail) {
  return Bytes(static_cast<std::uint8_t>(kFirstLead + position / kCells),
               static_cast<std::uint8_t>(firstTrail + position % kCells));
}

constexpr bool IsHighTrail(std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
constexpr bool IsLowTrail(std::uint8_t b) { return b >= 0x21 && b <= 0x7E; }

}  // namespace

CodeWord TELcode(Order tel) {
  int order = tel;
  if (order >= kFirstSymbolOrder && order <= kLastSymbolOrder) order += kCodeNumberShift;
  if (IsSingleByteOrder(static_cast<Order>(order))) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order >= 0 && order <= kLastCodeNumber) return InRows(order, kHighTrail);
  if (order >= kSecondBase && order <= kSecondBase + kLastSecondCell) return InRows(order - kSecondBase, kLowTrail);
  return CodeWord{};
}

Order TELorder(CodeWord tel) {
  const std::uint8_t lead = tel.Byte[0];
  const std::uint8_t trail = tel.Byte[1];
  if (tel.single()) return SingleByteOrder(lead);
  if (lead < kFirstLead || lead > kLastLead) return kInvalid;
  if (IsHighTrail(trail)) {
    const int p = kCells * (lead - kFirstLead) + (trail - kHighTrail);
    if (p <= kLastMainNumber) return static_cast<Order>(p);
    if (p <= kLastCodeNumber) return static_cast<Order>(p - kSymbolReadShift);
    return kInvalid;
  }
  if (IsLowTrail(trail)) {
    const int q = kCells * (lead - kFirstLead) + (trail - kLowTrail);
    return q <= kLastSecondCell ? static_cast<Order>(kSecondBase + q) : kInvalid;
  }
  return kInvalid;
}

}  // namespace wenmap
