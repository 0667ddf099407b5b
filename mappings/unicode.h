// Unicode scalar values of the legacy characters and symbols, and the way back.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codesets/nsc.h"
#include "core/codeword.h"
#include "mappings/symbol.h"

namespace wenmap {

// Symbol keys: the common index of the symbol mapping (0 ... 3134), extended by a key of its own
// for every IBM symbol without a common index, so that Unicode output keeps those symbols.
inline constexpr int kIbm5550OnlyKeys = kCommonSymbols;                   // + IBM 5550 symbol
inline constexpr int kIbmHostOnlyKeys = kIbm5550OnlyKeys + kIbm5550Symbols;  // + IBM host symbol
inline constexpr int kIbmHostSymbolsRead = 1129;                          // ibmhost::ToOrder gives 0 ... 1128
inline constexpr int kSymbolKeys = kIbmHostOnlyKeys + kIbmHostSymbolsRead;

// Keys of IBM 5550 symbol s and IBM host symbol h: the common index, or their own key where they
// have none (the other code sets' outputs take such a key as common index 0).
namespace ibm5550 {
int SymbolKey(int s);
}  // namespace ibm5550

namespace ibmhost {
int SymbolKey(int h);
}  // namespace ibmhost

// What a scalar value stands for: an NSC order (0 ... 13050), kSymbolTarget | key, or kNoTarget.
using UnicodeTarget = std::uint16_t;
inline constexpr UnicodeTarget kSymbolTarget = 0x8000;
inline constexpr UnicodeTarget kNoTarget = 0xFFFF;

struct ScalarTarget {
  std::uint32_t scalar;
  UnicodeTarget target;
};

inline constexpr std::uint32_t kFirstNonBmp = 0x10000;

// Generated tables (mappings/unicode_tab.cpp). Scalar 0 stands for "no Unicode counterpart".
extern const std::array<std::uint32_t, kNscLastLessFrequent + 1> ScalarOfNsc;
extern const std::array<std::uint32_t, kSymbolKeys> ScalarOfKey;
extern const std::array<UnicodeTarget, kFirstNonBmp> TargetOfBmp;
extern const std::span<const ScalarTarget> TargetsBeyondBmp;  // sorted by scalar

// Scalar of an NSC character order or of a symbol key; 0 where there is none.
std::uint32_t ScalarOfNscOrder(Order nsc);
std::uint32_t ScalarOfSymbolKey(int key);

// Legacy counterpart of a scalar value.
UnicodeTarget TargetOfScalar(std::uint32_t scalar);

// The steps of the Unicode family, whose order is the scalar value: an NSC order to its scalar,
// a symbol key to its scalar (-10000 where there is none), and a scalar to the NSC family's
// numbering: a character order, the symbol order of a common index, or kNoNscCounterpart.
Order NscToUnicode(Order nsc);
namespace utf8 {
Order SymbolOrder(int key);
}  // namespace utf8
Order UnicodeToNsc(Order scalar);

// What UnicodeToNsc gives a scalar that no character or common index holds.
inline constexpr Order kNoNscCounterpart = kFirstSymbol - 1;

// The direct table of the basic multilingual plane, from the sorted list of every scalar's target.
template <std::size_t N>
constexpr std::array<UnicodeTarget, kFirstNonBmp> BmpTargets(const std::array<ScalarTarget, N>& sorted) {
  std::array<UnicodeTarget, kFirstNonBmp> table{};
  table.fill(kNoTarget);
  for (const ScalarTarget& entry : sorted) {
    if (entry.scalar < kFirstNonBmp) table[entry.scalar] = entry.target;
  }
  return table;
}

// The entries of the sorted list beyond the basic multilingual plane.
template <std::size_t N>
constexpr std::size_t FirstBeyondBmp(const std::array<ScalarTarget, N>& sorted) {
  std::size_t i = 0;
  while (i < N && sorted[i].scalar < kFirstNonBmp) ++i;
  return i;
}

}  // namespace wenmap
