// NSC with protocol: characters of the NSC family in a seven-bit ISO/IEC 2022 stream.
#include "codesets/nscp.h"

#include "codesets/cns_planes.h"
#include "codesets/nsc.h"

namespace wenmap {

namespace {

constexpr int kSide = 94;
constexpr std::uint8_t kFirstByte = 0x21;
constexpr std::uint8_t kLastByte = 0x7E;
constexpr std::uint8_t kFrequentRow = 0x44;  // plane 1: symbols above this row, characters from it
constexpr std::uint8_t kLastFrequentRow = 0x7D;

constexpr Order kFirstPlane14 = 14000;
constexpr Plane kPlane14 = 14;

// CNS 11643 planes 3 ... 7, whose characters travel by their scalar values: ISO-2022-CN-EXT
// designates them into G3 by the finals "I" ... "M".
constexpr bool IsScalarPlane(int plane) { return plane >= 3 && plane <= 7; }

constexpr bool IsGraphic(std::uint8_t byte) { return byte >= kFirstByte && byte <= kLastByte; }

// The scalar order of the character at row and cell of a plane of scalar orders, or kInvalid
// where the place is empty.
Order ScalarPlaceOrder(int plane, std::uint8_t row, std::uint8_t cell) {
  const std::uint32_t scalar = cns::ScalarOfPlace(plane, row, cell);
  return scalar != 0 ? ScalarOrder(scalar) : kInvalid;
}

// The code word of a character of a plane of scalar orders, through G3; zero for one that none
// of them holds.
CodeWord ScalarPlaceCode(Order order) {
  const cns::Place place = cns::PlaceOfScalar(ScalarOfScalarOrder(order));
  if (!IsScalarPlane(place.plane)) return CodeWord{};
  return Bytes(kSS3, static_cast<std::uint8_t>(place.row), static_cast<std::uint8_t>(place.cell),
               static_cast<Plane>(place.plane));
}

// The plane of the single-shifted set if a single shift is pending, else that of the set in force.
int CurrentPlane(const InputShift& st) {
  return st.PlaneOf(st.single.value_or(st.locking));
}

// Row and column of position `offset` in a plane, from row `firstRow`; division truncates toward
// zero, and each byte keeps its low eight bits.
constexpr std::array<std::uint8_t, 2> RowColumn(std::uint8_t firstRow, std::int16_t offset) {
  return {static_cast<std::uint8_t>(firstRow + offset / kSide), static_cast<std::uint8_t>(kFirstByte + offset % kSide)};
}

}  // namespace

Order nscp::ToOrder(CodeWord code, InputShift& shift) {
  if (code.single()) return SingleByteOrder(code.Byte[0]);
  if (!IsGraphic(code.Byte[0]) || !IsGraphic(code.Byte[1])) return kInvalid;  // a single shift stays pending
  const int plane = CurrentPlane(shift);
  shift.single.reset();
  const int index = kSide * (code.Byte[0] - kFirstByte) + (code.Byte[1] - kFirstByte);
  switch (plane) {
    case 1:
      if (code.Byte[0] >= kFrequentRow && code.Byte[0] <= kLastFrequentRow) {
        const int order = kSide * (code.Byte[0] - kFrequentRow) + (code.Byte[1] - kFirstByte);
        return order <= kLastFrequent ? static_cast<Order>(order) : kInvalid;
      }
      return index <= kNscLastSymbol - kFirstSymbol ? static_cast<Order>(kFirstSymbol + index) : kInvalid;
    case 2:
      return index + kFirstLessFrequent <= kNscLastLessFrequent ? static_cast<Order>(index + kFirstLessFrequent)
                                                             : kInvalid;
    case 14:
      return static_cast<Order>(index + kFirstPlane14);
    default:  // planes 3 ... 7 by their scalar values; no other plane, nor a foreign set, has characters here
      return IsScalarPlane(plane) ? ScalarPlaceOrder(plane, code.Byte[0], code.Byte[1]) : kInvalid;
  }
}

// A single byte goes through G0 (SI), plane 1 through G1 (SO), plane 2 through G2 (ESC N), the
// characters of CNS planes 3 ... 7 through G3 (ESC O) holding their plane, and every other order
// through G3 holding plane 14; the writer writes the shifts and designations it needs.
CodeWord nscp::FromOrder(Order order) {
  if (IsSingleByteOrder(order)) {
    // A zero byte ends a text; it is no character of one.
    const auto byte = static_cast<std::uint8_t>(order - kSingleByteBase);
    return byte == 0 ? CodeWord{} : Bytes(kSI, byte);
  }
  if (order >= kFirstSymbol && order <= kLastFrequent) {
    const auto [row, column] = order < 0 ? RowColumn(kFirstByte, static_cast<std::int16_t>(order - kFirstSymbol))
                                         : RowColumn(kFrequentRow, static_cast<std::int16_t>(order));
    return Bytes(kSO, row, column);
  }
  if (order >= kFirstLessFrequent && order <= kNscLastLessFrequent) {
    const auto [row, column] = RowColumn(kFirstByte, static_cast<std::int16_t>(order - kFirstLessFrequent));
    return Bytes(kSS2, row, column);
  }
  if (IsScalarOrder(order)) return ScalarPlaceCode(order);
  // Every other order, stray ones included, as plane 14; the offset is taken in 16 bits, so an
  // order below the plane gives a negative offset and wrapped row and column bytes.
  const auto [row, column] = RowColumn(kFirstByte, static_cast<std::int16_t>(order - kFirstPlane14));
  return Bytes(kSS3, row, column, kPlane14);
}

}  // namespace wenmap
