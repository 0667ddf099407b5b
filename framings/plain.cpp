// The plain one/two-byte reader and writer.
#include "framings/plain.h"

namespace wenmap {

void WriteUpToZero(CodeWord word, int count, std::uint8_t*& out) {
  *out++ = word.Byte[0];
  for (int i = 1; i < count && word.Byte[i] != 0; ++i) *out++ = word.Byte[i];
}

// A zero byte is never stored after the first: a lone lead byte is written alone.
void plain::Write(CodeWord word, std::uint8_t*& out) {
  *out++ = word.Byte[0];
  if (word.Byte[0] >= 0x80 && word.Byte[1] != 0) *out++ = word.Byte[1];
}

}  // namespace wenmap
