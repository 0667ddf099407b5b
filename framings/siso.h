// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#pragma once

#include <cstddef>

#include "core/codeword.h"
#include "framings/plain.h"
#include "framings/shift_state.h"

namespace wenmap::siso {

CodeWord Read(InputCursor& in, InputShift& shift);
void Write(CodeWord word, std::uint8_t*& out, OutputShift& shift);

// The length of the code at p, of `available` bytes, that siso::Read reads in SO (`inSO`) or
// in SI without a shift in front of it: a pair in SO of two bytes from 0x20 up, one byte but SO
// and SI in SI; 0 for a shift byte, and for the codes that end at a control byte or at the end
// of the text.
inline int CodeLength(bool inSO, const std::uint8_t* p, std::ptrdiff_t available) {
  if (inSO) return available >= 2 && !IsControlByte(p[0]) && !IsControlByte(p[1]) ? 2 : 0;
  return available >= 1 && p[0] != kSO && p[0] != kSI ? 1 : 0;
}

}  // namespace wenmap::siso
