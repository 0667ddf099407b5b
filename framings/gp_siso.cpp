// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#include "framings/gp_siso.h"

namespace wenmap {

// Consumes the shift bytes in front of the next character; in SO every byte but a control byte
// opens a pair.
// The zero CodeWord means that the text ended without a character.
CodeWord GetSISO(InputCursor& in, InputShift& shift) {
  while (!in.AtEnd()) {
    CodeWord result = Bytes(*in.next++);
    if (result.Byte[0] == kSO || result.Byte[0] == kSI) {
      const bool shiftOut = result.Byte[0] == kSO;
      shift.SOf = shiftOut ? FlagOn : FlagOff;
      shift.SIf = shiftOut ? FlagOff : FlagOn;
      continue;
    }
    if (shift.SOf != FlagOff && !IsControlByte(result.Byte[0]) && in.LaterByteFollows()) result.Byte[1] = *in.next++;
    return result;
  }
  return CodeWord{};
}

// Writes SO or SI whenever the kind of code changes: a code with any byte after the first is a
// two-byte code.
void PutSISO(CodeWord word, std::uint8_t*& out, OutputShift& shift) {
  if (!word.single()) {
    shift.SIf1 = FlagOff;
    if (shift.SOf1 == FlagOff) *out++ = kSO;
    shift.SOf1 = FlagOn;
    PutUpToZero(word, 2, out);
    return;
  }
  shift.SOf1 = FlagOff;
  if (shift.SIf1 == FlagOff) *out++ = kSI;
  shift.SIf1 = FlagOn;
  *out++ = word.Byte[0];
}

}  // namespace wenmap
