// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#include "codesets/euc.h"

#include "codesets/nsc.h"

namespace wenmap {

namespace {

// The less frequently used characters, 0x8E 0xA2 0xA1 0xA1 ... 0x8E 0xA2 0xF2 0xC4.
CodeWord FourByteCode(Order order) {
  const CodeWord rowCell = kCnsHighRow.Encode(kCnsHighCell, order - kFirstLessFrequent);
  return Bytes(euc::kSingleShift2, euc::kPlane2, rowCell.Byte[0], rowCell.Byte[1]);
}

// Planes 3 to 16 are read as plane 2: the plane byte is only checked for its range.
Order FourByteOrder(CodeWord code) {
  const std::uint8_t plane = code.Byte[1];
  if (plane < euc::kPlane2 || plane > euc::kLastPlane) return kInvalid;
  if (!IsCnsHighCell(code.Byte[2]) || !IsCnsHighCell(code.Byte[3])) return kInvalid;
  const int v = kCnsHighRow.Position(kCnsHighCell, Bytes(code.Byte[2], code.Byte[3])) + kFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace

// Single bytes and plane 1 have the bytes of the NSC internal code.
CodeWord euc::FromOrder(Order order) { return IsNscLessFrequentOrder(order) ? FourByteCode(order) : nsc::FromOrder(order); }

Order euc::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  if (code.Byte[0] == euc::kSingleShift2) return FourByteOrder(code);
  // Two bytes are plane 1 only, both in the high form.
  return IsCnsHighCell(code.Byte[1]) ? nsc::ToOrder(code) : kInvalid;
}

}  // namespace wenmap
