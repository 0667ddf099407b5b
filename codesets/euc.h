// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

// Four-byte codes: the single shift, then the plane byte (0xA1 + plane - 1), row and cell.
inline constexpr std::uint8_t kEucSingleShift2 = 0x8E;
inline constexpr std::uint8_t kEucPlane2 = 0xA2;
inline constexpr std::uint8_t kEucLastPlane = 0xB0;  // plane 16

CodeWord EUCcode(Order euc);
Order EUCorder(CodeWord euc);

}  // namespace wenmap
