// The input span and the plain one/two-byte and EUC four-byte readers and writers.
#pragma once

#include <cstdint>

#include "engine/codeword.h"

namespace wenmap {

// The text a reader takes its codes from: the next unread byte and the end of the text.
struct InputCursor {
  const std::uint8_t* next;
  const std::uint8_t* end;

  bool AtEnd() const { return next >= end; }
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
