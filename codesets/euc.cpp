// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#include "codesets/euc.h"

#include "codesets/nsc.h"

namespace wenmap {

namespace {

// The less frequently used characters, 0x8E 0xA2 0xA1 0xA1 ... 0x8E 0xA2 0xF2 0xC4.
CodeWord FourByteCode(Order euc) {
  const CodeWord rowCell = kCnsHighRow.Encode(kCnsHighCell, euc - kFirstLessFrequent);
  return Bytes(kEucSingleShift2, kEucPlane2, rowCell.Byte[0], rowCell.Byte[1]);
}

// Planes 3 to 16 are read as plane 2: the plane byte is only checked for its range.
Order FourByteOrder(CodeWord euc) {
  const std::uint8_t plane = euc.Byte[1];
  if (plane < kEucPlane2 || plane > kEucLastPlane) return kInvalid;
  if (!IsCnsHighCell(euc.Byte[2]) || !IsCnsHighCell(euc.Byte[3])) return kInvalid;
  const int v = kCnsHighRow.Position(kCnsHighCell, Bytes(euc.Byte[2], euc.Byte[3])) + kFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace

// Single bytes and plane 1 have the bytes of the NSC internal code.
CodeWord EUCcode(Order euc) { return IsNscLessFrequentOrder(euc) ? FourByteCode(euc) : NSCcode(euc); }

Order EUCorder(CodeWord euc) {
  if (euc.single()) return SingleByteOrder(euc.Byte[0]);
  if (euc.Byte[0] == kEucSingleShift2) return FourByteOrder(euc);
  // Two bytes are plane 1 only, both in the high form.
  return IsCnsHighCell(euc.Byte[1]) ? NSCorder(euc) : kInvalid;
}

}  // namespace wenmap
