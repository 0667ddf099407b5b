// IBM 5550: rows of 188 cells, second bytes 0x40-0x7E and 0x80-0xFC.
#include "codesets/ibm5550.h"

#include "codesets/ibm_cells.h"
#include "codesets/families.h"
#include "codesets/peer_codes_tab.h"
#include "codesets/row_layout.h"

namespace wenmap {

namespace {

// Cells t and their second bytes.
constexpr RowLayout<2> kRow = {{{
    {0, 0x40, 0x7E},
    {63, 0x80, 0xFC},
}}};
// The header spells out the low second bytes separately, so this check stops the build if that
// mask and the layout drift apart.
static_assert(kRow.Cells() == 188 && kRow.LowSecondBytes() == ibm5550::kLaterBytes);

// Areas: symbols 8140-8B61, frequently used 8C40-A8C9, less frequently used A940-D1C4, and the
// user-defined area DB40-FBFC of private-use characters.
constexpr std::uint8_t kSymbolRow = 0x81;
constexpr std::uint8_t kFrequentRow = 0x8C;
constexpr std::uint8_t kLessFrequentRow = 0xA9;
constexpr std::uint8_t kLastRow = 0xFC;
static_assert(ibm5550::kLeadBytes.first == kSymbolRow && ibm5550::kLeadBytes.last == kLastRow);
constexpr Order kLastSymbol = -8087;

}  // namespace

CodeWord ibm5550::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order >= kFirstSymbol && order <= kLastSymbol) return kRow.Encode(kSymbolRow, order - kFirstSymbol);
  if (order >= 0 && order <= kLastFrequent) return kRow.Encode(kFrequentRow, order);
  if (order >= kFirstLessFrequent && order <= kIbmLastLessFrequent) {
    return kRow.Encode(kLessFrequentRow, IbmCellOfOrder(order) - kFirstLessFrequent);
  }
  if (!IsScalarOrder(order)) return CodeWord{};
  const CodeWord code = PrivateUseCode(kRow, kIbm5550PrivateUse, order);
  return code.zero() ? PeerCodeOf(kIbm5550PeerCodes, order) : code;
}

namespace {

// The order of a code of the areas of symbols and characters, kInvalid for any other.
Order AreaOrder(CodeWord code) {
  const std::uint8_t row = code.Byte[0];
  if (row < kFrequentRow) {
    const int order = kFirstSymbol + kRow.Position(kSymbolRow, code);
    return order <= kLastSymbol ? static_cast<Order>(order) : kInvalid;
  }
  if (row < kLessFrequentRow) {
    const int order = kRow.Position(kFrequentRow, code);
    return order <= kLastFrequent ? static_cast<Order>(order) : kInvalid;
  }
  const int cell = kRow.Position(kLessFrequentRow, code) + kFirstLessFrequent;
  return cell <= kIbmLastLessFrequent ? IbmOrderOfCell(cell) : kInvalid;
}

}  // namespace

// Beyond the areas, the codes that x-IBM948 reads: the user-defined area and three characters after
// the ends of the character areas (A8CA, D1C5, D1C6).
Order ibm5550::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  if (code.Byte[0] < kSymbolRow || code.Byte[0] > kLastRow || !kRow.IsSecondByte(code.Byte[1])) return kInvalid;
  const Order order = AreaOrder(code);
  if (order != kInvalid) return order;
  const Order peer = PeerCodeOrder(kIbm5550PeerCodes, code);
  return peer != kInvalid ? peer : PrivateUseOrder(kRow, kIbm5550PrivateUse, code);
}

}  // namespace wenmap
