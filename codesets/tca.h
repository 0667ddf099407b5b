// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#pragma once

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

namespace tca {

// First bytes, the rows 0x81-0xFD.
inline constexpr LeadBytes kLeadBytes = {0x81, 0xFD};
// Second bytes below 0x80: digits and letters.
inline constexpr LaterBytes kLaterBytes =
    LaterByteRange(0x30, 0x39) | LaterByteRange(0x41, 0x5A) | LaterByteRange(0x61, 0x7A);

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace tca

}  // namespace wenmap
