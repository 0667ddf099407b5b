// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#include "codesets/big5.h"

#include "codesets/families.h"
#include "codesets/peer_codes_tab.h"

namespace wenmap {

namespace {

using big5::kRow;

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

// Symbols 408 ... 440 (A3C0 ... A3E0) are the control pictures, which the common index holds at
// 3102 ... 3134 (CNS 11643 1-4221 ... 1-4241).
constexpr int kFirstBig5ControlPicture = 408;
constexpr int kLastBig5ControlPicture = 440;
constexpr int kFirstCommonControlPicture = 3102;
constexpr int kLastCommonControlPicture = 3134;
constexpr int kControlPictureShift = kFirstCommonControlPicture - kFirstBig5ControlPicture;

constexpr Order SymbolAt(int symbol) { return kFirstSymbol + symbol; }

// The first lead byte of the user-defined area 8140-A0FE.
constexpr std::uint8_t kFirstLead = 0x81;

// The order of a code of the symbol and character areas, or kInvalid.
Order OrderInAreas(CodeWord code) {
  const std::uint8_t lead = code.Byte[0];
  if (lead < kSymbolLead) return kInvalid;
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
  if (IsScalarOrder(order)) return PrivateUseCode(kRow, kBig5PrivateUse, order);
  return CodeWord{};
}

namespace {

// Two bytes of the layout: a lead byte and a trail byte.
bool InLayout(CodeWord code) { return code.Byte[0] >= kFirstLead && code.Byte[0] <= 0xFE && kRow.IsSecondByte(code.Byte[1]); }

}  // namespace

Order big5::AreaOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  return InLayout(code) ? OrderInAreas(code) : kInvalid;
}

// The user-defined areas 8140-A0FE, C6A1-C8FE and FA40-FEFE are private-use characters.
Order big5::ToOrder(CodeWord code) {
  const Order order = AreaOrder(code);
  return order == kInvalid && InLayout(code) ? PrivateUseOrder(kRow, kBig5PrivateUse, code) : order;
}

// The symbols after the control pictures (A3E1 and the extension) have no common index.
int big5::SymbolKey(int s) {
  if (s > kLastBig5ControlPicture) return 0;
  if (s == 148) return 149;  // these two stand the other way round in BIG5
  if (s == 149) return 148;
  if (s >= 234 && s < kFirstBig5ControlPicture) return s + 48;
  if (s >= kFirstBig5ControlPicture && s <= kLastBig5ControlPicture) return s + kControlPictureShift;
  return s;
}

Order big5::SymbolOrder(int key) {
  if (key >= kFirstCommonControlPicture && key <= kLastCommonControlPicture) {
    return SymbolAt(key - kControlPictureShift);
  }
  if (key < 0 || (key >= 234 && key <= 281) || key >= 456) return kFirstSymbol;
  if (key == 148) return SymbolAt(149);
  if (key == 149) return SymbolAt(148);
  return SymbolAt(key >= 282 ? key - 48 : key);
}

}  // namespace wenmap
