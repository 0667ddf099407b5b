// What every layer shares: the character code as framed in a text, and the order numbering.
#pragma once

#include <array>
#include <cstdint>

namespace wenmap {

// Sequence number of a character, the pivot of every conversion. The legacy code sets use the
// range -10000 ... 28489 (symbols, single bytes, characters, telegraph numbers); UTF-8 uses the
// scalar values, up to 0x10FFFF. A character that no legacy family numbers travels as a scalar
// order: kFirstScalarOrder plus its scalar value, above every other order.
using Order = std::int32_t;

inline constexpr Order kInvalid = -1;            // the code is not valid in its code set
inline constexpr Order kFirstSymbol = -10000;    // symbol 0; also "no counterpart"
inline constexpr Order kSingleByteBase = -1000;  // order of the single byte 0x00

inline constexpr Order kFirstScalarOrder = 0x200000;

constexpr Order ScalarOrder(std::uint32_t scalar) { return kFirstScalarOrder + static_cast<Order>(scalar); }
constexpr bool IsScalarOrder(Order order) { return order >= kFirstScalarOrder; }
constexpr std::uint32_t ScalarOfScalarOrder(Order order) { return static_cast<std::uint32_t>(order - kFirstScalarOrder); }

constexpr Order SingleByteOrder(std::uint8_t byte) { return kSingleByteBase + byte; }
constexpr bool IsSingleByteOrder(Order order) { return order >= SingleByteOrder(0x00) && order <= SingleByteOrder(0xFF); }

// One character code: up to four bytes in stream order, Byte[0] first.
struct CodeWord {
  std::array<std::uint8_t, 4> Byte{};

  // The four bytes as one integer, first byte lowest.
  constexpr std::uint32_t code() const {
    return std::uint32_t{Byte[0]} | std::uint32_t{Byte[1]} << 8 | std::uint32_t{Byte[2]} << 16 |
           std::uint32_t{Byte[3]} << 24;
  }
  // A single byte: nothing after Byte[0].
  constexpr bool single() const { return code() >> 8 == 0; }
  // All four bytes zero: the code an order-to-code routine gives for an order it cannot encode,
  // and what a reader gives when the text ends before any character.
  constexpr bool zero() const { return code() == 0; }

  friend constexpr bool operator==(const CodeWord&, const CodeWord&) = default;
};

constexpr CodeWord Bytes(std::uint8_t b0, std::uint8_t b1 = 0, std::uint8_t b2 = 0, std::uint8_t b3 = 0) {
  return CodeWord{{b0, b1, b2, b3}};
}

}  // namespace wenmap
