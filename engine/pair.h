// The general per-character path of one code-set pair: read a code, map its order, write the
// output set's code. An instance per pair calls the rows' routines directly.
#pragma once

#include <cstdint>

#include "engine/compiled_code.h"
#include "engine/copy_ascii.h"
#include "engine/conversion.h"
#include "engine/registry.h"

namespace wenmap {

template <int In, int Out>
struct Pair {
  static constexpr const CodeSet& in = kCodeSets[In];
  static constexpr const CodeSet& out = kCodeSets[Out];
  static constexpr OrderTransform transform = TransformOf(in.family, out.family);
  // The scalar value of a character of the input set (of the NSC family after Unicode input).
  static constexpr OrderTransform toUnicode =
      TransformOf(in.family == Family::Unicode ? Family::Nsc : in.family, Family::Unicode);
  // Unicode input reaches the other families as the NSC family's characters and symbols.
  static constexpr bool kFromUnicode = in.family == Family::Unicode && out.family != Family::Unicode;
  static constexpr const CodeSet& symbolsIn = kFromUnicode ? kCodeSets[kNscInternal] : in;

  // The output set's order for the character the input set gave `order`.
  static Order MapOrder(Order order, Outcome& outcome) {
    if (order == kInvalid) {
      outcome = Outcome::Invalid;
      return kFirstSymbol;
    }
    if (IsSingleByteOrder(order)) return order;
    if constexpr (kFromUnicode) {
      const Order scalar = order;
      order = UnicodeToNsc(scalar);
      // A scalar that no character has: the output set's symbol, or character, of the same
      // character by its peer.
      if (order < 0) {
        const Order same = out.peers->OrderOfScalar(static_cast<std::uint32_t>(scalar));
        if (same != kInvalid) return same;
      }
      if (order == kNoNscCounterpart) {
        outcome = Outcome::Unmapped;
        return kFirstSymbol;
      }
    }
    if (IsSymbolOrder(order)) {
      const MappedSymbol symbol = MapSymbol(symbolsIn, out, order);
      if (!symbol.lost) return symbol.order;
      // A symbol that its peer reads as a character (an ideograph of the BIG5 extension) becomes the
      // output set's character.
      const int s = static_cast<int>(order - kFirstSymbol);
      const Order character = CharacterOfScalar(symbolsIn.peers->ScalarOfSymbol(s));
      if (character != kFirstSymbol) return character;
      outcome = Outcome::Unmapped;
      return symbol.order;
    }
    if constexpr (out.family == Family::Unicode) {
      const std::uint32_t peer = in.peers->ScalarOfCharacter(order);
      if (peer != 0) return static_cast<Order>(peer);
    }
    const Order mapped = transform(order);
    if (mapped != kFirstSymbol) return mapped;
    // A character without a counterpart in the output family: the output set's symbol, or
    // character, of the same character by its peer.
    const Order same = out.peers->OrderOfScalar(static_cast<std::uint32_t>(toUnicode(order)));
    if (same != kInvalid) return same;
    outcome = Outcome::Unmapped;
    return mapped;
  }

  // The output set's character of a scalar value, as UTF-8 input reads it; -10000 where it has none.
  static Order CharacterOfScalar(std::uint32_t scalar) {
    if (scalar == 0) return kFirstSymbol;
    if constexpr (out.family == Family::Unicode) {
      return kFirstSymbol;
    } else {
      const Order nsc = UnicodeToNsc(static_cast<Order>(scalar));
      return nsc >= 0 ? TransformOf(Family::Nsc, out.family)(nsc) : kFirstSymbol;
    }
  }

  // The output code of the character the input set gave `order`, or the output set's substitute
  // where it has no code (so never a zero byte).
  static CodeWord ConvertOrder(Order order, RunState& st, Outcome& outcome) {
    outcome = Outcome::Kept;
    const CodeWord result = out.fromOrder(MapOrder(order, outcome), st.out);
    if (!result.zero()) return result;
    if (outcome == Outcome::Kept) outcome = Outcome::Unmapped;
    return out.substitute;
  }

