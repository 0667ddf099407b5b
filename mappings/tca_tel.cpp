// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#include "mappings/tca_tel.h"

#include <algorithm>

#include "codesets/nsc.h"
#include "codesets/tel.h"

namespace wenmap {

namespace {

constexpr int kSymbolPart = 944;  // TCA2TEL_tab: TCA order t at kSymbolPart + t
constexpr int kSymbolArea = kFirstSymbolCodeNumber;  // TEL2TCA_tab: telegraph symbol s at kSymbolArea + s
constexpr int kSecondRegionShift = 11962;  // TEL2TCA_tab: number n of the second region at n - 11962

constexpr std::uint16_t kSymbolBit = 0x8000;
constexpr std::uint16_t kSecondBit = 0x4000;

constexpr int kSymbolIndices = 3135;  // symbol indices the symbol mapping hands over

constexpr int kSubstituteSymbol = 41;  // telegraph symbol 41, code number 7944
constexpr std::uint16_t kNoNumber = kSymbolBit | (kSymbolArea + kSubstituteSymbol);

// Telegraph order of a TCA2TEL_tab entry.
Order TelegraphOrderOf(std::uint16_t entry) {
  if (entry & kSecondBit) return static_cast<Order>(kFirstSecondNumber + (entry & 0x3FFF));
  if (entry & kSymbolBit) return static_cast<Order>((entry & 0x7FFF) - kCodeNumberShift);
  return static_cast<Order>(entry);
}

std::uint16_t Tel2TcaEntry(Order number) {
  if (number >= 0 && number <= kLastMainNumber) return TEL2TCA_tab[number];
  if (number >= kFirstSecondNumber && number <= kLastSecondNumber) return TEL2TCA_tab[number - kSecondRegionShift];
  return TEL2TCA_tab[0];  // number 0000, which has no character
}

bool EntryHasNoNumber(int index) {
  return TCA2TEL_tab[index] == kNoNumber &&
         std::find(TCA2TEL_genuine_7944.begin(), TCA2TEL_genuine_7944.end(), index) == TCA2TEL_genuine_7944.end();
}

}  // namespace

bool TcaOrderHasNoTelegraphNumber(Order tcaOrder) {
  return tcaOrder < 0 || tcaOrder > kNscLastLessFrequent || EntryHasNoNumber(kSymbolPart + tcaOrder);
}

bool SymbolHasNoTelegraphNumber(int key) { return key < 0 || key >= kSymbolPart || EntryHasNoNumber(key); }

// A missing number answers -10000 like any order without a counterpart, so that telegraph output
// writes its substitute (the 0x9F08 of the entry) and the engine counts it.
Order TCA2TEL(Order order) {
  if (TcaOrderHasNoTelegraphNumber(order)) return kFirstSymbol;
  return TelegraphOrderOf(TCA2TEL_tab[kSymbolPart + order]);
}

Order TEL2TCA(Order order) {
  const std::uint16_t key = Tel2TcaEntry(order);
  if (key & kSymbolBit) return kFirstSymbol;  // whatever symbol index the low bits carry
  return key;
}

// Reads past the symbol area into the second region for s above 134, as the table is laid out.
int TelegraphSymbolKey(int s) {
  if (s < 0 || s >= kSymbolIndices) return 0;
  const std::uint16_t e = TEL2TCA_tab[kSymbolArea + s];
  return e & kSymbolBit ? e & 0x7FFF : 0;
}

Order TelegraphSymbolOrder(int key) {
  if (SymbolHasNoTelegraphNumber(key)) return kFirstSymbol;
  return TelegraphOrderOf(TCA2TEL_tab[key]);
}

}  // namespace wenmap
