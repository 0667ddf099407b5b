// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and the shift state of both framings.
#pragma once

#include <array>
#include <cstddef>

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

// The steady states of a text: SI or SO in force with the designations a run starts with, no
// single shift pending, nothing held. In SI every byte but SO, SI and ESC is a one-byte code; in SO
// a pair of bytes 0x21 ... 0x7E is a code of G1, and ESC N with such a pair one of G2. GetESC reads
// each without changing the state (a single shift ends with its character), and SO or SI with a
// code of the other state after it leaves the state in the other.
enum class Steady : std::uint8_t { SI, SO, None };

// The kinds of steady code: a single byte in SI, a pair in G1 or in G2.
enum SteadyKind : std::uint8_t { kSteadySingle, kSteadyG1, kSteadyG2 };

inline Steady SteadyStateOf(const InputShift& st) {
  if ((st.LS2f | st.LS3f | st.SS2f | st.SS3f) != 0 || !st.Ctrl.zero() || st.Ctrl_cnt != 0 ||
      st.Gset != InputShift{}.Gset) {
    return Steady::None;
  }
  if (st.SIf != FlagOff && st.SOf == FlagOff) return Steady::SI;
  if (st.SOf != FlagOff && st.SIf == FlagOff) return Steady::SO;
  return Steady::None;
}

// The state in which GetESC reads a steady code of `kind` after its shift bytes.
inline InputShift SteadyShift(SteadyKind kind) {
  InputShift st;
  if (kind != kSteadySingle) {
    st.SIf = FlagOff;
    st.SOf = FlagOn;
  }
  st.SS2f = kind == kSteadyG2 ? FlagOn : FlagOff;
  return st;
}

// A steady code: its bytes with the shifts in front of it (0 when the bytes at p are none), its
// kind, whose bytes are the last one or two, and the steady state after it.
struct SteadyCode {
  int length;
  SteadyKind kind;
  Steady after;
};

// The steady code at p, of `available` bytes, in steady state `state`.
inline SteadyCode SteadyCodeAt(Steady state, const std::uint8_t* p, std::ptrdiff_t available) {
  const auto graphic = [](std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; };
  const auto shiftFree = [](std::uint8_t byte) { return byte != kSO && byte != kSI && byte != kESC; };
  if (state == Steady::SI) {
    if (available >= 1 && shiftFree(p[0])) return {1, kSteadySingle, Steady::SI};
    if (available >= 3 && p[0] == kSO && graphic(p[1]) && graphic(p[2])) return {3, kSteadyG1, Steady::SO};
    return {0, kSteadySingle, state};
  }
  if (available >= 2 && graphic(p[0]) && graphic(p[1])) return {2, kSteadyG1, Steady::SO};
  if (available >= 4 && p[0] == kESC && p[1] == kSS2 && graphic(p[2]) && graphic(p[3])) return {4, kSteadyG2, Steady::SO};
  if (available >= 2 && p[0] == kSI && shiftFree(p[1])) return {2, kSteadySingle, Steady::SI};
  return {0, kSteadySingle, state};
}

}  // namespace wenmap
