// The text a reader takes its codes from, and the plain one/two-byte reader and writer.
#pragma once

#include <cstdint>

#include "core/codeword.h"

namespace wenmap {

// A control byte (0x00-0x1F) is never a later byte of a code: the code ends before it, as it ends
// at the end of the text, and the control byte is read next as itself. No valid code of any set
// has one there, so only invalid input is framed differently.
constexpr bool IsControlByte(std::uint8_t byte) { return byte < 0x20; }

// The bytes below 0x80 that a code set's layout allows as a later byte of a code, one bit each;
// every byte from 0x80 up is one.
struct LaterBytes {
  std::uint64_t low = 0;   // 0x00-0x3F
  std::uint64_t high = 0;  // 0x40-0x7F

  constexpr bool Allows(std::uint8_t byte) const {
    return byte >= 0x80 || ((byte < 0x40 ? low : high) >> (byte & 0x3F) & 1) != 0;
  }
  constexpr LaterBytes operator|(LaterBytes other) const { return {low | other.low, high | other.high}; }
  friend constexpr bool operator==(const LaterBytes&, const LaterBytes&) = default;
};

// The bytes first ... last, which lie below 0x80 and above the control bytes.
constexpr LaterBytes LaterByteRange(std::uint8_t first, std::uint8_t last) {
  LaterBytes bytes;
  for (int byte = first; byte <= last; ++byte) {
    (byte < 0x40 ? bytes.low : bytes.high) |= std::uint64_t{1} << (byte & 0x3F);
  }
  return bytes;
}

// A code cut short (by the end of the text, or a byte below 0x80 that makes no code with it), or a
// byte from 0x80 up that starts no code: its first byte, marked in its last so that no code set
// reads it as valid, while its bytes up to the first zero are still the one it took.
inline constexpr std::uint8_t kCutShortMark = 0xFF;
constexpr CodeWord CutShort(std::uint8_t first) { return Bytes(first, 0, 0, kCutShortMark); }

// The text a reader takes its codes from: the next unread byte and the end of the text, and for a
// text that goes on after `end`, where a reader with shift state stops taking shifts, so that what
// it takes from before the cut (a shift, an escape sequence, a code) lies whole before `end`.
struct InputCursor {
  const std::uint8_t* next;
  const std::uint8_t* end;
  const std::uint8_t* cut = nullptr;  // null: the end

  bool AtEnd() const { return next >= end; }
  // Whether no further shift or code is to be taken.
  bool AtCut() const { return next >= end || (cut != nullptr && next >= cut); }
  // Whether the next byte may be taken as a later byte of the code being read, by `later`.
  bool LaterByteFollows(LaterBytes later) const { return next < end && later.Allows(*next); }
  // The next byte; past the end of the text a zero, as if the text were zero-terminated.
  std::uint8_t TakeOrZero() { return next < end ? *next++ : 0; }
};

// The bytes first ... last, from 0x80 up, that start a two-byte code of a plain set.
struct LeadBytes {
  std::uint8_t first;
  std::uint8_t last;

  constexpr bool Has(std::uint8_t byte) const { return byte >= first && byte <= last; }
};

namespace plain {

// One byte, or two: a lead byte with a byte from 0x80 up, or with a byte below 0x80 where the two
// make a code that kToOrder reads as valid. Any other byte from 0x80 up is an invalid code of its
// own, and a lead byte before a byte below 0x80 that makes no code with it, or at the end of the
// text, is a code cut short; that byte is read next as itself, so that no ASCII byte, control byte
// or line end is lost in an invalid code.
template <LeadBytes kLeads, Order (*kToOrder)(CodeWord)>
CodeWord Read(InputCursor& in) {
  const std::uint8_t first = *in.next++;
  if (first < 0x80) return Bytes(first);
  if (!kLeads.Has(first) || in.AtEnd()) return CutShort(first);
  const std::uint8_t second = *in.next;
  if (second < 0x80 && (IsControlByte(second) || kToOrder(Bytes(first, second)) == kInvalid)) return CutShort(first);
  ++in.next;
  return Bytes(first, second);
}
// A zero byte is never stored after the first: a lone lead byte is written alone.
void Write(CodeWord word, std::uint8_t*& out);

}  // namespace plain

// Stores Byte[0], then the following bytes up to the first zero, at most `count` bytes in all.
void WriteUpToZero(CodeWord word, int count, std::uint8_t*& out);

}  // namespace wenmap
