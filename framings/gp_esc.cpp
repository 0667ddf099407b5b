// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#include "framings/gp_esc.h"

#include "framings/gp_byte.h"

namespace wenmap {

namespace {

constexpr std::uint8_t kMultiByte = 0x24;  // "$": a two-byte plane follows
constexpr std::uint8_t kG0 = 0x28;         // "(" ... "+": intermediates for G0 ... G3
constexpr std::uint8_t kG3 = 0x2B;
constexpr std::uint8_t kLS2 = 0x6E;  // "n"
constexpr std::uint8_t kLS3 = 0x6F;  // "o"

// Final bytes of two-byte designations: "0" ... "?" name planes 1 ... 16 of this program's own
// numbering; the registered "G" ... "M" name CNS 11643 planes 1 ... 7, and "A" (GB 2312) and "E"
// (ISO-IR-165) sets of which it has no characters.
constexpr std::uint8_t kFirstOwnPlaneFinal = 0x30;
constexpr std::uint8_t kLastOwnPlaneFinal = 0x3F;
constexpr std::uint8_t kFirstCnsPlaneFinal = 0x47;
constexpr std::uint8_t kLastCnsPlaneFinal = 0x4D;
constexpr std::uint8_t kGb2312Final = 0x41;
constexpr std::uint8_t kIsoIr165Final = 0x45;

constexpr Flag FlagOf(bool on) { return on ? FlagOn : FlagOff; }
constexpr bool IsIntermediate(std::uint8_t byte) { return byte >= kG0 && byte <= kG3; }

// The Gset entry a two-byte designation's final byte makes; 0 when the final is not recognised.
constexpr std::uint8_t PlaneOfFinal(std::uint8_t finalByte) {
  if (finalByte >= kFirstOwnPlaneFinal && finalByte <= kLastOwnPlaneFinal) {
    return static_cast<std::uint8_t>(finalByte - kFirstOwnPlaneFinal + 1);
  }
  if (finalByte >= kFirstCnsPlaneFinal && finalByte <= kLastCnsPlaneFinal) {
    return static_cast<std::uint8_t>(finalByte - kFirstCnsPlaneFinal + 1);
  }
  if (finalByte == kGb2312Final || finalByte == kIsoIr165Final) return kForeignSet;
  return 0;
}

// A locking shift: exactly one of G0 ... G3 in force, and no single shift pending.
void LockShift(InputShift& st, int set) {
  st.SIf = FlagOf(set == 0);
  st.SOf = FlagOf(set == 1);
  st.LS2f = FlagOf(set == 2);
  st.LS3f = FlagOf(set == 3);
  st.SS2f = st.SS3f = FlagOff;
}

// The held byte to give back next, shifting the rest down.
std::uint8_t TakeHeldByte(InputShift& st) {
  const std::uint8_t byte = st.Ctrl.Byte[0];
  st.Ctrl.Byte = {st.Ctrl.Byte[1], st.Ctrl.Byte[2], st.Ctrl.Byte[3], 0};
  --st.Ctrl_cnt;
  return byte;
}

// Reads the rest of an escape sequence whose ESC is in Ctrl.Byte[0]; a sequence cut by the end
// of the text takes a zero as its next byte, and so becomes unrecognised.
void ReadEscape(InputCursor& in, InputShift& st) {
  const std::uint8_t second = st.Ctrl.Byte[1] = in.TakeOrZero();
  if (IsIntermediate(second)) {
    st.Gset[second - kG0] = 0;  // a one-byte set; its final byte is skipped unread
    in.TakeOrZero();
  } else if (second == kMultiByte) {
    const std::uint8_t intermediate = st.Ctrl.Byte[2] = in.TakeOrZero();
    if (!IsIntermediate(intermediate)) {
      st.Ctrl_cnt = 3;
      return;
    }
    st.Ctrl.Byte[3] = in.TakeOrZero();
    const std::uint8_t plane = PlaneOfFinal(st.Ctrl.Byte[3]);
    if (plane != 0) {
      st.Gset[intermediate - kG0] = plane;
    } else {
      st.Ctrl_cnt = 4;
    }
  } else if (second == kLS2 || second == kLS3) {
    LockShift(st, second == kLS2 ? 2 : 3);
  } else if (second == kSS2 || second == kSS3) {
    st.SS2f = FlagOf(second == kSS2);
    st.SS3f = FlagOf(second == kSS3);
  } else {
    st.Ctrl_cnt = 2;
  }
}

// A character has two bytes when the set in force, or the set a pending single shift points to,
// is a two-byte set.
bool TwoByteCharacter(const InputShift& st) {
  return ((st.SIf & st.Gset[0]) | (st.SOf & st.Gset[1]) | ((st.LS2f | st.SS2f) & st.Gset[2]) |
          ((st.LS3f | st.SS3f) & st.Gset[3])) != 0;
}

}  // namespace

// Obeys and consumes the shifts and designations in front of the next character. The held bytes
// of an unrecognised sequence come back first, even after the end of the text, so that none is
// lost; the zero a cut sequence took from the end of the text is dropped. The zero CodeWord
// means that the text ended without a character.
CodeWord GetESC(InputCursor& in, InputShift& st) {
  CodeWord result;
  for (;;) {
    if (st.Ctrl_cnt != 0) {
      result.Byte[0] = TakeHeldByte(st);
      if (result.Byte[0] == 0) continue;
      return result;
    }
    if (in.AtEnd()) return CodeWord{};
    st.Ctrl = Bytes(*in.next++);
    const std::uint8_t byte = st.Ctrl.Byte[0];
    if (byte == kSO || byte == kSI) {
      LockShift(st, byte == kSO ? 1 : 0);
    } else if (byte == kESC) {
      ReadEscape(in, st);
    } else {
      st.Ctrl = CodeWord{};
      result.Byte[0] = byte;
      // A control byte is a character of its own even in a two-byte set.
      if (!IsControlByte(byte) && TwoByteCharacter(st) && in.LaterByteFollows()) result.Byte[1] = *in.next++;
      return result;
    }
  }
}

// The shift bytes to write already stand in the CodeWord, in front of the character.
void PutESC(CodeWord word, std::uint8_t*& out) { PutUpToZero(word, 4, out); }

}  // namespace wenmap
