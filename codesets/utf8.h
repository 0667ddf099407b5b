// UTF-8 (code set U): ASCII as single bytes, every other character as its Unicode scalar value.
#pragma once

#include "core/codeword.h"

namespace wenmap {

inline constexpr Order kLastScalar = 0x10FFFF;
inline constexpr CodeWord kReplacementCharacter = {{0xEF, 0xBF, 0xBD, 0}};  // U+FFFD

constexpr bool IsSurrogate(Order scalar) { return scalar >= 0xD800 && scalar <= 0xDFFF; }

// Two characters that a code set reads from one code, a Latin-1 letter and a mark below U+0800
// (Ê and a combining macron), as one value above the scalar values and below kFirstScalarOrder.
inline constexpr Order kFirstCharacterPair = 0x110000;
inline constexpr Order kLastCharacterPair = kFirstCharacterPair + (0xFF << 11 | 0x7FF);
constexpr Order CharacterPair(Order first, Order second) { return kFirstCharacterPair + (first << 11 | second); }

namespace utf8 {

// Order of a code: ASCII gives its single-byte order, a well-formed sequence of two to four bytes
// its scalar value (0x80 ... 0x10FFFF); a byte 0x80 ... 0xFF alone or an ill-formed subpart -1.
Order ToOrder(CodeWord code);

}  // namespace utf8

namespace utf8 {

// Code of an order: the single bytes 0x00 ... 0x7F as themselves, a scalar value 0x80 ... 0x10FFFF
// in its shortest form, a CharacterPair of two characters from U+0080 on as their two two-byte
// sequences; everything else (the other single bytes, symbols, surrogates) the zero
// CodeWord, for which the engine writes the substitute U+FFFD.
CodeWord FromOrder(Order order);

}  // namespace utf8

}  // namespace wenmap
