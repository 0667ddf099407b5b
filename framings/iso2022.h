// Escape-sequence reader and writer (ISO/IEC 2022, seven bits) and its steady states.
#pragma once

#include <array>
#include <cstddef>

#include "core/codeword.h"
#include "framings/plain.h"
#include "framings/shift_state.h"

namespace wenmap {

namespace iso2022 {

CodeWord Read(InputCursor& in, InputShift& shift);
// Writes a code word that names the set of its character by the shift that reaches it, with the
// shifts the output needs: {SI, byte} a byte of G0, after SI where the output stands in SO;
// {SO, row, column} a pair of G1, after SO where it stands in SI; {N, row, column} a pair of G2
// after ESC N, and {O, row, column, plane} one of G3 after ESC O, designated first (ESC $ + F)
// where G3 holds another plane. {SI} alone is the shift SI. Eight bytes at most; a row or column
// of zero ends the pair, as the bytes of a code up to the first zero byte.
void Write(CodeWord word, std::uint8_t*& out, OutputShift& shift);

}  // namespace iso2022

// The steady states of a text: SI or SO in force with the designations a run starts with, no
// single shift pending, nothing held. In SI every byte but SO, SI and ESC is a one-byte code; in SO
// a pair of bytes 0x21 ... 0x7E is a code of G1; in either, ESC N with such a pair is one of G2.
// iso2022::Read reads each without changing the state (a single shift ends with its character),
// and SO or SI with a code of the other state after it leaves the state in the other.
enum class Steady : std::uint8_t { SI, SO, None };

// The kinds of steady code: a single byte in SI, a pair in G1 or in G2.
enum SteadyKind : std::uint8_t { kSteadySingle, kSteadyG1, kSteadyG2 };

inline Steady SteadyStateOf(const InputShift& st) {
  if (st.single || !st.held.zero() || st.heldCount != 0 || !st.InitiallyDesignated()) {
    return Steady::None;
  }
  if (st.locking == GSet::G0) return Steady::SI;
  if (st.locking == GSet::G1) return Steady::SO;
  return Steady::None;
}

// The state in which iso2022::Read reads a steady code of `kind` after its shift bytes.
inline InputShift SteadyShift(SteadyKind kind) {
  InputShift st;
  if (kind != kSteadySingle) st.locking = GSet::G1;
  if (kind == kSteadyG2) st.single = GSet::G2;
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
  const auto singleShift = [&] { return available >= 4 && p[0] == kESC && p[1] == kSS2 && graphic(p[2]) && graphic(p[3]); };
  if (state == Steady::SI) {
    if (available >= 1 && shiftFree(p[0])) return {1, kSteadySingle, Steady::SI};
    if (available >= 3 && p[0] == kSO && graphic(p[1]) && graphic(p[2])) return {3, kSteadyG1, Steady::SO};
    if (singleShift()) return {4, kSteadyG2, Steady::SI};
    return {0, kSteadySingle, state};
  }
  if (available >= 2 && graphic(p[0]) && graphic(p[1])) return {2, kSteadyG1, Steady::SO};
  if (singleShift()) return {4, kSteadyG2, Steady::SO};
  if (available >= 2 && p[0] == kSI && shiftFree(p[1])) return {2, kSteadySingle, Steady::SI};
  return {0, kSteadySingle, state};
}

}  // namespace wenmap
