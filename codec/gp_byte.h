// Line cursor and the plain one/two-byte and EUC four-byte readers and writers.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

// The line cursor: next unread byte of the current text, and its terminating zero.
extern const std::uint8_t* InStr;
extern const std::uint8_t* EndStr;

// A control byte (0x00-0x1F) is never a later byte of a code: the code ends before it, as it ends
// at the end of the text, and the control byte is read next as itself. No valid code of any set
// has one there, so only invalid input is framed differently.
constexpr bool IsControlByte(std::uint8_t byte) { return byte < 0x20; }

// Whether the byte at the cursor may be taken as a later byte of the code being read.
inline bool LaterByteFollows(const std::uint8_t* cursor) { return cursor < EndStr && !IsControlByte(*cursor); }

CodeWord Get2Byte(const std::uint8_t** s);
CodeWord Get4Byte(const std::uint8_t** s);
void Put2Byte(CodeWord word, std::uint8_t** stream);
void Put4Byte(CodeWord word, std::uint8_t** stream);

// Stores Byte[0], then the following bytes up to the first zero, at most `count` bytes in all.
void PutUpToZero(CodeWord word, int count, std::uint8_t** stream);

}  // namespace wenmap
