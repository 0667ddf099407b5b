// UTF-8 (code set U): ASCII as single bytes, every other character as its Unicode scalar value.
#pragma once

#include "core/codeword.h"

namespace wenmap {

inline constexpr Order kLastScalar = 0x10FFFF;
inline constexpr CodeWord kReplacementCharacter = {{0xEF, 0xBF, 0xBD, 0}};  // U+FFFD

constexpr bool IsSurrogate(Order scalar) { return scalar >= 0xD800 && scalar <= 0xDFFF; }

namespace utf8 {

// Order of a code: ASCII gives its single-byte order, a well-formed sequence of two to four bytes
// its scalar value (0x80 ... 0x10FFFF); a byte 0x80 ... 0xFF alone or an ill-formed subpart -1.
Order ToOrder(CodeWord code);

}  // namespace utf8

namespace utf8 {

// Code of an order: the single bytes 0x00 ... 0x7F as themselves, a scalar value 0x80 ... 0x10FFFF
// in its shortest form; everything else (the other single bytes, symbols, surrogates) the zero
// CodeWord, for which the engine writes the substitute U+FFFD.
CodeWord FromOrder(Order order);

}  // namespace utf8

}  // namespace wenmap
