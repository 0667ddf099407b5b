// NSC internal code: CNS 11643 plane 1 in the high form, plane 2 with a low second byte.
#pragma once

#include "codesets/families.h"
#include "core/codeword.h"
#include "codesets/row_layout.h"

namespace wenmap {

// Order areas of the NSC family, shared by every code set of the family.
inline constexpr Order kNscLastSymbol = -6866;  // symbols -10000 ... -6866
inline constexpr Order kNscLastLessFrequent = 13050;

// A CNS 11643 row holds 94 cells, written from 0xA1 (high form) or 0x21 (low form).
inline constexpr int kCnsCells = 94;
inline constexpr std::uint8_t kCnsHighCell = 0xA1;
inline constexpr std::uint8_t kCnsLowCell = 0x21;
inline constexpr RowLayout<1> kCnsHighRow = {{{{0, kCnsHighCell, 0xFE}}}};
inline constexpr RowLayout<1> kCnsLowRow = {{{{0, kCnsLowCell, 0x7E}}}};
static_assert(kCnsHighRow.Cells() == kCnsCells && kCnsLowRow.Cells() == kCnsCells);

constexpr bool IsNscSymbolOrder(Order order) { return order >= kFirstSymbol && order <= kNscLastSymbol; }
constexpr bool IsNscFrequentOrder(Order order) { return order >= 0 && order <= kLastFrequent; }
constexpr bool IsNscLessFrequentOrder(Order order) {
  return order >= kFirstLessFrequent && order <= kNscLastLessFrequent;
}
constexpr bool IsCnsHighCell(std::uint8_t byte) { return kCnsHighRow.IsSecondByte(byte); }
constexpr bool IsCnsLowCell(std::uint8_t byte) { return kCnsLowRow.IsSecondByte(byte); }

namespace nsc {

// First bytes: those of the high form, 0xA1-0xFE.
inline constexpr LeadBytes kLeadBytes = {kCnsHighRow.ByteOfCell(0), kCnsHighRow.ByteOfCell(kCnsCells - 1)};
// Second bytes below 0x80: the low form of plane 2.
inline constexpr LaterBytes kLaterBytes = kCnsLowRow.LowSecondBytes();

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace nsc

}  // namespace wenmap
