// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#pragma once

#include <array>

#include "codec/codeword.h"

namespace wenmap {

// Control bytes of the shift-state framings.
inline constexpr std::uint8_t kSO = 0x0E;
inline constexpr std::uint8_t kSI = 0x0F;
inline constexpr std::uint8_t kESC = 0x1B;
inline constexpr std::uint8_t kSS2 = 0x4E;  // ESC N: single shift to G2
inline constexpr std::uint8_t kSS3 = 0x4F;  // ESC O: single shift to G3

// Input side: the locking shift in force and a pending single shift.
extern Flag SIf, SOf, LS2f, LS3f, SS2f, SS3f;
// Output side: the last shift written.
extern Flag SIf1, SOf1;
// Plane designated into G0 ... G3; 0 for a one-byte set, kForeignSet for a two-byte set of which
// this program has no characters.
extern std::array<std::uint8_t, 4> Gset;
inline constexpr std::uint8_t kForeignSet = 0xFF;
// Bytes of an unrecognised escape sequence still to be given back, and their count.
extern CodeWord Ctrl;
extern std::uint16_t Ctrl_cnt;

// Puts the shift state, the designations and the held bytes back to their state at program start.
void ResetShiftState();

CodeWord GetESC(const std::uint8_t** s);
void PutESC(CodeWord word, std::uint8_t** stream);

}  // namespace wenmap
