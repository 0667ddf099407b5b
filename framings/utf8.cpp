// UTF-8 framing: one well-formed sequence, or one maximal ill-formed subpart, per code.
#include "framings/utf8.h"


namespace wenmap {

CodeWord GetUTF8(InputCursor& in) {
  const int length = Utf8CodeLength(in.next, in.end - in.next);
  CodeWord word;
  for (int i = 0; i < length; ++i) word.Byte[i] = *in.next++;
  return word;
}

void PutUTF8(CodeWord word, std::uint8_t*& out) { PutUpToZero(word, Utf8SequenceLength(word.Byte[0]), out); }

}  // namespace wenmap
