// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#include "mappings/tca_tel.h"

#include <algorithm>

#include "codesets/nsc.h"
#include "codesets/tel.h"
#include "mappings/symbol.h"

namespace wenmap {

namespace {

// TcaToTelegraphTable: the common symbol indices 0 ... 943, then TCA order t at kTcaOrderPart + t.
constexpr int kTcaOrderPart = 944;
constexpr int kSymbolArea = kFirstSymbolCodeNumber;  // TelegraphToTcaTable: telegraph symbol s at kSymbolArea + s
constexpr int kSecondRegionShift = 11962;  // TelegraphToTcaTable: number n of the second region at n - 11962

constexpr std::uint16_t kSymbolBit = 0x8000;
constexpr std::uint16_t kSecondBit = 0x4000;


constexpr int kSubstituteSymbol = 41;  // telegraph symbol 41, code number 7944
constexpr std::uint16_t kNoNumber = kSymbolBit | (kSymbolArea + kSubstituteSymbol);

// Telegraph order of a TcaToTelegraphTable entry.
Order TelegraphOrderOf(std::uint16_t entry) {
  if (entry & kSecondBit) return static_cast<Order>(kFirstSecondNumber + (entry & 0x3FFF));
  if (entry & kSymbolBit) return static_cast<Order>((entry & 0x7FFF) - kCodeNumberShift);
  return static_cast<Order>(entry);
}

std::uint16_t Tel2TcaEntry(Order number) {
  if (number >= 0 && number <= kLastMainNumber) return TelegraphToTcaTable[number];
  if (number >= kFirstSecondNumber && number <= kLastSecondNumber) return TelegraphToTcaTable[number - kSecondRegionShift];
  return TelegraphToTcaTable[0];  // number 0000, which has no character
}

bool EntryHasNoNumber(int index) {
  return TcaToTelegraphTable[index] == kNoNumber &&
         std::find(TcaToTelegraphGenuine7944.begin(), TcaToTelegraphGenuine7944.end(), index) == TcaToTelegraphGenuine7944.end();
}

}  // namespace

bool TcaOrderHasNoTelegraphNumber(Order tcaOrder) {
  return tcaOrder < 0 || tcaOrder > kNscLastLessFrequent || EntryHasNoNumber(kTcaOrderPart + tcaOrder);
}

bool SymbolHasNoTelegraphNumber(int key) { return key < 0 || key >= kTcaOrderPart || EntryHasNoNumber(key); }

// A missing number answers -10000 like any order without a counterpart, so that telegraph output
// writes its substitute (the 0x9F08 of the entry) and the engine counts it.
Order TcaToTelegraph(Order order) {
  if (TcaOrderHasNoTelegraphNumber(order)) return kFirstSymbol;
  return TelegraphOrderOf(TcaToTelegraphTable[kTcaOrderPart + order]);
}

Order TelegraphToTca(Order order) {
  const std::uint16_t key = Tel2TcaEntry(order);
  if (key & kSymbolBit) return kFirstSymbol;  // whatever symbol index the low bits carry
  return key;
}

// Reads past the symbol area into the second region for s above 134, as the table is laid out.
int telegraph::SymbolKey(int s) {
  if (s < 0 || s >= kCommonSymbols) return 0;
  const std::uint16_t e = TelegraphToTcaTable[kSymbolArea + s];
  return e & kSymbolBit ? e & 0x7FFF : 0;
}

Order telegraph::SymbolOrder(int key) {
  if (SymbolHasNoTelegraphNumber(key)) return kFirstSymbol;
  return TelegraphOrderOf(TcaToTelegraphTable[key]);
}

}  // namespace wenmap
