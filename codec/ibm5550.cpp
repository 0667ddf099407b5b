// IBM 5550: rows of 188 cells, second bytes 0x40-0x7E and 0x80-0xFC.
#include "codec/ibm5550.h"

namespace wenmap {

namespace {

constexpr int kCells = 188;

// Areas: symbols 8140-8B61, frequently used 8C40-A8C9, less frequently used A940-D1C4.
constexpr std::uint8_t kSymbolRow = 0x81;
constexpr std::uint8_t kFrequentRow = 0x8C;
constexpr std::uint8_t kLessFrequentRow = 0xA9;
constexpr std::uint8_t kLastRow = 0xFC;
constexpr Order kLastSymbol = -8087;
constexpr Order kLastFrequent = 5400;
constexpr Order kFirstLessFrequent = 5401;
constexpr Order kLastLessFrequent = 13052;

// Cells 0-62 map to 0x40-0x7E; from cell 63 on the byte moves up by one to skip 0x7F, so cell 63
// gives 0x80 and cell 187 gives 0xFC.
constexpr std::uint8_t ByteOfCell(int t) {
  const int byte = 0x40 + t;
  return static_cast<std::uint8_t>(byte > 0x7E ? byte + 1 : byte);
}

// Cell of a second byte, or -1 when the byte is no second byte.
constexpr int CellOfByte(std::uint8_t second) {
  if (second >= 0x40 && second <= 0x7E) return second - 0x40;
  if (second >= 0x80 && second <= 0xFC) return second - 0x41;
  return -1;
}

// Needs p >= 0, which the range checks in IBMcode ensure. Order 5400 is 28 * 188 + 136, giving row
// 0xA8 and second byte 0xC9.
constexpr CodeWord Encode(std::uint8_t firstRow, int p) {
  return Bytes(static_cast<std::uint8_t>(firstRow + p / kCells), ByteOfCell(p % kCells));
}

}  // namespace

CodeWord IBMcode(Order ibm) {
  if (IsSingleByteOrder(ibm)) return Bytes(static_cast<std::uint8_t>(ibm - kSingleByteBase));
  if (ibm >= kFirstSymbol && ibm <= kLastSymbol) return Encode(kSymbolRow, ibm - kFirstSymbol);
  if (ibm >= 0 && ibm <= kLastFrequent) return Encode(kFrequentRow, ibm);
  if (ibm >= kFirstLessFrequent && ibm <= kLastLessFrequent) return Encode(kLessFrequentRow, ibm - kFirstLessFrequent);
  // Orders in the gaps between the areas have no code and give the zero CodeWord.
  return CodeWord{};
}

Order IBMorder(CodeWord ibm) {
  if (ibm.single()) return SingleByteOrder(ibm.Byte[0]);
  const std::uint8_t row = ibm.Byte[0];
  const int t = CellOfByte(ibm.Byte[1]);
  // Rejects t = -1 here, since the sums below would otherwise land on the last cell of the
  // previous row.
  if (row < kSymbolRow || row > kLastRow || t < 0) return kInvalid;
  if (row < kFrequentRow) {
    const int order = kFirstSymbol + kCells * (row - kSymbolRow) + t;
    return order <= kLastSymbol ? static_cast<Order>(order) : kInvalid;
  }
  if (row < kLessFrequentRow) {
    const int order = kCells * (row - kFrequentRow) + t;
    // The tail of row 0xA8 is unused: A8CA would compute to 5401, the order that A940 already has.
    return order <= kLastFrequent ? static_cast<Order>(order) : kInvalid;
  }
  const int order = kCells * (row - kLessFrequentRow) + t + kFirstLessFrequent;
  // Rows after 0xD1 pass the row check but exceed the last order, so they are rejected here,
  // before the narrowing cast.
  return order <= kLastLessFrequent ? static_cast<Order>(order) : kInvalid;
}

}  // namespace wenmap
