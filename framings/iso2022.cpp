// Escape-sequence reader and writer (ISO/IEC 2022, seven bits).
#include "framings/iso2022.h"

#include "framings/plain.h"

namespace wenmap {

namespace {

constexpr std::uint8_t kMultiByte = 0x24;  // "$": a two-byte plane follows
constexpr std::uint8_t kG0 = 0x28;         // "(" ... "+": intermediates for G0 ... G3
constexpr std::uint8_t kG3 = 0x2B;
constexpr std::uint8_t kLS2 = 0x6E;  // "n"
constexpr std::uint8_t kLS3 = 0x6F;  // "o"

// The bytes below 0x80 of a character of a two-byte set: those of a set of 94.
constexpr LaterBytes kSecondBytes = LaterByteRange(0x21, 0x7E);

// Final bytes of two-byte designations: "0" ... "?" name planes 1 ... 16 of this program's own
// numbering; the registered "G" ... "M" name CNS 11643 planes 1 ... 7, and "A" (GB 2312) and "E"
// (ISO-IR-165) sets of which it has no characters.
constexpr std::uint8_t kFirstOwnPlaneFinal = 0x30;
constexpr std::uint8_t kLastOwnPlaneFinal = 0x3F;
constexpr std::uint8_t kFirstCnsPlaneFinal = 0x47;
constexpr std::uint8_t kLastCnsPlaneFinal = 0x4D;
constexpr std::uint8_t kGb2312Final = 0x41;
constexpr std::uint8_t kIsoIr165Final = 0x45;

constexpr bool IsIntermediate(std::uint8_t byte) { return byte >= kG0 && byte <= kG3; }

// The plane a two-byte designation's final byte designates; 0 when the final is not recognised.
constexpr Plane PlaneOfFinal(std::uint8_t finalByte) {
  if (finalByte >= kFirstOwnPlaneFinal && finalByte <= kLastOwnPlaneFinal) {
    return static_cast<std::uint8_t>(finalByte - kFirstOwnPlaneFinal + 1);
  }
  if (finalByte >= kFirstCnsPlaneFinal && finalByte <= kLastCnsPlaneFinal) {
    return static_cast<std::uint8_t>(finalByte - kFirstCnsPlaneFinal + 1);
  }
  if (finalByte == kGb2312Final || finalByte == kIsoIr165Final) return kForeignSet;
  return 0;
}

// The final byte that designates `plane`: the registered one of CNS 11643 planes 1 ... 7, this
// program's own for the others.
constexpr std::uint8_t FinalOfPlane(Plane plane) {
  constexpr int kCnsPlanes = kLastCnsPlaneFinal - kFirstCnsPlaneFinal + 1;
  const int first = plane <= kCnsPlanes ? kFirstCnsPlaneFinal : kFirstOwnPlaneFinal;
  return static_cast<std::uint8_t>(first + plane - 1);
}

// Writes ESC $ + F, which designates `plane` into G3.
void DesignateIntoG3(Plane plane, std::uint8_t*& out) {
  for (const std::uint8_t byte : {kESC, kMultiByte, kG3, FinalOfPlane(plane)}) *out++ = byte;
}

// A locking shift: `set` in force, and no single shift pending.
void LockShift(InputShift& st, GSet set) {
  st.locking = set;
  st.single.reset();
}

// The held byte to give back next, shifting the rest down.
std::uint8_t TakeHeldByte(InputShift& st) {
  const std::uint8_t byte = st.held.Byte[0];
  st.held.Byte = {st.held.Byte[1], st.held.Byte[2], st.held.Byte[3], 0};
  --st.heldCount;
  return byte;
}

// Reads the rest of an escape sequence whose ESC is in held.Byte[0]; a sequence cut by the end
// of the text takes a zero as its next byte, and so becomes unrecognised.
void ReadEscape(InputCursor& in, InputShift& st) {
  const std::uint8_t second = st.held.Byte[1] = in.TakeOrZero();
  if (IsIntermediate(second)) {
    st.designated[second - kG0] = kOneByteSet;  // its final byte is skipped unread
    in.TakeOrZero();
  } else if (second == kMultiByte) {
    const std::uint8_t intermediate = st.held.Byte[2] = in.TakeOrZero();
    if (!IsIntermediate(intermediate)) {
      st.heldCount = 3;
      return;
    }
    st.held.Byte[3] = in.TakeOrZero();
    const Plane plane = PlaneOfFinal(st.held.Byte[3]);
    if (plane != 0) {
      st.designated[intermediate - kG0] = plane;
    } else {
      st.heldCount = 4;
    }
  } else if (second == kLS2 || second == kLS3) {
    LockShift(st, second == kLS2 ? GSet::G2 : GSet::G3);
  } else if (second == kSS2 || second == kSS3) {
    st.single = second == kSS2 ? GSet::G2 : GSet::G3;
  } else {
    st.heldCount = 2;
  }
}

// A character has two bytes when the set in force, or the set a pending single shift points to,
// is a two-byte set.
bool TwoByteCharacter(const InputShift& st) {
  return st.PlaneOf(st.locking) != kOneByteSet || (st.single && st.PlaneOf(*st.single) != kOneByteSet);
}

}  // namespace

// Obeys and consumes the shifts and designations in front of the next character. The held bytes
// of an unrecognised sequence come back first, even after the end of the text, so that none is
// lost; the zero a cut sequence took from the end of the text is dropped. The zero CodeWord
// means that the text ended, or reached its cut, without a character.
CodeWord iso2022::Read(InputCursor& in, InputShift& st) {
  CodeWord result;
  for (;;) {
    if (st.heldCount != 0) {
      result.Byte[0] = TakeHeldByte(st);
      if (result.Byte[0] == 0) continue;
      return result;
    }
    if (in.AtCut()) return CodeWord{};
    st.held = Bytes(*in.next++);
    const std::uint8_t byte = st.held.Byte[0];
    if (byte == kSO || byte == kSI) {
      LockShift(st, byte == kSO ? GSet::G1 : GSet::G0);
    } else if (byte == kESC) {
      ReadEscape(in, st);
    } else {
      st.held = CodeWord{};
      result.Byte[0] = byte;
      // In a two-byte set a character is a pair of bytes of a set of 94 (or from 0x80 up), and
      // without a second one a code cut short; any other byte, a control byte or a space, is a
      // character of its own.
      if (!TwoByteCharacter(st) || !kSecondBytes.Allows(byte)) return result;
      if (!in.LaterByteFollows(kSecondBytes)) return CutShort(byte);
      result.Byte[1] = *in.next++;
      return result;
    }
  }
}

void iso2022::Write(CodeWord word, std::uint8_t*& out, OutputShift& shift) {
  const auto [set, row, column, plane] = word.Byte;
  if (set == kSI) {
    if (row == 0 || shift == OutputShift::SO) *out++ = kSI;
    shift = OutputShift::SI;
    if (row != 0) *out++ = row;
  } else if (set == kSO) {
    WriteUpToZero(shift == OutputShift::SO ? Bytes(row, column) : Bytes(kSO, row, column), 3, out);
    shift = OutputShift::SO;
  } else {
    if (set == kSS3 && shift.g3 != plane) {
      DesignateIntoG3(plane, out);
      shift.g3 = plane;
    }
    WriteUpToZero(Bytes(kESC, set, row, column), 4, out);
  }
}

}  // namespace wenmap
