// The input span and the plain one/two-byte and EUC four-byte readers and writers.
#include "framings/gp_byte.h"

#include "codesets/euc.h"

namespace wenmap {

// One byte, or two when the first has its high bit set and a later byte follows.
CodeWord Get2Byte(InputCursor& in) {
  CodeWord word;
  word.Byte[0] = *in.next++;
  if (word.Byte[0] >= 0x80 && in.LaterByteFollows()) word.Byte[1] = *in.next++;
  return word;
}

// EUC: four bytes from 0x8E, two from 0xA1 up, otherwise one.
CodeWord Get4Byte(InputCursor& in) {
  CodeWord word;
  word.Byte[0] = *in.next++;
  if (word.Byte[0] == kEucSingleShift2) {
    // Cut short by the end of the text or a control byte, the missing bytes stay zero.
    for (int i = 1; i < 4 && in.LaterByteFollows(); ++i) word.Byte[i] = *in.next++;
    return word;
  }
  if (word.Byte[0] >= 0xA1 && in.LaterByteFollows()) word.Byte[1] = *in.next++;
  return word;
}

void PutUpToZero(CodeWord word, int count, std::uint8_t*& out) {
  *out++ = word.Byte[0];
  for (int i = 1; i < count && word.Byte[i] != 0; ++i) *out++ = word.Byte[i];
}

// A zero byte is never stored after the first: a lone lead byte is written alone.
void Put2Byte(CodeWord word, std::uint8_t*& out) {
  *out++ = word.Byte[0];
  if (word.Byte[0] >= 0x80 && word.Byte[1] != 0) *out++ = word.Byte[1];
}

void Put4Byte(CodeWord word, std::uint8_t*& out) {
  if (word.Byte[0] == kEucSingleShift2) {
    PutUpToZero(word, 4, out);
    return;
  }
  *out++ = word.Byte[0];
  if (word.Byte[0] >= 0xA1 && word.Byte[1] != 0) *out++ = word.Byte[1];
}

}  // namespace wenmap
