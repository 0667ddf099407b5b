// EUC framing: one byte, two bytes from kFirstLead up, or four bytes from the single shift.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap::euc {

// Four-byte codes: the single shift, then the plane byte, row and cell.
inline constexpr std::uint8_t kSingleShift2 = 0x8E;

// Two-byte codes start with a byte from 0xA1 up.
inline constexpr std::uint8_t kFirstLead = 0xA1;

// Four bytes from the single shift, two from kFirstLead up, otherwise one; every later byte is one
// from 0x80 up.
CodeWord Read(InputCursor& in);
void Write(CodeWord word, std::uint8_t*& out);

}  // namespace wenmap::euc
