// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#include "codec/ibmhost.h"

namespace wenmap {

namespace {

constexpr int kCells = 188;

// Areas: the double-byte space 4040, symbols from 4141 (written up to 4B61, read up to 46FD),
// frequently used 4C41-68CA, less frequently used 6941-91C5.
constexpr std::uint8_t kSpaceByte = 0x40;
constexpr std::uint8_t kSymbolRow = 0x41;
constexpr std::uint8_t kLastSymbolRowRead = 0x46;
constexpr std::uint8_t kFrequentRow = 0x4C;
constexpr std::uint8_t kLessFrequentRow = 0x69;
constexpr std::uint8_t kLastRow = 0x91;
constexpr Order kFirstSymbolWritten = -9999;  // order -10000 is the space
constexpr Order kLastSymbolWritten = -8087;
constexpr Order kLastFrequent = 5400;
constexpr Order kFirstLessFrequent = 5401;
constexpr Order kLastLessFrequent = 13052;

constexpr std::uint8_t ByteOfCell(int t) {
  const int byte = 0x41 + t;
  return static_cast<std::uint8_t>(byte > 0x7F ? byte + 1 : byte);
}

// Cell of a second byte, or -1 when the byte is no second byte.
constexpr int CellOfByte(std::uint8_t second) {
  if (second >= 0x41 && second <= 0x7F) return second - 0x41;
  if (second >= 0x81 && second <= 0xFD) return second - 0x42;
  return -1;
}

constexpr CodeWord Encode(std::uint8_t firstRow, int p) {
  return Bytes(static_cast<std::uint8_t>(firstRow + p / kCells), ByteOfCell(p % kCells));
}

}  // namespace

CodeWord IBMHcode(Order IHost) {
  if (IsSingleByteOrder(IHost)) return Bytes(static_cast<std::uint8_t>(IHost - kSingleByteBase));
  if (IHost == kFirstSymbol) return Bytes(kSpaceByte, kSpaceByte);
  if (IHost >= kFirstSymbolWritten && IHost <= kLastSymbolWritten) {
    return Encode(kSymbolRow, IHost - kFirstSymbolWritten);
  }
  if (IHost >= 0 && IHost <= kLastFrequent) return Encode(kFrequentRow, IHost);
  if (IHost >= kFirstLessFrequent && IHost <= kLastLessFrequent) {
    return Encode(kLessFrequentRow, IHost - kFirstLessFrequent);
  }
  return CodeWord{};
}

// Reads the symbols of rows 0x41-0x46 only; rows 0x47-0x4B, which the encoder can write, give -1.
Order IBMHordr(CodeWord IHost) {
  if (IHost.single()) return SingleByteOrder(IHost.Byte[0]);
  const std::uint8_t row = IHost.Byte[0];
  if (row == kSpaceByte && IHost.Byte[1] == kSpaceByte) return kFirstSymbol;
  const int t = CellOfByte(IHost.Byte[1]);
  if (row < kSymbolRow || row > kLastRow || t < 0) return kInvalid;
  if (row <= kLastSymbolRowRead) return static_cast<Order>(kFirstSymbolWritten + kCells * (row - kSymbolRow) + t);
  if (row >= kFrequentRow && row < kLessFrequentRow) {
    const int order = kCells * (row - kFrequentRow) + t;
    return order <= kLastFrequent ? static_cast<Order>(order) : kInvalid;
  }
  const int order = kCells * (row - kLessFrequentRow) + t + kFirstLessFrequent;
  return order >= kFirstLessFrequent && order <= kLastLessFrequent ? static_cast<Order>(order) : kInvalid;
}

}  // namespace wenmap
