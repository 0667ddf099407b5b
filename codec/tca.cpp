// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#include "codec/tca.h"

#include <array>

#include "codec/nsc.h"

namespace wenmap {

namespace {

constexpr int kCells = 188;

// Second bytes of a row: digits, upper-case letters, lower-case letters, then 0x80-0xFD.
struct CellRun {
  int firstCell;
  std::uint8_t firstByte;
  std::uint8_t lastByte;
};
constexpr std::array<CellRun, 4> kCellRuns = {{
    {0, 0x30, 0x39},
    {10, 0x41, 0x5A},
    {36, 0x61, 0x7A},
    {62, 0x80, 0xFD},
}};

// First rows of the areas: symbols 8130-91C0, frequently used 92A0-AF67, less frequently used B030-D8C3.
constexpr std::uint8_t kSymbolRow = 0x81;
constexpr std::uint8_t kFrequentRow = 0x92;
constexpr std::uint8_t kLessFrequentRow = 0xB0;
constexpr std::uint8_t kLastRow = 0xFD;
constexpr int kLastSymbolPosition = kNscLastSymbol - kFirstSymbol;
// The frequently used characters start at cell 94 of their first row; 9230-929F hold nothing.
constexpr int kFrequentSkip = 94;

constexpr std::uint8_t SecondOfCell(int t) {
  std::size_t run = kCellRuns.size() - 1;
  while (kCellRuns[run].firstCell > t) --run;
  return static_cast<std::uint8_t>(kCellRuns[run].firstByte + (t - kCellRuns[run].firstCell));
}

// Cell of a second byte, or -1 when the byte is no second byte.
constexpr int CellOfSecond(std::uint8_t second) {
  for (const CellRun& run : kCellRuns) {
    if (second >= run.firstByte && second <= run.lastByte) return run.firstCell + (second - run.firstByte);
  }
  return -1;
}

constexpr CodeWord Encode(std::uint8_t firstRow, int p) {
  return Bytes(static_cast<std::uint8_t>(firstRow + p / kCells), SecondOfCell(p % kCells));
}

}  // namespace

CodeWord TCAcode(Order tca) {
  if (IsSingleByteOrder(tca)) return Bytes(static_cast<std::uint8_t>(tca - kSingleByteBase));
  if (IsNscSymbolOrder(tca)) return Encode(kSymbolRow, tca - kFirstSymbol);
  if (IsNscFrequentOrder(tca)) return Encode(kFrequentRow, tca + kFrequentSkip);
  if (IsNscLessFrequentOrder(tca)) return Encode(kLessFrequentRow, tca - kNscFirstLessFrequent);
  return CodeWord{};
}

Order TCAorder(CodeWord tca) {
  if (tca.single()) return SingleByteOrder(tca.Byte[0]);
  const std::uint8_t first = tca.Byte[0];
  const int t = CellOfSecond(tca.Byte[1]);
  if (first < kSymbolRow || first > kLastRow || t < 0) return kInvalid;
  if (first < kFrequentRow) {
    const int p = kCells * (first - kSymbolRow) + t;
    return p <= kLastSymbolPosition ? static_cast<Order>(kFirstSymbol + p) : kInvalid;
  }
  if (first < kLessFrequentRow) {
    const int p = kCells * (first - kFrequentRow) + t - kFrequentSkip;
    return p >= 0 && p <= kNscLastFrequent ? static_cast<Order>(p) : kInvalid;
  }
  const int v = kCells * (first - kLessFrequentRow) + t + kNscFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace wenmap
