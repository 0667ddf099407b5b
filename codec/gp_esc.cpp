// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#include "codec/gp_esc.h"

#include "codec/gp_byte.h"

namespace wenmap {

Flag SIf = FlagOn, SOf = FlagOff, LS2f = FlagOff, LS3f = FlagOff, SS2f = FlagOff, SS3f = FlagOff;
Flag SIf1 = FlagOn, SOf1 = FlagOff;
std::array<std::uint8_t, 4> Gset = {0, 1, 2, 14};
CodeWord Ctrl;
std::uint16_t Ctrl_cnt = 0;

void ResetShiftState() {
  SIf = FlagOn;
  SOf = LS2f = LS3f = SS2f = SS3f = FlagOff;
  SIf1 = FlagOn;
  SOf1 = FlagOff;
  Gset = {0, 1, 2, 14};
  Ctrl = CodeWord{};
  Ctrl_cnt = 0;
}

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
void LockShift(int set) {
  SIf = FlagOf(set == 0);
  SOf = FlagOf(set == 1);
  LS2f = FlagOf(set == 2);
  LS3f = FlagOf(set == 3);
  SS2f = SS3f = FlagOff;
}

// The held byte to give back next, shifting the rest down.
std::uint8_t TakeHeldByte() {
  const std::uint8_t byte = Ctrl.Byte[0];
  Ctrl.Byte = {Ctrl.Byte[1], Ctrl.Byte[2], Ctrl.Byte[3], 0};
  --Ctrl_cnt;
  return byte;
}

// Reads the rest of an escape sequence whose ESC is in Ctrl.Byte[0]; a sequence cut by the end
// of the text takes the terminating zero as its next byte, and so becomes unrecognised.
void ReadEscape(const std::uint8_t** s) {
  const std::uint8_t second = Ctrl.Byte[1] = *(*s)++;
  if (IsIntermediate(second)) {
    Gset[second - kG0] = 0;  // a one-byte set; its final byte is skipped unread
    ++*s;
  } else if (second == kMultiByte) {
    const std::uint8_t intermediate = Ctrl.Byte[2] = *(*s)++;
    if (!IsIntermediate(intermediate)) {
      Ctrl_cnt = 3;
      return;
    }
    Ctrl.Byte[3] = *(*s)++;
    const std::uint8_t plane = PlaneOfFinal(Ctrl.Byte[3]);
    if (plane != 0) {
      Gset[intermediate - kG0] = plane;
    } else {
      Ctrl_cnt = 4;
    }
  } else if (second == kLS2 || second == kLS3) {
    LockShift(second == kLS2 ? 2 : 3);
  } else if (second == kSS2 || second == kSS3) {
    SS2f = FlagOf(second == kSS2);
    SS3f = FlagOf(second == kSS3);
  } else {
    Ctrl_cnt = 2;
  }
}

// A character has two bytes when the set in force, or the set a pending single shift points to,
// is a two-byte set.
bool TwoByteCharacter() {
  return ((SIf & Gset[0]) | (SOf & Gset[1]) | ((LS2f | SS2f) & Gset[2]) | ((LS3f | SS3f) & Gset[3])) != 0;
}

}  // namespace

// Obeys and consumes the shifts and designations in front of the next character. The held bytes
// of an unrecognised sequence come back first, even after the end of the text, so that none is
// lost; the zero a cut sequence took from the end of the text is dropped. The zero CodeWord
// means that the text ended without a character.
CodeWord GetESC(const std::uint8_t** s) {
  CodeWord result;
  for (;;) {
    if (Ctrl_cnt != 0) {
      result.Byte[0] = TakeHeldByte();
      if (result.Byte[0] == 0) continue;
      return result;
    }
    if (*s >= EndStr) return CodeWord{};
    Ctrl = Bytes(*(*s)++);
    const std::uint8_t byte = Ctrl.Byte[0];
    if (byte == kSO || byte == kSI) {
      LockShift(byte == kSO ? 1 : 0);
    } else if (byte == kESC) {
      ReadEscape(s);
    } else {
      Ctrl = CodeWord{};
      result.Byte[0] = byte;
      // A control byte is a character of its own even in a two-byte set.
      if (!IsControlByte(byte) && TwoByteCharacter() && LaterByteFollows(*s)) result.Byte[1] = *(*s)++;
      return result;
    }
  }
}

// The shift bytes to write already stand in the CodeWord, in front of the character.
void PutESC(CodeWord word, std::uint8_t** stream) { PutUpToZero(word, 4, stream); }

}  // namespace wenmap
