// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#include "codesets/ibmhost.h"

#include "codesets/ibm_cells.h"
#include "codesets/families.h"
#include "codesets/peer_codes_tab.h"
#include "codesets/row_layout.h"

namespace wenmap {

namespace {

// Cells t and their second bytes.
constexpr RowLayout<2> kRow = {{{
    {0, 0x41, 0x7F},
    {63, 0x81, 0xFD},
}}};
static_assert(kRow.Cells() == 188);

// Areas: the double-byte space 4040, symbols from 4141 (written up to 4B61, read up to 46FD and in
// row 0x47), frequently used 4C41-68CA, less frequently used 6941-91C5, and the user-defined area
// C241-E2FD of private-use characters.
constexpr std::uint8_t kSpaceByte = 0x40;
static_assert((kRow.LowSecondBytes() | LaterByteRange(kSpaceByte, kSpaceByte)) == ibmhost::kLaterBytes);
constexpr std::uint8_t kSymbolRow = 0x41;
constexpr std::uint8_t kLastFullSymbolRow = 0x46;
// Row 0x47 holds the small and vertical forms 4741-475D and the control pictures 4781-47A1, where
// the IBM code pages place them; its other cells hold nothing.
constexpr std::uint8_t kFormsRow = 0x47;
constexpr bool IsFormsCell(std::uint8_t second) {
  return (second >= 0x41 && second <= 0x5D) || (second >= 0x81 && second <= 0xA1);
}
constexpr std::uint8_t kFrequentRow = 0x4C;
constexpr std::uint8_t kLessFrequentRow = 0x69;
constexpr std::uint8_t kLastCharacterRow = 0x91;
constexpr Order kFirstSymbolWritten = -9999;  // order -10000 is the space
constexpr Order kLastSymbolWritten = -8087;

}  // namespace

CodeWord ibmhost::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order == kFirstSymbol) return Bytes(kSpaceByte, kSpaceByte);
  if (order >= kFirstSymbolWritten && order <= kLastSymbolWritten) {
    return kRow.Encode(kSymbolRow, order - kFirstSymbolWritten);
  }
  if (order >= 0 && order <= kLastFrequent) return kRow.Encode(kFrequentRow, order);
  if (order >= kFirstLessFrequent && order <= kIbmLastLessFrequent) {
    return kRow.Encode(kLessFrequentRow, IbmCellOfOrder(order) - kFirstLessFrequent);
  }
  if (!IsScalarOrder(order)) return CodeWord{};
  const CodeWord code = PrivateUseCode(kRow, kIbmHostPrivateUse, order);
  return code.zero() ? PeerCodeOf(kIbmHostPeerCodes, order) : code;
}

namespace {

// The order of a code of the areas: the symbols of rows 0x41-0x46 and those of row 0x47, the
// characters; kInvalid for any other code, also for the rest of rows 0x47-0x4B, which the encoder
// can write.
Order AreaOrder(CodeWord code) {
  const std::uint8_t row = code.Byte[0];
  if (row == kSpaceByte && code.Byte[1] == kSpaceByte) return kFirstSymbol;
  if (row < kSymbolRow || row > kLastCharacterRow || !kRow.IsSecondByte(code.Byte[1])) return kInvalid;
  if (row <= kLastFullSymbolRow || (row == kFormsRow && IsFormsCell(code.Byte[1]))) {
    return static_cast<Order>(kFirstSymbolWritten + kRow.Position(kSymbolRow, code));
  }
  if (row >= kFrequentRow && row < kLessFrequentRow) {
    const int order = kRow.Position(kFrequentRow, code);
    return order <= kLastFrequent ? static_cast<Order>(order) : kInvalid;
  }
  const int cell = kRow.Position(kLessFrequentRow, code) + kFirstLessFrequent;
  return cell >= kFirstLessFrequent && cell <= kIbmLastLessFrequent ? IbmOrderOfCell(cell) : kInvalid;
}

}  // namespace

// Beyond the areas, the codes that IBM937 reads: the user-defined area, the radicals of rows 0x48
// and 0x49 (as the ideographs IBM937 reads them as, most of which the host also holds in its
// character area) and a few single codes.
Order ibmhost::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  const Order order = AreaOrder(code);
  if (order != kInvalid) return order;
  const Order peer = PeerCodeOrder(kIbmHostPeerCodes, code);
  if (peer != kInvalid || !kRow.IsSecondByte(code.Byte[1])) return peer;
  return PrivateUseOrder(kRow, kIbmHostPrivateUse, code);
}

}  // namespace wenmap
