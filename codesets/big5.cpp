// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#include "codesets/big5.h"

#include "codesets/families.h"
#include "codesets/row_layout.h"

namespace wenmap {

namespace {

// Cells t and their trail bytes.
constexpr RowLayout<2> kRow = {{{
    {0, 0x40, 0x7E},
    {63, 0xA1, 0xFE},
}}};
static_assert(kRow.Cells() == 157 && kRow.LowSecondBytes() == big5::kLaterBytes);

// Areas: symbols A140-A3E1, frequently used A440-C67E, less frequently used C940-F9D5, and the
// extension F9D6-F9FE that Big5 files hold (seven characters and box drawing), which takes the
// symbol numbers after A3E1.
constexpr std::uint8_t kSymbolLead = 0xA1;
constexpr std::uint8_t kFrequentLead = 0xA4;
constexpr std::uint8_t kLastFrequentLead = 0xC6;
constexpr std::uint8_t kLessFrequentLead = 0xC9;
constexpr std::uint8_t kExtensionLead = 0xF9;
constexpr int kLastSymbol = 441;  // A3E1, the euro sign
constexpr int kFirstExtensionCell = 116;  // F9D6
constexpr int kFirstExtensionSymbol = kLastSymbol + 1;
constexpr int kLastExtensionSymbol = kFirstExtensionSymbol + kRow.Cells() - 1 - kFirstExtensionCell;
static_assert(kLastExtensionSymbol + 1 == big5::kSymbols);

}  // namespace

CodeWord big5::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order >= kFirstSymbol && order <= kFirstSymbol + kLastSymbol) return kRow.Encode(kSymbolLead, order - kFirstSymbol);
  if (order >= kFirstSymbol + kFirstExtensionSymbol && order <= kFirstSymbol + kLastExtensionSymbol) {
    return Bytes(kExtensionLead, kRow.ByteOfCell(order - kFirstSymbol - kFirstExtensionSymbol + kFirstExtensionCell));
  }
  if (order >= 0 && order <= kLastFrequent) return kRow.Encode(kFrequentLead, order);
  if (order >= kFirstLessFrequent && order <= kIbmLastLessFrequent) {
    return kRow.Encode(kLessFrequentLead, order - kFirstLessFrequent);
  }
  return CodeWord{};
}

Order big5::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  const std::uint8_t lead = code.Byte[0];
  if (lead < 0xA1 || lead > 0xFE || !kRow.IsSecondByte(code.Byte[1])) return kInvalid;
  if (lead < kFrequentLead) {
    const int p = kRow.Position(kSymbolLead, code);
    return p <= kLastSymbol ? static_cast<Order>(kFirstSymbol + p) : kInvalid;
  }
  if (lead <= kLastFrequentLead) {
    const int p = kRow.Position(kFrequentLead, code);
    return p <= kLastFrequent ? static_cast<Order>(p) : kInvalid;
  }
  if (lead == kExtensionLead && kRow.CellOfByte(code.Byte[1]) >= kFirstExtensionCell) {
    const int cell = kRow.CellOfByte(code.Byte[1]);
    return static_cast<Order>(kFirstSymbol + kFirstExtensionSymbol + cell - kFirstExtensionCell);
  }
  // Leads 0xC7 and 0xC8 fall below the first less frequently used order.
  const int v = kRow.Position(kLessFrequentLead, code) + kFirstLessFrequent;
  return v >= kFirstLessFrequent && v <= kIbmLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace wenmap
