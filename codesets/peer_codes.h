// Codes beyond the areas of symbols and characters that a set's peer converter reads, which travel
// as scalar orders: the user-defined areas, which stand for Unicode private-use characters, and
// single codes of characters that no family numbers or that the set holds twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "codesets/row_layout.h"
#include "core/codeword.h"

namespace wenmap {

// `count` codes from cell `firstCell` of row `firstRow` on, cell after cell and row after row,
// stand for the code points from `firstScalar` on.
struct PrivateUseRun {
  std::uint8_t firstRow;
  int firstCell;
  int count;
  std::uint32_t firstScalar;
};

// The scalar order of a code of the runs, or kInvalid. The code's second byte is one of `row`'s.
template <std::size_t N, std::size_t R>
constexpr Order PrivateUseOrder(const RowLayout<N>& row, const PrivateUseRun (&runs)[R], CodeWord code) {
  for (const PrivateUseRun& run : runs) {
    const int p = row.Position(run.firstRow, code) - run.firstCell;
    if (p >= 0 && p < run.count) return ScalarOrder(run.firstScalar + static_cast<std::uint32_t>(p));
  }
  return kInvalid;
}

// The code of a scalar order that the runs hold, or the zero CodeWord.
template <std::size_t N, std::size_t R>
constexpr CodeWord PrivateUseCode(const RowLayout<N>& row, const PrivateUseRun (&runs)[R], Order order) {
  const std::uint32_t scalar = ScalarOfScalarOrder(order);
  for (const PrivateUseRun& run : runs) {
    if (scalar >= run.firstScalar && scalar - run.firstScalar < static_cast<std::uint32_t>(run.count)) {
      return row.Encode(run.firstRow, run.firstCell + static_cast<int>(scalar - run.firstScalar));
    }
  }
  return CodeWord{};
}

// A code, first byte first (0xA8CA), and the code point its peer reads it as.
struct PeerCode {
  std::uint16_t code;
  std::uint32_t scalar;
};

// The scalar order of a code of `codes` (in the order of the codes), or kInvalid.
template <std::size_t R>
constexpr Order PeerCodeOrder(const PeerCode (&codes)[R], CodeWord code) {
  const auto value = static_cast<std::uint16_t>(code.Byte[0] << 8 | code.Byte[1]);
  const PeerCode* found =
      std::lower_bound(codes, codes + R, value, [](const PeerCode& entry, std::uint16_t v) { return entry.code < v; });
  return found != codes + R && found->code == value ? ScalarOrder(found->scalar) : kInvalid;
}

// The code of a scalar order that `codes` hold, or the zero CodeWord.
template <std::size_t R>
constexpr CodeWord PeerCodeOf(const PeerCode (&codes)[R], Order order) {
  for (const PeerCode& entry : codes) {
    if (ScalarOrder(entry.scalar) == order) {
      return Bytes(static_cast<std::uint8_t>(entry.code >> 8), static_cast<std::uint8_t>(entry.code));
    }
  }
  return CodeWord{};
}

// Whether `scalar` is a private-use code point of the Basic Multilingual Plane.
constexpr bool IsPrivateUse(std::uint32_t scalar) { return scalar >= 0xE000 && scalar <= 0xF8FF; }

}  // namespace wenmap
