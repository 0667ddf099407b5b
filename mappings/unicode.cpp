// Unicode scalar values of the legacy characters and symbols, and the way back.
#include "mappings/unicode.h"

#include "core/sorted_table.h"

namespace wenmap {

// Symbol 0 is common index 0, like every IBM 5550 symbol without one in the symbol mapping.
int ibm5550::SymbolKey(int s) {
  const int common = ibm5550::CommonKey(s);
  return common == 0 && s > 0 && s < kIbm5550Symbols ? kIbm5550OnlyKeys + s : common;
}

// A host symbol goes through its IBM 5550 counterpart, where it has one.
int ibmhost::SymbolKey(int h) {
  if (h >= kIbmHostSymbols || Ibm5550SymbolOfHost[h] == kNoHostCounterpart) {
    return h >= 0 && h < kIbmHostSymbolsRead ? kIbmHostOnlyKeys + h : 0;
  }
  return ibm5550::SymbolKey(Ibm5550SymbolOfHost[h]);
}

std::uint32_t ScalarOfNscOrder(Order nsc) {
  return nsc >= 0 && nsc <= kNscLastLessFrequent ? ScalarOfNsc[nsc] : 0;
}

std::uint32_t ScalarOfSymbolKey(int key) { return key >= 0 && key < kSymbolKeys ? ScalarOfKey[key] : 0; }

UnicodeTarget TargetOfScalar(std::uint32_t scalar) {
  if (scalar < kFirstNonBmp) return TargetOfBmp[scalar];
  const ScalarTarget* found = FindSorted<&ScalarTarget::scalar>(TargetsBeyondBmp, scalar);
  return found != nullptr ? found->target : kNoTarget;
}

namespace {

Order ScalarOrSubstitute(std::uint32_t scalar) { return scalar == 0 ? kFirstSymbol : static_cast<Order>(scalar); }

}  // namespace

Order NscToUnicode(Order nsc) { return ScalarOrSubstitute(ScalarOfNscOrder(nsc)); }

Order utf8::SymbolOrder(int key) { return ScalarOrSubstitute(ScalarOfSymbolKey(key)); }

Order UnicodeToNsc(Order scalar) {
  const UnicodeTarget target = scalar < 0 ? kNoTarget : TargetOfScalar(static_cast<std::uint32_t>(scalar));
  if (target == kNoTarget) return kNoNscCounterpart;
  if (!(target & kSymbolTarget)) return target;
  const int key = target & ~kSymbolTarget;
  return key < kCommonSymbols ? kFirstSymbol + key : kNoNscCounterpart;
}

}  // namespace wenmap
