// UTF-8 framing: one well-formed sequence, or one maximal ill-formed subpart, per code.
#pragma once

#include <cstddef>

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap::utf8 {

// Bytes of the sequence that a lead byte opens: 1 for ASCII and for bytes that open none
// (continuation bytes 0x80 ... 0xBF, 0xC0, 0xC1, 0xF5 ... 0xFF).
constexpr int SequenceLength(std::uint8_t lead) {
  if (lead < 0xC2) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 1;
}

// How many of the `available` bytes from `bytes` on form one code: the whole sequence when it is
// well-formed, otherwise its maximal ill-formed subpart (at least the first byte). The second
// byte's range excludes overlong forms (after 0xE0, 0xF0), surrogates (after 0xED) and values
// above U+10FFFF (after 0xF4); a control byte is never a continuation byte.
constexpr int CodeLength(const std::uint8_t* bytes, std::ptrdiff_t available) {
  const std::uint8_t lead = bytes[0];
  const int length = SequenceLength(lead);
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  int n = 1;
  for (; n < length && n < available; ++n) {
    if (bytes[n] < low || bytes[n] > high) break;
    low = 0x80;
    high = 0xBF;
  }
  return n;
}

// A well-formed sequence of `length` bytes from `bytes` on: ASCII or a complete multi-byte one.
constexpr bool WellFormed(const std::uint8_t* bytes, int length) {
  return length == SequenceLength(bytes[0]) && (length > 1 || bytes[0] < 0x80);
}

// The byte-order mark U+FEFF.
inline constexpr CodeWord kByteOrderMark = {{0xEF, 0xBB, 0xBF, 0}};
// Reads one code at the cursor.
CodeWord Read(InputCursor& in);
// Writes the bytes of the sequence that Byte[0] opens, and of one after it that the code holds
// (never a zero after the first).
void Write(CodeWord word, std::uint8_t*& out);
}  // namespace wenmap::utf8
