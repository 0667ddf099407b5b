// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#include "codesets/tel.h"

#include "codesets/row_layout.h"

namespace wenmap {

namespace {

constexpr std::uint8_t kFirstLead = 0xA1;
constexpr std::uint8_t kLastLead = 0xFE;
// Cells t and their trail bytes: high form for the main region and the telegraph symbols, low form
// for the second region.
constexpr RowLayout<1> kHighRow = {{{{0, 0xA1, 0xFE}}}};
constexpr RowLayout<1> kLowRow = {{{{0, 0x21, 0x7E}}}};
static_assert(kHighRow.Cells() == 94 && kLowRow.Cells() == 94);

// Symbol k, code number 7903 + k, is read as -10000 + k.
constexpr int kSymbolReadShift = kFirstSymbolCodeNumber - kFirstSymbol;
constexpr int kFirstSymbolOrder = kFirstSymbolCodeNumber - kCodeNumberShift;
constexpr int kLastSymbolOrder = kLastSymbolCodeNumber - kCodeNumberShift;

}  // namespace

CodeWord telegraph::FromOrder(Order tel) {
  int order = tel;
  if (order >= kFirstSymbolOrder && order <= kLastSymbolOrder) order += kCodeNumberShift;
  if (IsSingleByteOrder(static_cast<Order>(order))) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order >= 0 && order <= kLastSymbolCodeNumber) return kHighRow.Encode(kFirstLead, order);
  if (order >= kFirstSecondNumber && order <= kLastSecondNumber) {
    return kLowRow.Encode(kFirstLead, order - kFirstSecondNumber);
  }
  return CodeWord{};
}

Order telegraph::ToOrder(CodeWord tel) {
  const std::uint8_t lead = tel.Byte[0];
  const std::uint8_t trail = tel.Byte[1];
  if (tel.single()) return SingleByteOrder(lead);
  if (lead < kFirstLead || lead > kLastLead) return kInvalid;
  if (kHighRow.IsSecondByte(trail)) {
    const int p = kHighRow.Position(kFirstLead, tel);
    if (p <= kLastMainNumber) return static_cast<Order>(p);
    if (p <= kLastSymbolCodeNumber) return static_cast<Order>(p - kSymbolReadShift);
    return kInvalid;
  }
  if (kLowRow.IsSecondByte(trail)) {
    const int q = kLowRow.Position(kFirstLead, tel);
    return q <= kLastSecondNumber - kFirstSecondNumber ? static_cast<Order>(kFirstSecondNumber + q) : kInvalid;
  }
  return kInvalid;
}

}  // namespace wenmap
