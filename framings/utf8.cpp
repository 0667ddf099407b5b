// UTF-8 framing: one well-formed sequence, or one maximal ill-formed subpart, per code.
#include "framings/utf8.h"


namespace wenmap {

CodeWord utf8::Read(InputCursor& in) {
  const int length = utf8::CodeLength(in.next, in.end - in.next);
  CodeWord word;
  for (int i = 0; i < length; ++i) word.Byte[i] = *in.next++;
  return word;
}

// A code of two characters (utf8::FromOrder of a pair) holds a second sequence after the first.
void utf8::Write(CodeWord word, std::uint8_t*& out) {
  const int first = utf8::SequenceLength(word.Byte[0]);
  WriteUpToZero(word, first < 4 ? first + utf8::SequenceLength(word.Byte[first]) : first, out);
}

}  // namespace wenmap
