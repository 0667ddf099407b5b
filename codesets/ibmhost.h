// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#pragma once

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

namespace ibmhost {

// Second bytes below 0x80, with 0x40 of the double-byte space 4040.
inline constexpr LaterBytes kLaterBytes = LaterByteRange(0x40, 0x7F);

// Symbols read: 0 (the space 4040), 1 ... 1128 (4141 ... 46FD) and the cells of row 0x47 that
// hold one, up to 1316 (47FD).
inline constexpr int kSymbolsRead = 1317;

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace ibmhost

}  // namespace wenmap
