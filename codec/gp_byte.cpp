// Line cursor and the plain one/two-byte and EUC four-byte readers and writers.
#include "codec/gp_byte.h"

#include "codec/euc.h"

namespace wenmap {

const std::uint8_t* InStr = nullptr;
const std::uint8_t* EndStr = nullptr;

// One byte, or two when the first has its high bit set and a later byte follows.
CodeWord Get2Byte(const std::uint8_t** s) {
  CodeWord word;
  word.Byte[0] = *(*s)++;
  if (word.Byte[0] >= 0x80 && LaterByteFollows(*s)) word.Byte[1] = *(*s)++;
  return word;
}

// EUC: four bytes from 0x8E, two from 0xA1 up, otherwise one.
CodeWord Get4Byte(const std::uint8_t** s) {
  CodeWord word;
  word.Byte[0] = *(*s)++;
  if (word.Byte[0] == kEucSingleShift2) {
    // Cut short by the end of the text or a control byte, the missing bytes stay zero.
    for (int i = 1; i < 4 && LaterByteFollows(*s); ++i) word.Byte[i] = *(*s)++;
    return word;
  }
  if (word.Byte[0] >= 0xA1 && LaterByteFollows(*s)) word.Byte[1] = *(*s)++;
  return word;
}

void PutUpToZero(CodeWord word, int count, std::uint8_t** stream) {
  *(*stream)++ = word.Byte[0];
  for (int i = 1; i < count && word.Byte[i] != 0; ++i) *(*stream)++ = word.Byte[i];
}

// A zero byte is never stored after the first: a lone lead byte is written alone.
void Put2Byte(CodeWord word, std::uint8_t** stream) {
  *(*stream)++ = word.Byte[0];
  if (word.Byte[0] >= 0x80 && word.Byte[1] != 0) *(*stream)++ = word.Byte[1];
}

void Put4Byte(CodeWord word, std::uint8_t** stream) {
  if (word.Byte[0] == kEucSingleShift2) {
    PutUpToZero(word, 4, stream);
    return;
  }
  *(*stream)++ = word.Byte[0];
  if (word.Byte[0] >= 0xA1 && word.Byte[1] != 0) *(*stream)++ = word.Byte[1];
}

}  // namespace wenmap
