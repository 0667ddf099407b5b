// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#pragma once

#include <cstddef>

#include "core/codeword.h"
#include "framings/plain.h"
#include "framings/shift_state.h"

namespace wenmap::siso {

// Consumes the shift bytes in front of the next character. In SO a control byte is a character of
// its own; a byte from 0x80 up or one of `kLater` opens a pair, whose second byte is such a byte
// too, and without one is a code cut short, as is any other byte, which opens no pair. The zero
// CodeWord means that the text ended, or reached its cut, without a character.
template <LaterBytes kLater>
CodeWord Read(InputCursor& in, InputShift& shift) {
  while (!in.AtCut()) {
    const std::uint8_t first = *in.next++;
    if (first == kSO || first == kSI) {
      shift.locking = first == kSO ? GSet::G1 : GSet::G0;
      continue;
    }
    if (shift.locking != GSet::G1 || IsControlByte(first)) return Bytes(first);
    if (!kLater.Allows(first) || !in.LaterByteFollows(kLater)) return CutShort(first);
    return Bytes(first, *in.next++);
  }
  return CodeWord{};
}

void Write(CodeWord word, std::uint8_t*& out, OutputShift& shift);

// The length of the code at p, of `available` bytes, that Read<later> reads in SO (`inSO`) or in
// SI without a shift in front of it: a pair in SO, one byte but SO and SI in SI; 0 for a shift
// byte, for a control byte in SO, and for the codes cut short.
inline int CodeLength(LaterBytes later, bool inSO, const std::uint8_t* p, std::ptrdiff_t available) {
  if (inSO) return available >= 2 && later.Allows(p[0]) && later.Allows(p[1]) ? 2 : 0;
  return available >= 1 && p[0] != kSO && p[0] != kSI ? 1 : 0;
}

}  // namespace wenmap::siso
