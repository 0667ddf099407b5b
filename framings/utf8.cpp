// UTF-8 framing: one well-formed sequence, or one maximal ill-formed subpart, per code.
#include "framings/utf8.h"


namespace wenmap {

CodeWord utf8::Read(InputCursor& in) {
  const int length = utf8::CodeLength(in.next, in.end - in.next);
  CodeWord word;
  for (int i = 0; i < length; ++i) word.Byte[i] = *in.next++;
  return word;
}

void utf8::Write(CodeWord word, std::uint8_t*& out) { WriteUpToZero(word, utf8::SequenceLength(word.Byte[0]), out); }

}  // namespace wenmap
