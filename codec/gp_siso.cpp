// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#include "codec/gp_siso.h"

#include "codec/gp_byte.h"
#include "codec/gp_esc.h"

namespace wenmap {

// Consumes the shift bytes in front of the next character; in SO every byte but a control byte
// opens a pair.
// The zero CodeWord means that the text ended without a character.
CodeWord GetSISO(const std::uint8_t** s) {
  while (*s < EndStr) {
    CodeWord result = Bytes(*(*s)++);
    if (result.Byte[0] == kSO || result.Byte[0] == kSI) {
      const bool shiftOut = result.Byte[0] == kSO;
      SOf = shiftOut ? FlagOn : FlagOff;
      SIf = shiftOut ? FlagOff : FlagOn;
      continue;
    }
    if (SOf != FlagOff && !IsControlByte(result.Byte[0]) && LaterByteFollows(*s)) result.Byte[1] = *(*s)++;
    return result;
  }
  return CodeWord{};
}

// Writes SO or SI whenever the kind of code changes: a code with any byte after the first is a
// two-byte code.
void PutSISO(CodeWord word, std::uint8_t** stream) {
  if (!word.single()) {
    SIf1 = FlagOff;
    if (SOf1 == FlagOff) *(*stream)++ = kSO;
    SOf1 = FlagOn;
    PutUpToZero(word, 2, stream);
    return;
  }
  SOf1 = FlagOff;
  if (SIf1 == FlagOff) *(*stream)++ = kSI;
  SIf1 = FlagOn;
  *(*stream)++ = word.Byte[0];
}

}  // namespace wenmap
