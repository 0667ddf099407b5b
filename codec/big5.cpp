// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#include "codec/big5.h"

namespace wenmap {

namespace {

constexpr int kCells = 157;

// Areas: symbols A140-A3E0, frequently used A440-C67E, less frequently used C940-F9D5.
constexpr std::uint8_t kSymbolLead = 0xA1;
constexpr std::uint8_t kFrequentLead = 0xA4;
constexpr std::uint8_t kLessFrequentLead = 0xC9;
constexpr int kLastSymbol = 440;
constexpr Order kLastFrequent = 5400;
constexpr Order kFirstLessFrequent = 5401;
constexpr Order kLastLessFrequent = 13052;

constexpr std::uint8_t TrailOfCell(int t) {
  const int byte = 0x40 + t;
  return static_cast<std::uint8_t>(byte > 0x7E ? byte + 0x22 : byte);
}

// Cell of a trail byte, or -1 when the byte is no trail byte.
constexpr int CellOfTrail(std::uint8_t trail) {
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0xA1 && trail <= 0xFE) return trail - 0x62;
  return -1;
}

constexpr CodeWord Encode(std::uint8_t firstLead, int p) {
  return Bytes(static_cast<std::uint8_t>(firstLead + p / kCells), TrailOfCell(p % kCells));
}

}  // namespace

CodeWord BIG5code(Order b5) {
  if (IsSingleByteOrder(b5)) return Bytes(static_cast<std::uint8_t>(b5 - kSingleByteBase));
  if (b5 >= kFirstSymbol && b5 <= kFirstSymbol + kLastSymbol) return Encode(kSymbolLead, b5 - kFirstSymbol);
  if (b5 >= 0 && b5 <= kLastFrequent) return Encode(kFrequentLead, b5);
  if (b5 >= kFirstLessFrequent && b5 <= kLastLessFrequent) return Encode(kLessFrequentLead, b5 - kFirstLessFrequent);
  return CodeWord{};
}

Order BIG5ordr(CodeWord b5) {
  if (b5.single()) return SingleByteOrder(b5.Byte[0]);
  const std::uint8_t lead = b5.Byte[0];
  const int t = CellOfTrail(b5.Byte[1]);
  if (lead < 0xA1 || lead > 0xFE || t < 0) return kInvalid;
  if (lead < kFrequentLead) {
    const int p = kCells * (lead - kSymbolLead) + t;
    return p <= kLastSymbol ? static_cast<Order>(kFirstSymbol + p) : kInvalid;
  }
  if (lead <= 0xC6) {
    const int p = kCells * (lead - kFrequentLead) + t;
    return p <= kLastFrequent ? static_cast<Order>(p) : kInvalid;
  }
  // Leads 0xC7 and 0xC8 fall below the first less frequently used order.
  const int v = kCells * (lead - kLessFrequentLead) + t + kFirstLessFrequent;
  return v >= kFirstLessFrequent && v <= kLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace wenmap
