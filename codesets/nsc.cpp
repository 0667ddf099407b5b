// NSC internal code: CNS 11643 plane 1 in the high form, plane 2 with a low second byte.
#include "codesets/nsc.h"

namespace wenmap {

namespace {

// First rows of the areas: symbols A1A1-C2C1, frequently used C4A1-FDCB, less frequently used A121-F244.
constexpr std::uint8_t kSymbolRow = 0xA1;
constexpr std::uint8_t kFrequentRow = 0xC4;
constexpr std::uint8_t kLastFrequentRow = 0xFD;
constexpr std::uint8_t kLessFrequentRow = 0xA1;
constexpr int kLastSymbolPosition = kNscLastSymbol - kFirstSymbol;

}  // namespace

CodeWord nsc::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (IsNscSymbolOrder(order)) return kCnsHighRow.Encode(kSymbolRow, order - kFirstSymbol);
  if (IsNscFrequentOrder(order)) return kCnsHighRow.Encode(kFrequentRow, order);
  if (IsNscLessFrequentOrder(order)) return kCnsLowRow.Encode(kLessFrequentRow, order - kFirstLessFrequent);
  return CodeWord{};
}

Order nsc::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  const std::uint8_t first = code.Byte[0];
  const std::uint8_t second = code.Byte[1];
  if (!IsCnsHighCell(first)) return kInvalid;
  // Plane 2: a low second byte after any first byte.
  if (IsCnsLowCell(second)) {
    const int v = kCnsLowRow.Position(kLessFrequentRow, code) + kFirstLessFrequent;
    return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
  }
  if (!IsCnsHighCell(second)) return kInvalid;
  if (first >= kFrequentRow && first <= kLastFrequentRow) {
    const int p = kCnsHighRow.Position(kFrequentRow, code);
    return p <= kLastFrequent ? static_cast<Order>(p) : kInvalid;
  }
  // The rows 0xA1-0xC3 and 0xFE; only A1A1-C2C1 hold symbols.
  const int p = kCnsHighRow.Position(kSymbolRow, code);
  return p <= kLastSymbolPosition ? static_cast<Order>(kFirstSymbol + p) : kInvalid;
}

}  // namespace wenmap
