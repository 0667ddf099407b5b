// BIG5-UAO: Big5 with the extension of Unicode-at-on 2.50, whose codes 8140 ... FEFE outside
// Big5's areas hold Simplified Chinese, Japanese kana and more.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/codeword.h"

namespace wenmap {

namespace big5uao {

// The codes 8140 ... FEFE, 157 cells a row.
inline constexpr std::uint8_t kFirstLead = 0x81;
inline constexpr int kCodes = (0xFE - kFirstLead + 1) * 157;

struct ScalarCode {
  std::uint16_t scalar;
  std::uint16_t code;  // lead byte high
};

// Generated from Ruby's Big5-UAO (codesets/big5uao_tab.cpp): the scalar value of every code, and
// the code written for every scalar value read, sorted by scalar.
extern const std::array<std::uint16_t, kCodes> kScalarOfCode;
extern const std::span<const ScalarCode> kCodeOfScalar;

// Big5's codes are BIG5's orders; the extension's characters are scalar orders.
CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

// The scalar order of a character it writes, kInvalid where it writes none.
Order OrderOfScalar(std::uint32_t scalar);

}  // namespace big5uao

}  // namespace wenmap
