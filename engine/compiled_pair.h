// The table of a pair: the output of every one- and two-byte input code, or for a reader with
// shift state of every code or order, worked out as the conversion first meets it; and the loops
// that convert a span of input without shift state by it, skipping runs of ASCII a register at a
// time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/compiled_code.h"
#include "engine/conversion.h"
#include "engine/pair.h"

namespace wenmap {

// How a table's codes are indexed.
enum class TableIndex : std::uint8_t {
  ByBytes,   // the first input byte | the second << 8, for readers without shift state
  ByScalar,  // the scalar value of a UTF-8 sequence of up to three bytes
  ByCode,    // after a reader with shift state: the code's bytes, first lowest
  ByOrder,   // after a reader whose code-to-order routine reads the shift state: the order
};

// The output bytes, and the shift they need, of every input code or order of a pair, each worked
// out the first time the conversion needs it; until then it is zero (Pending). The system maps the
// table's pages as they are first touched, so that the parts a pair does not use cost nothing.
struct PairTable {
  static constexpr Order kLastOrder = kLastSecondNumber;
  static constexpr std::size_t kOrders = static_cast<std::size_t>(kLastOrder - kFirstSymbol + 1);
  Pair pair;
  TableIndex index;
  // ByBytes: a second byte 0 is the end of the text. ByOrder: by order - kFirstSymbol, from the
  // first symbol to the last telegraph number.
  std::array<CompiledCode, 1 << 16> codes;
  std::size_t size;  // entries of codes in use
  // Every byte 0x01 ... 0x7F (but SO, SI and ESC after a reader with shift state) that the reader
  // takes as a code of its own converts to itself, so runs of them are copied while the output
  // stands in SI.
  bool asciiCopies;
  // Some code may need the output in SI or in SO.
  bool shifts;
  // After a reader with shift state, the loop of its texts.
  TableLoop loop;

  // ByBytes: the first bytes of the codes the general path reads, which take more than two bytes.
  std::array<bool, 256> general;
  // ByBytes: a code takes two bytes when its first byte is at least leadFrom and the byte after it
  // one that takesSecond marks, so that the loop finds the next code without waiting for the
  // table. An entry whose code the reader frames otherwise (a byte from 0x80 up that starts no
  // code, a lead byte before a byte below 0x80 that makes no valid code with it) is left to the
  // general path.
  int leadFrom;
  std::array<bool, 256> takesSecond;
  // ByBytes: four-byte codes that start with the two bytes of wideLead (first byte lowest) and go
  // on with two bytes from 0x80 up, as the input set writes its less frequently used characters:
  // indexed by (third byte & 0x7F) | (fourth byte & 0x7F) << 7; wideLead 0 when the set writes none so.
  std::uint16_t wideLead;
  std::array<CompiledCode, 1 << 14> wide;

  // After the escape-sequence reader, the output of its steady codes (see SteadyCodeAt) by kind:
  // of a single byte indexed by the byte, of a pair by (first byte & 0x7F) | (second & 0x7F) << 7.
  std::array<std::array<CompiledCode, 1 << 14>, 3> steady;

  bool stateful() const { return index == TableIndex::ByCode || index == TableIndex::ByOrder; }
};

// The table of a pair, with no entry worked out yet but those of ASCII.
TablePtr<PairTable> MakePairTable(Pair pair);

// Works out codes[index], wide[index] or steady[kind][index].
void WorkOut(PairTable& table, std::uint32_t index);
void WorkOutWide(PairTable& table, std::uint32_t index);
void WorkOutSteady(PairTable& table, SteadyKind kind, std::uint32_t index);

// Converts [begin, end) of input without shift state by the pair's table; see Conversion::Convert.
Conversion::Result ConvertCompiled(PairTable& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                                   std::uint8_t* out, bool last);

}  // namespace wenmap
