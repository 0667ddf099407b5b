// The input span and the plain one/two-byte and EUC four-byte readers and writers.
#pragma once

#include <cstdint>

#include "engine/codeword.h"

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

CodeWord Get2Byte(InputCursor& in);
CodeWord Get4Byte(InputCursor& in);
void Put2Byte(CodeWord word, std::uint8_t*& out);
void Put4Byte(CodeWord word, std::uint8_t*& out);

// Stores Byte[0], then the following bytes up to the first zero, at most `count` bytes in all.
void PutUpToZero(CodeWord word, int count, std::uint8_t*& out);

}  // namespace wenmap