  static CodeWord ConvertCode(CodeWord code, RunState& st, Outcome& outcome) {
    return ConvertOrder(in.toOrder(code, st.in), st, outcome);
  }

  static void Note(RunState& st, Outcome outcome, const std::uint8_t* next, CodeWord code) {
    if (outcome == Outcome::Invalid) st.Note(st.invalid, next, code);
    if (outcome == Outcome::Unmapped) st.Note(st.unmapped, next, code);
  }

  // Reads one code from `cursor`, writes its conversion and counts a substitution. False when
  // the text ended before a character, or when the run stops in front of the code.
  static bool ConvertNext(RunState& st, InputCursor& cursor, std::uint8_t*& o) {
    const std::uint8_t* const start = cursor.next;
    const InputShift inBefore = st.in;
    const CodeWord code = in.read(cursor, st.in);
    if (code.zero()) return false;
    Outcome outcome;
    const OutputShift outBefore = st.out;
    const CodeWord converted = ConvertCode(code, st, outcome);
    Note(st, outcome, cursor.next, code);
    if (outcome == Outcome::Kept || st.policy == SubstitutePolicy::Write) [[likely]] {
      out.write(converted, o, st.out);
      return true;
    }
    // Nothing is written for it; a stop also leaves the input as it stood in front of it.
    st.out = outBefore;
    if (st.policy == SubstitutePolicy::Skip) return true;
    st.in = inBefore;
    cursor.next = start;
    st.stop = start;
    return false;
  }

  // The same with the output of the code, or of its order, taken from `table` where it holds it;
  // the input shift state and the output's are the loop's locals, which the output stores cannot
  // alias.
  [[gnu::always_inline]] static bool ConvertNext(RunState& st, InputShift& shift, InputCursor& cursor,
                                                 std::uint8_t*& o, OutputTable& table, bool& shiftedOut) {
    const CodeWord code = in.read(cursor, shift);
    if (code.zero()) return false;
    const std::uint32_t index = table.byCode ? code.code() : static_cast<std::uint32_t>(in.toOrder(code, shift) - kFirstSymbol);
    if (index < table.size && table.codes[index].outcome == Outcome::Pending) table.workOut(table, index);
    if (index < table.size && table.codes[index].inLength != 0) {
      const CompiledCode& compiled = table.codes[index];
      PutCompiled(compiled, o, shiftedOut, table.shifts);
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(st, compiled.outcome, cursor.next, code);
      return true;
    }
    st.out = ShiftState(shiftedOut);
    Outcome outcome;
    const Order order = table.byCode ? in.toOrder(code, shift) : static_cast<Order>(index) + kFirstSymbol;
    out.write(ConvertOrder(order, st, outcome), o, st.out);
    shiftedOut = st.out == OutputShift::SO;
    Note(st, outcome, cursor.next, code);
    return true;
  }

  // Copies the run of ASCII at the cursor, up to a shift or an escape, where the table writes
  // those bytes unchanged and the output stands in SI.
  [[gnu::always_inline]] static void CopyAsciiInSI(InputCursor& cursor, std::uint8_t*& o, const OutputTable& table,
                                                   bool shiftedOut) {
    if (table.asciiCopies && (!table.shifts || !shiftedOut)) cursor.next = CopyAscii<true>(cursor.next, cursor.end, o);
  }

