// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, planes 2 to 7 and 15 as 0x8E, plane byte, row, cell.
#include "codesets/euc.h"

#include "codesets/cns_planes.h"
#include "codesets/nsc.h"

namespace wenmap {

namespace {

// The high bit that EUC sets on the rows and cells of CNS 11643.
constexpr std::uint8_t kHighBit = 0x80;

// The less frequently used characters, 0x8E 0xA2 0xA1 0xA1 ... 0x8E 0xA2 0xF2 0xC4.
CodeWord Plane2Code(Order order) {
  const CodeWord rowCell = kCnsHighRow.Encode(kCnsHighCell, order - kFirstLessFrequent);
  return Bytes(euc::kSingleShift2, euc::kPlane2, rowCell.Byte[0], rowCell.Byte[1]);
}

Order Plane2Order(std::uint8_t row, std::uint8_t cell) {
  const int v = kCnsHighRow.Position(kCnsHighCell, Bytes(row, cell)) + kFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

// A character of planes 3 to 7 or 15; the zero code for a scalar these planes do not hold.
CodeWord HigherPlaneCode(std::uint32_t scalar) {
  const cns::Place place = cns::PlaceOfScalar(scalar);
  if (place.plane == 0) return {};
  return Bytes(euc::kSingleShift2, static_cast<std::uint8_t>(euc::kPlaneByteBase + place.plane),
               static_cast<std::uint8_t>(kHighBit | place.row), static_cast<std::uint8_t>(kHighBit | place.cell));
}

// Plane 1 as in two bytes, plane 2, and the places of planes 3 to 7 and 15 that hold a character;
// any other plane or place is invalid.
Order FourByteOrder(CodeWord code) {
  const std::uint8_t plane = code.Byte[1], row = code.Byte[2], cell = code.Byte[3];
  if (!IsCnsHighCell(row) || !IsCnsHighCell(cell)) return kInvalid;
  if (plane == euc::kPlane1) return nsc::ToOrder(Bytes(row, cell));
  if (plane == euc::kPlane2) return Plane2Order(row, cell);
  const std::uint32_t scalar = cns::ScalarOfPlace(plane - euc::kPlaneByteBase, row & ~kHighBit, cell & ~kHighBit);
  return scalar != 0 ? ScalarOrder(scalar) : kInvalid;
}

}  // namespace

// Single bytes and plane 1 have the bytes of the NSC internal code.
CodeWord euc::FromOrder(Order order) {
  if (IsScalarOrder(order)) return HigherPlaneCode(ScalarOfScalarOrder(order));
  return IsNscLessFrequentOrder(order) ? Plane2Code(order) : nsc::FromOrder(order);
}

bool euc::HoldsScalar(std::uint32_t scalar) { return cns::PlaceOfScalar(scalar).plane != 0; }

Order euc::ToOrder(CodeWord code) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  if (code.Byte[0] == euc::kSingleShift2) return FourByteOrder(code);
  // Two bytes are plane 1 only, both in the high form.
  return IsCnsHighCell(code.Byte[1]) ? nsc::ToOrder(code) : kInvalid;
}

}  // namespace wenmap
