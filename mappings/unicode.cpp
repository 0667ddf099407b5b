// Unicode scalar values of the legacy characters and symbols, and the way back.
#include "mappings/unicode.h"

#include <algorithm>

#include "driver/alter.h"

namespace wenmap {

namespace {

// An IBM 5550 symbol without a common index keeps a key of its own; symbol 0 is common index 0.
int Ibm5550Key(int s) {
  const int common = CommonOfIbm5550(s);
  return common == 0 && s > 0 && s < kIbm5550Symbols ? kIbm5550OnlyKeys + s : common;
}

// A host symbol goes through its IBM 5550 counterpart; one without goes to a key of its own.
int IbmHostKey(int h) {
  if (h >= kIbmHostSymbols || IBMIN_tab[h] == kNoHostCounterpart) {
    return h < kIbmHostSymbolsRead ? kIbmHostOnlyKeys + h : 0;
  }
  return Ibm5550Key(IBMIN_tab[h]);
}

}  // namespace

int UnicodeSymbolKey(std::int16_t inNo, int s) {
  if (inNo == kIbm5550) return Ibm5550Key(s);
  if (inNo == kIbmHost) return IbmHostKey(s);
  return CommonIndex(inNo, s);
}

std::uint32_t ScalarOfNscOrder(Order nsc) {
  return nsc >= 0 && nsc <= kNscLastLessFrequent ? ScalarOfNsc[nsc] : 0;
}

std::uint32_t ScalarOfSymbolKey(int key) { return key >= 0 && key < kSymbolKeys ? ScalarOfKey[key] : 0; }

UnicodeTarget TargetOfScalar(std::uint32_t scalar) {
  if (scalar < kFirstNonBmp) return TargetOfBmp[scalar];
  const auto found = std::lower_bound(TargetsBeyondBmp.begin(), TargetsBeyondBmp.end(), scalar,
                                      [](const ScalarTarget& entry, std::uint32_t s) { return entry.scalar < s; });
  return found != TargetsBeyondBmp.end() && found->scalar == scalar ? found->target : kNoTarget;
}

}  // namespace wenmap
