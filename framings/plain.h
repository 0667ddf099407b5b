// The text a reader takes its codes from, and the plain one/two-byte reader and writer.
#pragma once

#include <cstdint>

#include "core/codeword.h"

namespace wenmap {

// A control byte (0x00-0x1F) is never a later byte of a code: the code ends before it, as it ends
// at the end of the text, and the control byte is read next as itself. No valid code of any set
// has one there, so only invalid input is framed differently.
constexpr bool IsControlByte(std::uint8_t byte) { return byte < 0x20; }

// The text a reader takes its codes from: the next unread byte and the end of the text.
struct InputCursor {
  const std::uint8_t* next;
  const std::uint8_t* end;

  bool AtEnd() const { return next >= end; }
  // Whether the next byte may be taken as a later byte of the code being read.
  bool LaterByteFollows() const { return next < end && !IsControlByte(*next); }
  // The next byte; past the end of the text a zero, as if the text were zero-terminated.
  std::uint8_t TakeOrZero() { return next < end ? *next++ : 0; }
};

namespace plain {

// One byte, or two when the first has its high bit set and a later byte follows.
CodeWord Read(InputCursor& in);
// A zero byte is never stored after the first: a lone lead byte is written alone.
void Write(CodeWord word, std::uint8_t*& out);

}  // namespace plain

// Stores Byte[0], then the following bytes up to the first zero, at most `count` bytes in all.
void WriteUpToZero(CodeWord word, int count, std::uint8_t*& out);

}  // namespace wenmap
