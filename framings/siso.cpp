// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#include "framings/siso.h"

namespace wenmap {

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
