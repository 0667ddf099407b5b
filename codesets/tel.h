// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#pragma once

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

// Telegraph numbers: the main region, the code numbers of the telegraph symbols after it, and
// the second region.
inline constexpr Order kLastMainNumber = 7902;
inline constexpr Order kFirstSymbolCodeNumber = 7903;
inline constexpr Order kLastSymbolCodeNumber = 8037;
inline constexpr Order kFirstSecondNumber = 20000;
inline constexpr Order kLastSecondNumber = 28489;
// The symbol mapping hands a telegraph symbol back as its code number minus this.
inline constexpr int kCodeNumberShift = 10000;

namespace telegraph {

// Lead bytes 0xA1-0xFE.
inline constexpr LeadBytes kLeadBytes = {0xA1, 0xFE};
// Trail bytes below 0x80: the low form of the second region.
inline constexpr LaterBytes kLaterBytes = LaterByteRange(0x21, 0x7E);

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace telegraph

}  // namespace wenmap
