// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap::euc {

// Four-byte codes: the single shift, then the plane byte (0xA1 + plane - 1), row and cell.
inline constexpr std::uint8_t kSingleShift2 = 0x8E;
inline constexpr std::uint8_t kPlane2 = 0xA2;
inline constexpr std::uint8_t kLastPlane = 0xB0;  // plane 16

// Two-byte codes start with a byte from 0xA1 up.
inline constexpr std::uint8_t kFirstLead = 0xA1;

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

// Its framing: four bytes from the single shift, two from kFirstLead up, otherwise one; every later
// byte is one from 0x80 up.
CodeWord Read(InputCursor& in);
void Write(CodeWord word, std::uint8_t*& out);

}  // namespace wenmap::euc
