// Symbol mapping between the symbol numberings of the code sets, through a common index.
#pragma once

#include <array>
#include <cstdint>

#include "core/codeword.h"

namespace wenmap {

struct SymbolRun {
  std::int16_t start;   // first IBM 5550 symbol of the run
  std::int16_t target;  // common index of that symbol; 0: the run has no common counterpart
};

inline constexpr int kIbm5550Symbols = 1914;
inline constexpr int kIbmHostSymbols = 1125;  // host symbols that the tables know
inline constexpr std::int16_t kNoHostCounterpart = 9999;

extern const std::array<std::uint8_t, 10> Ibm5550RunOfBlock;
extern const std::array<SymbolRun, 138> Ibm5550SymbolRuns;
extern const std::array<std::int16_t, 700> Ibm5550SymbolOfKey;

// IBM 5550 symbol -> IBM host symbol, and host symbol -> smallest IBM 5550 symbol; 9999: none.
extern const std::array<std::int16_t, kIbm5550Symbols> HostSymbolOfIbm5550;
extern const std::array<std::int16_t, kIbmHostSymbols> Ibm5550SymbolOfHost;

// Symbols are carried from one code set to another through a common index (key): the input set's
// step gives the key of its symbol s (0 when it has none), the output set's step the order of a
// key (-10000 when it has none). Keys from kCommonSymbols on have no NSC counterpart.
inline constexpr int kCommonSymbols = 3135;

// The symbol steps of the code sets whose symbols this module maps: a symbol's key, and a key's
// order (-10000 where the set has no symbol for it); BIG5's are in codesets/big5.h. IBM 5550's
// key step, which gives its symbols without a common index keys of their own, and IBM host's are
// in mappings/unicode.h; CommonKey is IBM 5550's common index alone.
namespace ibm5550 {
int CommonKey(int s);
Order SymbolOrder(int key);
}  // namespace ibm5550

namespace ibmhost {
Order SymbolOrder(int key);
}  // namespace ibmhost

// The NSC family numbers its symbols by the common index.
namespace nsc {
int SymbolKey(int s);
Order SymbolOrder(int key);
}  // namespace nsc

}  // namespace wenmap
