// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#pragma once

#include "codesets/row_layout.h"
#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

namespace big5 {

// Symbols: A140 ... A3E1 in row order, then the extension F9D6 ... F9FE.
inline constexpr int kSymbols = 483;

// Lead bytes: those of the rows the peers read, the user-defined ones 0x81-0xA0 included; 0x80 and
// 0xFF start no code.
inline constexpr LeadBytes kLeadBytes = {0x81, 0xFE};
// Trail bytes below 0x80.
inline constexpr LaterBytes kLaterBytes = LaterByteRange(0x40, 0x7E);

// Cells t and their trail bytes.
inline constexpr RowLayout<2> kRow = {{{
    {0, 0x40, 0x7E},
    {63, 0xA1, 0xFE},
}}};
static_assert(kRow.Cells() == 157 && kRow.LowSecondBytes() == kLaterBytes);

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);
// The order of a code of Big5's own areas, kInvalid for any other, the user-defined ones included:
// the common part of the Big5 supersets.
Order AreaOrder(CodeWord code);

// Its symbol steps: symbol s's number in the common symbol index of the symbol mapping (0 where it
// has none), and the order of a common index (-10000 where BIG5 has no symbol for it).
int SymbolKey(int s);
Order SymbolOrder(int key);

}  // namespace big5

}  // namespace wenmap
