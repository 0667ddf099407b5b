// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, planes 2 to 7 and 15 as 0x8E, plane byte, row, cell.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "framings/euc.h"

namespace wenmap::euc {

// Four-byte codes: after the single shift the plane byte (0xA0 + plane), row and cell, both from
// 0xA1. Plane 1 is written in two bytes but read in four as well.
inline constexpr std::uint8_t kPlaneByteBase = 0xA0;
inline constexpr std::uint8_t kPlane1 = kPlaneByteBase + 1;
inline constexpr std::uint8_t kPlane2 = kPlaneByteBase + 2;

// Plane 2 is the NSC family's less frequently used characters; the characters of planes 3 to 7
// and 15 are scalar orders.
CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

// Whether planes 3 to 7 and 15 hold the character of the scalar value.
bool HoldsScalar(std::uint32_t scalar);

}  // namespace wenmap::euc