  // Converts the steady codes from the cursor on, while the reader stands in a steady state,
  // until bytes that are not one or a code that the table leaves to the general path.
  static void ConvertEscapeRun(RunState& st, InputShift& shift, InputCursor& cursor, std::uint8_t*& o,
                            OutputTable& table, bool& shiftedOut) {
    Steady state = SteadyStateOf(shift);
    if (state == Steady::None) return;
    const Steady entered = state;
    for (;;) {
      if (state == Steady::SI) CopyAsciiInSI(cursor, o, table, shiftedOut);
      const SteadyCode code = SteadyCodeAt(state, cursor.next, cursor.end - cursor.next);
      if (code.length == 0) break;
      const std::uint8_t* const bytes = cursor.next + code.length;
      const CodeWord read = code.kind == kSteadySingle ? Bytes(bytes[-1]) : Bytes(bytes[-2], bytes[-1]);
      const std::uint32_t index = read.Byte[0] | (read.Byte[1] & 0x7F) << 7;
      const CompiledCode& compiled = table.steady[code.kind][index];
      if (compiled.inLength == 0) {
        if (compiled.outcome != Outcome::Pending) break;
        table.workOutSteady(table, code.kind, index);
        continue;
      }
      PutCompiled(compiled, o, shiftedOut, table.shifts);
      cursor.next = bytes;
      state = code.after;
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(st, compiled.outcome, cursor.next, read);
    }
    if (state != entered) shift = SteadyShift(state == Steady::SI ? kSteadySingle : kSteadyG1);
  }

  // Converts the codes and shifts of SO/SI input from the cursor on by the table by code, until
  // a code that the reader ends early or that the table leaves to the general path.
  static void ConvertSisoRun(RunState& st, InputShift& shift, InputCursor& cursor, std::uint8_t*& o,
                             const OutputTable& table, bool& shiftedOut) {
    bool inSO = shift.locking == GSet::G1;
    bool shifted = false;
    for (;;) {
      if (!inSO) CopyAsciiInSI(cursor, o, table, shiftedOut);
      if (cursor.AtEnd()) break;
      const std::uint8_t first = *cursor.next;
      if (first == kSO || first == kSI) {
        inSO = first == kSO;
        shifted = true;
        ++cursor.next;
        continue;
      }
      const int length = siso::CodeLength(in.laterBytes, inSO, cursor.next, cursor.end - cursor.next);
      if (length == 0) break;
      const CodeWord code = Bytes(first, length == 2 ? cursor.next[1] : 0);
      const CompiledCode& compiled = table.codes[code.code()];
      if (compiled.inLength == 0) break;
      PutCompiled(compiled, o, shiftedOut, table.shifts);
      cursor.next += length;
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(st, compiled.outcome, cursor.next, code);
    }
    if (shifted) {
      shift.locking = inSO ? GSet::G1 : GSet::G0;
    }
  }

  // One text without zero bytes, with the outputs of `table` when given. Held bytes of an
  // unrecognised escape sequence are given back before the text ends. Output that stands out of
  // SI at the end of the text gets an SI, after which its next double-byte code opens with SO
  // again; a text that a stop ends is left as it stands. Given `cut`, the text goes on after `end`:
  // no code is started at or after `cut`, which the caller chose so that no code before it reaches
  // `end`, and the text is left open.
  [[gnu::flatten]] static Conversion::Result Text(RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                                                  std::uint8_t* o, OutputTable* table, const std::uint8_t* cut) {
    InputCursor cursor{begin, end};
    const std::uint8_t* const limit = cut != nullptr ? cut : end;
    if (table == nullptr) {
      while ((cursor.next < limit || st.in.heldCount != 0) && ConvertNext(st, cursor, o)) {
      }
    } else {
      bool shiftedOut = st.out == OutputShift::SO;
      InputShift shift = st.in;
      do {
        if constexpr (in.runs == CodeSet::Runs::Escape) ConvertEscapeRun(st, shift, cursor, o, *table, shiftedOut);
        if constexpr (in.runs == CodeSet::Runs::SoSi) ConvertSisoRun(st, shift, cursor, o, *table, shiftedOut);
      } while ((cursor.next < limit || shift.heldCount != 0) && ConvertNext(st, shift, cursor, o, *table, shiftedOut));
      st.in = shift;
      st.out = ShiftState(shiftedOut);
    }
    if (cut == nullptr && out.closesWithSI && !st.in.InSI() && st.stop == nullptr) {
      out.write(Bytes(kSI), o, st.out);
      st.out = OutputShift::SI;
    }
    return {cursor.next, o};
  }
};

}  // namespace wenmap
