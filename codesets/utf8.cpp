// UTF-8 (code set U): ASCII as single bytes, every other character as its Unicode scalar value.
#include "codesets/utf8.h"

#include <array>

#include "framings/utf8.h"

namespace wenmap {

namespace {

constexpr std::uint8_t kContinuationBits = 0x3F;

// Marker bits of the lead byte of a sequence, by its length.
constexpr std::array<std::uint8_t, 5> kLeadMarker = {0, 0, 0xC0, 0xE0, 0xF0};

// The scalar is not masked, so it must fit the length: 0x20AC in three bytes leaves 2 after the
// shift by 12, giving 0xE2.
constexpr std::uint8_t Lead(Order scalar, int length) {
  return static_cast<std::uint8_t>(kLeadMarker[length] | scalar >> (6 * (length - 1)));
}

constexpr std::uint8_t Continuation(Order scalar, int shift) {
  return static_cast<std::uint8_t>(0x80 | ((scalar >> shift) & kContinuationBits));
}

// The two two-byte sequences of a pair, first << 11 | second.
constexpr CodeWord PairBytes(Order pair) {
  const Order first = pair >> 11, second = pair & 0x7FF;
  if (first < 0x80 || second < 0x80) return CodeWord{};
  return Bytes(Lead(first, 2), Continuation(first, 0), Lead(second, 2), Continuation(second, 0));
}

}  // namespace

Order utf8::ToOrder(CodeWord code) {
  const std::uint8_t lead = code.Byte[0];
  // A lone byte from 0x80 up is refused here, or 0x80 would come back as the single-byte order
  // -872.
  if (code.single()) return lead < 0x80 ? SingleByteOrder(lead) : kInvalid;
  const int length = utf8::CodeLength(code.Byte.data(), 4);
  if (!utf8::WellFormed(code.Byte.data(), length)) return kInvalid;
  // Bytes after the sequence must be zero, so leftovers in the word are not silently dropped.
  for (int i = length; i < 4; ++i) {
    if (code.Byte[i] != 0) return kInvalid;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
  Order scalar = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) scalar = scalar << 6 | (code.Byte[i] & kContinuationBits);
  return scalar;
}

CodeWord utf8::FromOrder(Order order) {
  if (order >= kFirstCharacterPair && order <= kLastCharacterPair) return PairBytes(order - kFirstCharacterPair);
  if (order >= kSingleByteBase && order < SingleByteOrder(0x80)) return Bytes(static_cast<std::uint8_t>(order - kSingleByteBase));
  if (order < 0x80 || order > kLastScalar || IsSurrogate(order)) return CodeWord{};
  if (order < 0x800) return Bytes(Lead(order, 2), Continuation(order, 0));
  if (order < 0x10000) return Bytes(Lead(order, 3), Continuation(order, 6), Continuation(order, 0));
  return Bytes(Lead(order, 4), Continuation(order, 12), Continuation(order, 6), Continuation(order, 0));
}

}  // namespace wenmap
