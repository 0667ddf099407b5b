// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#include "codec/gp_esc.h"

namespace wenmap {

Flag SIf = FlagOn, SOf = FlagOff, LS2f = FlagOff, LS3f = FlagOff, SS2f = FlagOff, SS3f = FlagOff;
Flag SIf1 = FlagOn, SOf1 = FlagOff;
std::array<std::uint8_t, 4> Gset = {0, 1, 2, 14};
CodeWord Ctrl;
std::uint16_t Ctrl_cnt = 0;

void ResetShiftState() {
  SIf = FlagOn;
  SOf = LS2f = LS3f = SS2f = SS3f = FlagOff;
  SIf1 = FlagOn;
  SOf1 = FlagOff;
  Gset = {0, 1, 2, 14};
  Ctrl = CodeWord{};
  Ctrl_cnt = 0;
}

// Placeholder until this framing is implemented.
CodeWord GetESC(const std::uint8_t** s) { return Bytes(*(*s)++); }
void PutESC(CodeWord word, std::uint8_t** stream) { *(*stream)++ = word.Byte[0]; }

}  // namespace wenmap
