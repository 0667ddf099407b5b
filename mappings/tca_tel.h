// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#pragma once

#include <array>
#include <cstdint>

#include "core/codeword.h"

namespace wenmap {

// Entries 0 ... 943: a common symbol index; entry 944 + t: TCA order t (0 ... 13050).
// 0x8000 | code number: a telegraph symbol; 0x4000 | x: number 20000 + x; otherwise a
// main-region number. 0x9F08 (code number 7944, the telegraph substitute) also stands for
// "no telegraph number".
extern const std::array<std::uint16_t, 13995> TcaToTelegraphTable;

// The TcaToTelegraphTable entries whose 0x9F08 is the telegraph form of their own symbol or character.
extern const std::array<std::uint16_t, 2> TcaToTelegraphGenuine7944;

// Entries 0 ... 7902: main-region numbers; 7903 ... 8037: the telegraph symbols, each
// 0x8000 | common symbol index; 8038 ... 16527: numbers 20000 ... 28489. A TCA order, or with
// bit 15 set: the number has no TCA character.
extern const std::array<std::uint16_t, 16528> TelegraphToTcaTable;

// TCA order to telegraph number, and telegraph number to TCA order; -10000 where there is no
// counterpart (a TcaToTelegraphTable entry 0x9F08 that stands for a missing number included). The engine puts the orders of the other code sets through TCA's numbering first.
Order TcaToTelegraph(Order order);
Order TelegraphToTca(Order order);

// Whether a TCA order or a common symbol index has no telegraph number, so that telegraph output
// writes the substitute for it; true outside the tables (TCA orders 0 ... 13050, indices 0 ... 943).
bool TcaOrderHasNoTelegraphNumber(Order tcaOrder);
bool SymbolHasNoTelegraphNumber(int key);

namespace telegraph {

// Telegraph steps of the symbol mapping: telegraph symbol s to its common index, and a common
// index to a telegraph order.
int SymbolKey(int s);
Order SymbolOrder(int key);
}  // namespace telegraph

}  // namespace wenmap
