// Line cursor and the plain one/two-byte and EUC four-byte readers and writers.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

// The line cursor: next unread byte of the current text, and its terminating zero.
extern const std::uint8_t* InStr;
extern const std::uint8_t* EndStr;

CodeWord Get2Byte(const std::uint8_t** s);
CodeWord Get4Byte(const std::uint8_t** s);
void Put2Byte(CodeWord word, std::uint8_t** stream);
void Put4Byte(CodeWord word, std::uint8_t** stream);

// Stores Byte[0], then the following bytes up to the first zero, at most `count` bytes in all.
void PutUpToZero(CodeWord word, int count, std::uint8_t** stream);

}  // namespace wenmap
