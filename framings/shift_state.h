// The shift state of the SO/SI and escape-sequence framings, and their control bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/codeword.h"

namespace wenmap {

inline constexpr std::uint8_t kSO = 0x0E;
inline constexpr std::uint8_t kSI = 0x0F;
inline constexpr std::uint8_t kESC = 0x1B;
inline constexpr std::uint8_t kSS2 = 0x4E;  // ESC N: single shift to G2
inline constexpr std::uint8_t kSS3 = 0x4F;  // ESC O: single shift to G3

// The four graphic sets G0 ... G3, as locking shifts bring them into force: SI G0, SO G1, ESC n
// G2, ESC o G3.
enum class GSet : std::uint8_t { G0, G1, G2, G3 };

// What a G-set holds: 0 a one-byte set, 1 ... 16 a plane of this program's numbering, or
// kForeignSet, a two-byte set of which it has no characters.
using Plane = std::uint8_t;
inline constexpr Plane kOneByteSet = 0;
inline constexpr Plane kForeignSet = 0xFF;

// What G0 ... G3 hold when a run starts: the one-byte set and planes 1, 2 and 14.
inline constexpr std::array<Plane, 4> kInitialDesignations = {kOneByteSet, 1, 2, 14};

// Input side: the set in force, a pending single shift, what each set holds and the bytes of an
// unrecognised escape sequence still to be given back. A run starts in this state.
struct InputShift {
  GSet locking = GSet::G0;
  std::optional<GSet> single;  // G2 or G3 for the next character only
  std::array<Plane, 4> designated = kInitialDesignations;
  CodeWord held;
  std::uint8_t heldCount = 0;

  Plane PlaneOf(GSet set) const { return designated[static_cast<int>(set)]; }
  // Whether each G-set holds what it holds when a run starts; compared byte by byte, which the
  // compiler joins into one comparison where a comparison of the arrays would call memcmp.
  bool InitiallyDesignated() const {
    return designated[0] == kInitialDesignations[0] && designated[1] == kInitialDesignations[1] &&
           designated[2] == kInitialDesignations[2] && designated[3] == kInitialDesignations[3];
  }
  bool InSI() const { return locking == GSet::G0; }

  friend bool operator==(const InputShift&, const InputShift&) = default;
};

// Output side: the locking shift last written, SI or SO, and the plane the output last
// designated into G3. A run starts in SI with the designations of kInitialDesignations, which the
// output never writes. A locking shift compares with and assigns to the locking shift alone: the
// designations stay as they are when SI or SO is written.
struct OutputShift {
  enum Locking : std::uint8_t { SI, SO };

  Locking locking = SI;
  Plane g3 = kInitialDesignations[3];

  constexpr OutputShift() = default;
  constexpr OutputShift(Locking shift, Plane inG3 = kInitialDesignations[3]) : locking(shift), g3(inG3) {}
  constexpr OutputShift& operator=(Locking shift) {
    locking = shift;
    return *this;
  }

  friend constexpr bool operator==(const OutputShift& st, Locking shift) { return st.locking == shift; }
  friend constexpr bool operator==(const OutputShift&, const OutputShift&) = default;
};

}  // namespace wenmap
