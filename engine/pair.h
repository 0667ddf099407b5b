// The per-character path of one code-set pair: read a code, map its order, write the output set's
// code, by the routines of the two registry rows; and the loops of the readers with shift state.
#pragma once

#include <cstdint>

#include "engine/compiled_code.h"
#include "engine/conversion.h"
#include "engine/registry.h"

namespace wenmap {

// The longest thing a reader takes at once: a code of four bytes, or an escape sequence.
inline constexpr int kLongestCode = 4;

struct PairTable;
struct Pair;

// The loop of a text after a reader with shift state, by the pair's table (see Pair::Text).
using TableLoop = void (*)(const Pair& pair, RunState& st, PairTable& table, InputCursor& cursor, std::uint8_t*& out,
                           const std::uint8_t* limit);

struct Pair {
  const CodeSet* in;
  const CodeSet* out;

  // The output code of the character the input set gave `order`, or the output set's substitute
  // where it has no code (so never a zero byte).
  CodeWord ConvertOrder(Order order, RunState& st, Outcome& outcome) const { return Encode(Map(order), st, outcome); }
  // The two steps of ConvertOrder: the order in the output set's numbering, which no shift state
  // changes, and its code.
  MappedOrder Map(Order order) const { return MapOrder(in->mapping(), out->mapping(), order); }
  CodeWord Encode(const MappedOrder& mapped, RunState& st, Outcome& outcome) const;
  CodeWord ConvertCode(CodeWord code, RunState& st, Outcome& outcome) const {
    return ConvertOrder(in->toOrder(code, st.in), st, outcome);
  }

  // Reads one code from `cursor`, writes its conversion and counts a substitution. False when
  // the text ended (or reached its cut) before a character, or when the run stops in front of
  // the code.
  bool ConvertNext(RunState& st, InputCursor& cursor, std::uint8_t*& out) const;

  // One text without zero bytes, with the outputs of `table` when given. Held bytes of an
  // unrecognised escape sequence are given back before the text ends. Output that stands out of
  // SI at the end of the text gets an SI, after which its next double-byte code opens with SO
  // again; a text that a stop ends is left as it stands. Given `cut`, the text goes on after `end`:
  // nothing is started at or after `cut`, at most kLongestCode bytes before `end`, and the text is
  // left open.
  Conversion::Result Text(RunState& st, const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                          PairTable* table, const std::uint8_t* cut) const;
};

// The table loop of the pair's input set for an output with shifts or without; null where its
// reader keeps no shift state.
TableLoop TableLoopOf(const Pair& pair, bool shifts);

}  // namespace wenmap
