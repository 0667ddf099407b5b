// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "framings/euc.h"

namespace wenmap::euc {

// Four-byte codes: after the single shift the plane byte (0xA1 + plane - 1), row and cell.
inline constexpr std::uint8_t kPlane2 = 0xA2;
inline constexpr std::uint8_t kLastPlane = 0xB0;  // plane 16

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace wenmap::euc
