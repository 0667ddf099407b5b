// UTF-8 framing: one well-formed sequence, or one maximal ill-formed subpart, per code.
#include "framings/utf8.h"

#include "codec/gp_byte.h"

namespace wenmap {

CodeWord GetUTF8(const std::uint8_t** s) {
  const int length = Utf8CodeLength(*s, EndStr - *s);
  CodeWord word;
  for (int i = 0; i < length; ++i) word.Byte[i] = *(*s)++;
  return word;
}

void PutUTF8(CodeWord word, std::uint8_t** stream) {
  PutUpToZero(word, Utf8SequenceLength(word.Byte[0]), stream);
}

}  // namespace wenmap
