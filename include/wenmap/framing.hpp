// How a code set frames its codes into bytes: shared by the public interfaces and the engine,
// which keeps a conversion loop for each.
#pragma once

namespace wenmap {

enum class Framing : unsigned char {
  plain,    // one- and two-byte codes, no state
  euc,      // EUC: two-byte codes, and four-byte codes after 0x8E
  so_si,    // double-byte runs between SO and SI
  iso2022,  // seven-bit ISO/IEC 2022: designations, locking and single shifts
  utf8,     // UTF-8 sequences
};

// Whether the framing's bytes carry a shift state, which the end of a stream returns to its
// initial state.
constexpr bool has_shift_state(Framing framing) { return framing == Framing::so_si || framing == Framing::iso2022; }

}  // namespace wenmap
