// The tables of a pair: the output of every one- and two-byte input code, or for a reader with
// shift state of every code or order, worked out as the conversion first meets it; and the loop
// that converts a span of input without shift state by its table, skipping runs of ASCII a
// register at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/compiled_code.h"
#include "engine/conversion.h"
#include "engine/pair.h"

namespace wenmap {

// For a pair whose reader keeps no shift state.
struct CompiledPair {
  Pair pair;
  // Indexed by the first input byte | the second << 8; a second byte 0 is the end of the text.
  // For Unicode input (byScalar) indexed by the scalar value of a sequence of up to three bytes.
  // Zero (Pending) until the loop first meets the code and works its entry out.
  std::array<CompiledCode, 1 << 16> codes;
  bool byScalar;
  // First bytes of the codes the general path reads, which take more than two bytes.
  std::array<bool, 256> general;
  // A code of the table takes two bytes when its first byte is at least leadFrom and the byte after
  // it one that takesSecond marks, so that the loop finds the next code without waiting for the
  // table. An entry whose code the reader frames otherwise is left to the general path.
  int leadFrom;
  std::array<bool, 256> takesSecond;
  // Every byte 0x01 ... 0x7F converts to itself, so runs of them are copied while the output
  // stands in SI.
  bool asciiCopies;
  // Some code may need the output in SI or in SO.
  bool shifts;
  // Four-byte codes that start with the two bytes of wideLead (first byte lowest) and go on with two
  // bytes from 0x80 up, as the input set writes its less frequently used characters: indexed by
  // (third byte & 0x7F) | (fourth byte & 0x7F) << 7; wideLead 0 when the set writes none so.
  std::uint16_t wideLead;
  std::array<CompiledCode, 1 << 14> wide;
};

// For a pair whose reader keeps shift state: the output of every one- or two-byte code
// (indexed by its bytes, first lowest), or where the code-to-order routine reads the shift state
// too, of every order the code sets use (indexed by order - kFirstSymbol, from the first symbol to
// the last telegraph number). An entry is worked out the first time the conversion needs it; until
// then it is zero (Pending), and its inLength 0 sends the run loops to the code-by-code path, which
// works it out.
struct OutputTable {
  static constexpr Order kLastOrder = kLastSecondNumber;
  static constexpr std::size_t kOrders = static_cast<std::size_t>(kLastOrder - kFirstSymbol + 1);
  Pair pair;
  bool byCode;
  std::size_t size;  // entries in use
  std::array<CompiledCode, 1 << 16> codes;
  bool shifts;  // some code may need the output in SI or in SO
  // For the escape-sequence reader, the output of its steady codes (see SteadyCodeAt) by kind:
  // of a single byte indexed by the byte, of a pair by (first byte & 0x7F) | (second & 0x7F) << 7.
  std::array<std::array<CompiledCode, 1 << 14>, 3> steady;
  // Every byte 0x01 ... 0x7F but SO, SI and ESC that the reader takes as a code of its own in SI
  // converts to itself, so that runs of them are copied while the output stands in SI.
  bool asciiCopies;
};

// The table of a pair whose input reader keeps no shift state, with no entry worked out yet but
// those of ASCII; null for the other pairs.
TablePtr<CompiledPair> MakeCompiledPair(Pair pair);
// The output table of a pair whose reader keeps shift state, with the entries of ASCII worked
// out; null for the other pairs.
TablePtr<OutputTable> MakeOutputTable(Pair pair);

// Work out codes[index], or steady[kind][index].
void WorkOut(OutputTable& table, std::uint32_t index);
void WorkOutSteady(OutputTable& table, SteadyKind kind, std::uint32_t index);

// Converts [begin, end) by the pair's table; see Conversion::Convert.
Conversion::Result ConvertCompiled(CompiledPair& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                                   std::uint8_t* out, bool last);

}  // namespace wenmap
