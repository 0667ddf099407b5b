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
  // A private-use character (Unicode input's, or a scalar order) that the legacy output set holds
  // in its user-defined area goes there before any other reading of the code point; a character
  // that the output set lacks by the mapping but holds by its code point (a scalar order of its
  // own) goes there too.
  MappedOrder Map(Order order) const;
  // The code point of an input order: Unicode input's scalar, a scalar order's, a symbol's by the
  // input set's peer; 0 for the others, which the families number.
  std::uint32_t ScalarOfInput(Order order) const;
  // The scalar order of `scalar` where the legacy output set writes it, else 0.
  Order HeldScalarOrder(std::uint32_t scalar) const;
  // Whether the output set has a code for `order`.
  bool Writes(Order order) const;
  CodeWord Encode(const MappedOrder& mapped, RunState& st, Outcome& outcome) const;
  // Whether the output writes the character of `mapped` together with a mark that may follow it
  // (so that the next code decides its output).
  bool TakesMark(const MappedOrder& mapped) const;
  CodeWord ConvertCode(CodeWord code, RunState& st, Outcome& outcome) const {
    return ConvertOrder(in->toOrder(code, st.in), st, outcome);
  }

  // Reads one code from `cursor`, writes its conversion and counts a substitution. False when
  // the text ended (or reached its cut) before a character, or when the run stops in front of
  // the code.
  bool ConvertNext(RunState& st, InputCursor& cursor, std::uint8_t*& out) const;
  // The code of `letter` and the next code of `cursor` where the output writes the two as one,
  // taking the next code; else `letter`.
  CodeWord WithNextMark(CodeWord letter, RunState& st, InputCursor& cursor) const;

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
