// EUC framing: one byte, two bytes from a lead byte, or four bytes from the single shift.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap::euc {

// Four-byte codes: the single shift, then the plane byte, row and cell.
inline constexpr std::uint8_t kSingleShift2 = 0x8E;

// Two-byte codes start with a byte 0xA1-0xFE; 0xFF starts no code.
inline constexpr LeadBytes kLeadBytes = {0xA1, 0xFE};

// Four bytes from the single shift, two from a lead byte, otherwise one; every later byte is one
// from 0x80 up.
CodeWord Read(InputCursor& in);
void Write(CodeWord word, std::uint8_t*& out);

}  // namespace wenmap::euc
