// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#include "codesets/tca.h"

#include "codesets/nsc.h"
#include "codesets/row_layout.h"

namespace wenmap {

namespace {

// Cells t and their second bytes: digits, upper-case letters, lower-case letters, then 0x80-0xFD.
constexpr RowLayout<4> kRow = {{{
    {0, 0x30, 0x39},
    {10, 0x41, 0x5A},
    {36, 0x61, 0x7A},
    {62, 0x80, 0xFD},
}}};
static_assert(kRow.Cells() == 188 && kRow.LowSecondBytes() == tca::kLaterBytes);

// First rows of the areas: symbols 8130-91C0, frequently used 92A0-AF67, less frequently used B030-D8C3.
constexpr std::uint8_t kSymbolRow = 0x81;
constexpr std::uint8_t kFrequentRow = 0x92;
constexpr std::uint8_t kLessFrequentRow = 0xB0;
constexpr std::uint8_t kLastRow = 0xFD;
static_assert(tca::kLeadBytes.first == kSymbolRow && tca::kLeadBytes.last == kLastRow);
constexpr int kLastSymbolPosition = kNscLastSymbol - kFirstSymbol;
// The frequently used characters start at cell 94 of their first row; 9230-929F hold nothing.
constexpr int kFrequentSkip = 94;

}  // namespace

CodeWord tca::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (IsNscSymbolOrder(order)) return kRow.Encode(kSymbolRow, order - kFirstSymbol);
  if (IsNscFrequentOrder(order)) return kRow.Encode(kFrequentRow, order + kFrequentSkip);
  if (IsNscLessFrequentOrder(order)) return kRow.Encode(kLessFrequentRow, order - kFirstLessFrequent);
  return CodeWord{};
}

Order tca::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  const std::uint8_t first = code.Byte[0];
  if (first < kSymbolRow || first > kLastRow || !kRow.IsSecondByte(code.Byte[1])) return kInvalid;
  if (first < kFrequentRow) {
    const int p = kRow.Position(kSymbolRow, code);
    return p <= kLastSymbolPosition ? static_cast<Order>(kFirstSymbol + p) : kInvalid;
  }
  if (first < kLessFrequentRow) {
    const int p = kRow.Position(kFrequentRow, code) - kFrequentSkip;
    return p >= 0 && p <= kLastFrequent ? static_cast<Order>(p) : kInvalid;
  }
  const int v = kRow.Position(kLessFrequentRow, code) + kFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace wenmap
