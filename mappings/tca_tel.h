// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#pragma once

#include <array>
#include <cstdint>

#include "engine/codeword.h"

namespace wenmap {

// Entries 0 ... 943: a common symbol index; entry 944 + t: TCA order t (0 ... 13050).
// 0x8000 | code number: a telegraph symbol; 0x4000 | x: number 20000 + x; otherwise a
// main-region number. 1 also stands for "no telegraph counterpart".
extern const std::array<std::uint16_t, 13995> TCA2TEL_tab;

// Entries 0 ... 7902: main-region numbers; 7903 ... 8037: the telegraph symbols, each
// 0x8000 | common symbol index; 8038 ... 16527: numbers 20000 ... 28489. A TCA order, or with
// bit 15 set: the number has no TCA character.
extern const std::array<std::uint16_t, 16528> TEL2TCA_tab;

// TCA order to telegraph number, and telegraph number to TCA order; -10000 where there is no
// counterpart. The engine puts the orders of the other code sets through TCA's numbering first.
Order TCA2TEL(Order order);
Order TEL2TCA(Order order);

// Telegraph steps of the symbol mapping: telegraph symbol s to its common index, and a common
// index to a telegraph order.
int TelegraphSymbolKey(int s);
Order TelegraphSymbolOrder(int key);

}  // namespace wenmap
