// EUC framing.
#include "framings/euc.h"

namespace wenmap::euc {

// Every later byte is one from 0x80 up. A code cut short after the single shift keeps the bytes
// it took, the missing ones zero, which the code set reads as invalid; a single shift or a lead
// byte alone, and 0xFF, are marked as cut short. The bytes 0x80-0xA0 but the single shift are
// single bytes.
CodeWord Read(InputCursor& in) {
  constexpr LaterBytes kHighOnly{};
  CodeWord word;
  word.Byte[0] = *in.next++;
  if (word.Byte[0] != kSingleShift2 && word.Byte[0] < kLeadBytes.first) return word;
  if (word.Byte[0] > kLeadBytes.last || !in.LaterByteFollows(kHighOnly)) return CutShort(word.Byte[0]);
  const int length = word.Byte[0] == kSingleShift2 ? 4 : 2;
  for (int i = 1; i < length && in.LaterByteFollows(kHighOnly); ++i) word.Byte[i] = *in.next++;
  return word;
}

void Write(CodeWord word, std::uint8_t*& out) {
  if (word.Byte[0] == kSingleShift2) {
    WriteUpToZero(word, 4, out);
    return;
  }
  *out++ = word.Byte[0];
  if (word.Byte[0] >= kLeadBytes.first && word.Byte[1] != 0) *out++ = word.Byte[1];
}

}  // namespace wenmap::euc
