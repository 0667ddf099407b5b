// The generated tables of BIG5-HKSCS (codesets/big5hkscs_tab.cpp, from glibc's BIG5-HKSCS).
#pragma once

#include <cstdint>
#include <span>

namespace wenmap::big5hkscs {

// By position 157 * (lead - 0x87) + cell: 0 where the code reads as in BIG5, kNoCharacter where it
// reads as nothing, else its scalar value (or CharacterPair of its two characters).
inline constexpr int kFirstLead = 0x87;
inline constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;
extern const std::span<const std::uint32_t> kReadingOfCode;

// The code written for each value of kReadingOfCode, by value; a value that is not written has none.
struct CodeOfCharacter {
  std::uint32_t value;
  std::uint16_t code;
};
extern const std::span<const CodeOfCharacter> kCodeOfCharacter;

// BIG5's codes that read otherwise here, by code, with the code of BIG5's character (0: none).
struct MovedCode {
  std::uint16_t big5;
  std::uint16_t code;
};
extern const std::span<const MovedCode> kCodeOfBig5Code;

}  // namespace wenmap::big5hkscs
