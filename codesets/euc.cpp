// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#include "codesets/euc.h"

#include "codesets/nsc.h"

namespace wenmap {

namespace {

// The less frequently used characters, 0x8E 0xA2 0xA1 0xA1 ... 0x8E 0xA2 0xF2 0xC4.
CodeWord FourByteCode(Order euc) {
  const CodeWord rowCell = kCnsHighRow.Encode(kCnsHighCell, euc - kFirstLessFrequent);
  return Bytes(euc::kSingleShift2, euc::kPlane2, rowCell.Byte[0], rowCell.Byte[1]);
}

// Planes 3 to 16 are read as plane 2: the plane byte is only checked for its range.
Order FourByteOrder(CodeWord euc) {
  const std::uint8_t plane = euc.Byte[1];
  if (plane < euc::kPlane2 || plane > euc::kLastPlane) return kInvalid;
  if (!IsCnsHighCell(euc.Byte[2]) || !IsCnsHighCell(euc.Byte[3])) return kInvalid;
  const int v = kCnsHighRow.Position(kCnsHighCell, Bytes(euc.Byte[2], euc.Byte[3])) + kFirstLessFrequent;
  return v <= kNscLastLessFrequent ? static_cast<Order>(v) : kInvalid;
}

}  // namespace

// Single bytes and plane 1 have the bytes of the NSC internal code.
CodeWord euc::FromOrder(Order euc) { return IsNscLessFrequentOrder(euc) ? FourByteCode(euc) : nsc::FromOrder(euc); }

Order euc::ToOrder(CodeWord euc) {
  if (euc.single()) return SingleByteOrder(euc.Byte[0]);
  if (euc.Byte[0] == euc::kSingleShift2) return FourByteOrder(euc);
  // Two bytes are plane 1 only, both in the high form.
  return IsCnsHighCell(euc.Byte[1]) ? nsc::ToOrder(euc) : kInvalid;
}

namespace euc {

CodeWord Read(InputCursor& in) {
  CodeWord word;
  word.Byte[0] = *in.next++;
  if (word.Byte[0] == kSingleShift2) {
    // Cut short by the end of the text or a control byte, the missing bytes stay zero.
    for (int i = 1; i < 4 && in.LaterByteFollows(); ++i) word.Byte[i] = *in.next++;
    return word;
  }
  if (word.Byte[0] >= kFirstLead && in.LaterByteFollows()) word.Byte[1] = *in.next++;
  return word;
}

void Write(CodeWord word, std::uint8_t*& out) {
  if (word.Byte[0] == kSingleShift2) {
    WriteUpToZero(word, 4, out);
    return;
  }
  *out++ = word.Byte[0];
  if (word.Byte[0] >= kFirstLead && word.Byte[1] != 0) *out++ = word.Byte[1];
}

}  // namespace euc

}  // namespace wenmap
