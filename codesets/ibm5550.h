// IBM 5550: rows of 188 cells, second bytes 0x40-0x7E and 0x80-0xFC.
#pragma once

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

namespace ibm5550 {

// First bytes, the rows 0x81-0xFC.
inline constexpr LeadBytes kLeadBytes = {0x81, 0xFC};
// Second bytes below 0x80.
inline constexpr LaterBytes kLaterBytes = LaterByteRange(0x40, 0x7E);

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace ibm5550

}  // namespace wenmap
