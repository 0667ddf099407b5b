// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#include "framings/siso.h"

namespace wenmap {

// Consumes the shift bytes in front of the next character; in SO every byte but a control byte
// opens a pair.
// The zero CodeWord means that the text ended without a character.
CodeWord siso::Read(InputCursor& in, InputShift& shift) {
  while (!in.AtEnd()) {
    CodeWord result = Bytes(*in.next++);
    if (result.Byte[0] == kSO || result.Byte[0] == kSI) {
      shift.locking = result.Byte[0] == kSO ? GSet::G1 : GSet::G0;
      continue;
    }
    if (shift.locking == GSet::G1 && !IsControlByte(result.Byte[0]) && in.LaterByteFollows()) result.Byte[1] = *in.next++;
    return result;
  }
  return CodeWord{};
}

// Writes SO or SI whenever the kind of code changes: a code with any byte after the first is a
// two-byte code.
void siso::Write(CodeWord word, std::uint8_t*& out, OutputShift& shift) {
  if (!word.single()) {
    if (shift == OutputShift::SI) *out++ = kSO;
    shift = OutputShift::SO;
    WriteUpToZero(word, 2, out);
    return;
  }
  if (shift == OutputShift::SO) *out++ = kSI;
  shift = OutputShift::SI;
  *out++ = word.Byte[0];
}

}  // namespace wenmap
