// BIG5-HKSCS: Big5 with the Hong Kong Supplementary Character Set, by the tables of glibc's readings.
#include "codesets/big5hkscs.h"

#include "codesets/big5hkscs_tab.h"
#include "codesets/utf8.h"
#include "core/sorted_table.h"

namespace wenmap {

namespace {

using big5::kRow;

constexpr std::uint16_t CodeNumber(CodeWord code) { return static_cast<std::uint16_t>(code.Byte[0] << 8 | code.Byte[1]); }
constexpr CodeWord CodeOfNumber(std::uint16_t number) {
  return number == 0 ? CodeWord{} : Bytes(static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number));
}

// What the table says of a two-byte code: 0 for BIG5's reading.
std::uint32_t ReadingOf(CodeWord code) {
  if (code.Byte[0] < big5hkscs::kFirstLead || code.Byte[0] == 0xFF || !kRow.IsSecondByte(code.Byte[1])) {
    return big5hkscs::kNoCharacter;
  }
  return big5hkscs::kReadingOfCode[static_cast<std::size_t>(kRow.Position(big5hkscs::kFirstLead, code))];
}

CodeWord CodeOfValue(std::uint32_t value) {
  const auto* found = FindSorted<&big5hkscs::CodeOfCharacter::value>(big5hkscs::kCodeOfCharacter, value);
  return found != nullptr ? CodeOfNumber(found->code) : CodeWord{};
}

// The entry of a BIG5 code whose character is written elsewhere here, or at no code; null for
// the others.
const big5hkscs::MovedCode* MovedBig5Code(CodeWord big5) {
  return FindSorted<&big5hkscs::MovedCode::big5>(big5hkscs::kCodeOfBig5Code, CodeNumber(big5));
}

// The scalar of the letter whose code alone is `code` where a mark can follow it (Ê, ê), else 0.
Order LetterOf(CodeWord code) {
  if (code.Byte[0] != 0x88) return 0;
  for (const Order letter : {0xCA, 0xEA}) {
    if (code == CodeOfValue(static_cast<std::uint32_t>(letter))) return letter;
  }
  return 0;
}

}  // namespace

Order big5hkscs::ToOrder(CodeWord code) {
  if (code.single()) return big5::AreaOrder(code);
  if (code.Byte[2] != 0 || code.Byte[3] != 0) return kInvalid;
  const std::uint32_t reading = ReadingOf(code);
  if (reading == 0) return big5::AreaOrder(code);
  if (reading == kNoCharacter) return kInvalid;
  return ScalarOrder(reading);
}

CodeWord big5hkscs::FromOrder(Order order) {
  if (IsScalarOrder(order)) return CodeOfValue(ScalarOfScalarOrder(order));
  const CodeWord code = big5::FromOrder(order);
  if (code.single()) return code;
  if (const big5hkscs::MovedCode* moved = MovedBig5Code(code)) return CodeOfNumber(moved->code);
  return ReadingOf(code) == 0 ? code : CodeWord{};
}

bool big5hkscs::WritesScalar(std::uint32_t scalar) { return !CodeOfValue(scalar).zero(); }

bool big5hkscs::TakesMark(CodeWord code) { return LetterOf(code) != 0; }

CodeWord big5hkscs::WithMark(CodeWord letter, Order mark) {
  const Order base = LetterOf(letter);
  if (base == 0 || !IsScalarOrder(mark)) return CodeWord{};
  return CodeOfValue(static_cast<std::uint32_t>(CharacterPair(base, static_cast<Order>(ScalarOfScalarOrder(mark)))));
}

}  // namespace wenmap
