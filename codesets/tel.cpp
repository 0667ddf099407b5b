// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#include "codesets/tel.h"

#include "codesets/row_layout.h"

namespace wenmap {

namespace {

constexpr std::uint8_t kFirstLead = 0xA1;
constexpr std::uint8_t kLastLead = 0xFE;
static_assert(telegraph::kLeadBytes.first == kFirstLead && telegraph::kLeadBytes.last == kLastLead);
// Cells t and their trail bytes: high form for the main region and the telegraph symbols, low form
// for the second region.
constexpr RowLayout<1> kHighRow = {{{{0, 0xA1, 0xFE}}}};
constexpr RowLayout<1> kLowRow = {{{{0, 0x21, 0x7E}}}};
static_assert(kHighRow.Cells() == 94 && kLowRow.Cells() == 94);
static_assert(kLowRow.LowSecondBytes() == telegraph::kLaterBytes);

// Symbol k, code number 7903 + k, is read as -10000 + k.
constexpr int kSymbolReadShift = kFirstSymbolCodeNumber - kFirstSymbol;
constexpr int kFirstSymbolOrder = kFirstSymbolCodeNumber - kCodeNumberShift;
constexpr int kLastSymbolOrder = kLastSymbolCodeNumber - kCodeNumberShift;

}  // namespace

// A telegraph symbol comes back from the symbol mapping as its code number minus kCodeNumberShift.
CodeWord telegraph::FromOrder(Order order) {
  const Order number = order >= kFirstSymbolOrder && order <= kLastSymbolOrder ? order + kCodeNumberShift : order;
  if (IsSingleByteOrder(number)) return Bytes(static_cast<std::uint8_t>(number - kSingleByteBase));
  if (number >= 0 && number <= kLastSymbolCodeNumber) return kHighRow.Encode(kFirstLead, number);
  if (number >= kFirstSecondNumber && number <= kLastSecondNumber) {
    return kLowRow.Encode(kFirstLead, number - kFirstSecondNumber);
  }
  return CodeWord{};
}

Order telegraph::ToOrder(CodeWord code) {
  const std::uint8_t lead = code.Byte[0];
  const std::uint8_t trail = code.Byte[1];
  if (code.single()) return SingleByteOrder(lead);
  if (lead < kFirstLead || lead > kLastLead) return kInvalid;
  if (kHighRow.IsSecondByte(trail)) {
    const int p = kHighRow.Position(kFirstLead, code);
    if (p <= kLastMainNumber) return static_cast<Order>(p);
    if (p <= kLastSymbolCodeNumber) return static_cast<Order>(p - kSymbolReadShift);
    return kInvalid;
  }
  if (kLowRow.IsSecondByte(trail)) {
    const int q = kLowRow.Position(kFirstLead, code);
    return q <= kLastSecondNumber - kFirstSecondNumber ? static_cast<Order>(kFirstSecondNumber + q) : kInvalid;
  }
  return kInvalid;
}

}  // namespace wenmap
