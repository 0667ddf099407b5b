// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#pragma once

#include <array>

#include "engine/codeword.h"
#include "framings/gp_byte.h"

namespace wenmap {

// Control bytes of the shift-state framings.
inline constexpr std::uint8_t kSO = 0x0E;
inline constexpr std::uint8_t kSI = 0x0F;
inline constexpr std::uint8_t kESC = 0x1B;
inline constexpr std::uint8_t kSS2 = 0x4E;  // ESC N: single shift to G2
inline constexpr std::uint8_t kSS3 = 0x4F;  // ESC O: single shift to G3

inline constexpr std::uint8_t kForeignSet = 0xFF;

// Input side: the locking shift in force, a pending single shift, the designations and the held
// bytes of an unrecognised escape sequence. A run starts in this state.
struct InputShift {
  Flag SIf = FlagOn, SOf = FlagOff, LS2f = FlagOff, LS3f = FlagOff, SS2f = FlagOff, SS3f = FlagOff;
  // Plane designated into G0 ... G3; 0 for a one-byte set, kForeignSet for a two-byte set of
  // which this program has no characters.
  std::array<std::uint8_t, 4> Gset = {0, 1, 2, 14};
  // Bytes of an unrecognised escape sequence still to be given back, and their count.
  CodeWord Ctrl;
  std::uint16_t Ctrl_cnt = 0;

  friend bool operator==(const InputShift&, const InputShift&) = default;
};

// Output side: the last shift written. Exactly one of the two is on.
struct OutputShift {
  Flag SIf1 = FlagOn, SOf1 = FlagOff;

  friend bool operator==(const OutputShift&, const OutputShift&) = default;
};

CodeWord GetESC(InputCursor& in, InputShift& shift);
void PutESC(CodeWord word, std::uint8_t*& out);

}  // namespace wenmap
