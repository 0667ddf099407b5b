// The compiled paths of a pair: the output of every one- and two-byte input code, or for a reader
// with shift state of every order, worked out as the conversion first meets it, and a loop that
// converts a span by the code table, skipping runs of ASCII a register at a time.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/compiled_code.h"
#include "engine/conversion.h"
#include "engine/pair.h"

namespace wenmap {

struct CompiledPair {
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
  // The pair's general path for one code, for the codes the table leaves to it.
  bool (*convertNext)(RunState& st, InputCursor& cursor, std::uint8_t*& out);
  // Works out codes[index], or with `wide` wide[index].
  void (*workOut)(CompiledPair& pair, std::uint32_t index, bool wide);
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

// The longest code a reader without shift state takes.
inline constexpr int kLongestPlainCode = 4;

namespace compiled_detail {

// The entry of the input code whose bytes stand at `text` (`textLength` of them before the end of
// the text); inLength 0 when the reader takes other than `expected` bytes or the output does not
// compile, or needs a shift where the pair's output has none.
template <int In, int Out>
CompiledCode Compile(const std::uint8_t* text, int textLength, int expected) {
  RunState st;
  InputCursor cursor{text, text + textLength};
  const CodeWord code = Pair<In, Out>::in.read(cursor, st.in);
  if (cursor.next - text != expected) return CompiledCode{};
  CompiledCode entry = CompileOutput<Out>(
      [&](RunState& state, Outcome& outcome) { return Pair<In, Out>::ConvertCode(code, state, outcome); });
  if (entry.shift != NeedsShift::None && !kCodeSets[Out].closesWithSI) return CompiledCode{};
  if (entry.inLength != 0) entry.inLength = static_cast<std::uint8_t>(expected);
  return entry;
}

// How many bytes the reader takes of `first`, `second` and two more bytes; a second byte 0 ends
// the text after the first.
template <int In>
int ReadLength(int first, int second) {
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                                0xA1, 0xA1};
  InputShift shift;
  InputCursor cursor{text, text + (second == 0 ? 1 : kLongestPlainCode)};
  kCodeSets[In].read(cursor, shift);
  return static_cast<int>(cursor.next - text);
}

// The entry of the code at codes[index], taken as two bytes where the bounds say so.
template <int In, int Out>
CompiledCode CompileByBytes(const CompiledPair& pair, std::uint32_t index) {
  const int first = static_cast<int>(index & 0xFF), second = static_cast<int>(index >> 8);
  if (first == 0) return {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                                0xA1, 0xA1};
  const int expected = 1 + (first >= pair.leadFrom && pair.takesSecond[second]);
  return Compile<In, Out>(text, second == 0 ? 1 : kLongestPlainCode, expected);
}

// The entry of the four-byte code at wide[index].
template <int In, int Out>
CompiledCode CompileWide(const CompiledPair& pair, std::uint32_t index) {
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(pair.wideLead & 0xFF),
                                                static_cast<std::uint8_t>(pair.wideLead >> 8),
                                                static_cast<std::uint8_t>(0x80 | (index & 0x7F)),
                                                static_cast<std::uint8_t>(0x80 | index >> 7)};
  return Compile<In, Out>(text, kLongestPlainCode, kLongestPlainCode);
}

// The entry of the scalar value `index`, from its UTF-8 sequence.
template <int In, int Out>
CompiledCode CompileScalar(std::uint32_t index) {
  const auto scalar = static_cast<Order>(index);
  if (scalar == 0) return {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
  if (IsSurrogate(scalar)) return CompiledCode{};
  const CodeWord code = scalar < 0x80 ? Bytes(static_cast<std::uint8_t>(scalar)) : utf8::FromOrder(scalar);
  const int length = utf8::SequenceLength(code.Byte[0]);
  return Compile<In, Out>(code.Byte.data(), length, length);
}

template <int In, int Out>
void WorkOut(CompiledPair& pair, std::uint32_t index, bool wide) {
  if (wide) {
    pair.wide[index] = Settled(CompileWide<In, Out>(pair, index));
  } else {
    pair.codes[index] = Settled(pair.byScalar ? CompileScalar<In, Out>(index) : CompileByBytes<In, Out>(pair, index));
  }
}

// Which codes take two bytes, and the first bytes of longer ones, from what the reader takes.
template <int In>
void FindCodeLengths(CompiledPair& pair) {
  for (int first = 0; first < 256; ++first) pair.general[first] = ReadLength<In>(first, 0xA1) > 2;
  pair.leadFrom = 256;
  for (int first = 1; first < 256 && pair.leadFrom == 256; ++first) {
    if (ReadLength<In>(first, 0xA1) == 2) pair.leadFrom = first;
  }
  for (int second = 0; second < 256; ++second) {
    pair.takesSecond[second] = pair.leadFrom < 256 && ReadLength<In>(pair.leadFrom, second) == 2;
  }
}

// Whether every byte 0x01 ... 0x7F is a code of its own, whatever follows, that converts to itself.
template <int In>
bool AsciiCopiesItself(CompiledPair& pair) {
  for (std::uint32_t byte = 1; byte < 0x80; ++byte) {
    if (!pair.byScalar) {
      for (int second = 0; second < 256; ++second) {
        if (ReadLength<In>(static_cast<int>(byte), second) != 1) return false;
      }
    }
    pair.workOut(pair, byte, false);
    if (!CopiesItself(pair.codes[byte], static_cast<int>(byte))) return false;
  }
  return true;
}

}  // namespace compiled_detail

// The table of a pair whose input reader keeps no shift state, with no entry worked out yet but
// those of ASCII; null for the other pairs.
template <int In, int Out>
TablePtr<CompiledPair> MakeCompiledPair() {
  if constexpr (kCodeSets[In].statefulReader) {
    return nullptr;
  } else {
    auto pair = MakeZeroedTable<CompiledPair>();
    pair->byScalar = kCodeSets[In].family == Family::Unicode;
    pair->convertNext = static_cast<bool (*)(RunState&, InputCursor&, std::uint8_t*&)>(Pair<In, Out>::ConvertNext);
    pair->workOut = compiled_detail::WorkOut<In, Out>;
    pair->shifts = kCodeSets[Out].closesWithSI;
    if (!pair->byScalar) {
      compiled_detail::FindCodeLengths<In>(*pair);
      OutputShift unused = OutputShift::SI;
      const CodeWord lead = Pair<In, Out>::in.fromOrder(kFirstLessFrequent, unused);
      if (lead.Byte[2] != 0 && lead.Byte[3] != 0) pair->wideLead = static_cast<std::uint16_t>(lead.Byte[0] | lead.Byte[1] << 8);
    }
    pair->asciiCopies = compiled_detail::AsciiCopiesItself<In>(*pair);
    return pair;
  }
}

namespace compiled_detail {

template <int In, int Out>
void WorkOutOutput(OutputTable& table, std::uint32_t index) {
  using P = Pair<In, Out>;
  CompiledCode entry;
  if (table.byCode) {
    const CodeWord code = Bytes(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8));
    entry = CompileOutput<Out>([&](RunState& st, Outcome& outcome) { return P::ConvertCode(code, st, outcome); });
  } else {
    const Order order = kFirstSymbol + static_cast<Order>(index);
    entry = CompileOutput<Out>([&](RunState& st, Outcome& outcome) { return P::ConvertOrder(order, st, outcome); });
  }
  if (entry.shift != NeedsShift::None && !table.shifts) entry = CompiledCode{};
  table.codes[index] = Settled(entry);
}

// A steady code's output, taken from the table by its order.
template <int In, int Out>
void WorkOutSteady(OutputTable& table, SteadyKind kind, std::uint32_t index) {
  const auto first = static_cast<std::uint8_t>(index & 0x7F), second = static_cast<std::uint8_t>(index >> 7);
  const bool single = kind == kSteadySingle;
  const bool graphic = first >= 0x21 && first <= 0x7E && second >= 0x21 && second <= 0x7E;
  CompiledCode entry;
  if (single || graphic) {
    InputShift shift = SteadyShift(kind);
    const CodeWord code = single ? Bytes(static_cast<std::uint8_t>(index)) : Bytes(first, second);
    const auto order = static_cast<std::uint32_t>(Pair<In, Out>::in.toOrder(code, shift) - kFirstSymbol);
    if (order < table.size) {
      if (table.codes[order].outcome == Outcome::Pending) WorkOutOutput<In, Out>(table, order);
      entry = table.codes[order];
    }
  }
  table.steady[kind][index] = Settled(entry);
}

}  // namespace compiled_detail

// The output table of a pair whose reader keeps shift state, with the entries of ASCII worked
// out; null for the other pairs.
template <int In, int Out>
TablePtr<OutputTable> MakeOutputTable() {
  if constexpr (!kCodeSets[In].statefulReader) {
    return nullptr;
  } else {
    auto table = MakeZeroedTable<OutputTable>();
    table->byCode = !kCodeSets[In].statefulOrder;
    table->size = table->byCode ? table->codes.size() : OutputTable::kOrders;
    table->shifts = kCodeSets[Out].closesWithSI;
    table->workOut = compiled_detail::WorkOutOutput<In, Out>;
    table->workOutSteady = compiled_detail::WorkOutSteady<In, Out>;
    // The codes of single bytes in SI: by code, or the escape reader's steady ones.
    table->asciiCopies = table->byCode || kCodeSets[In].runs == CodeSet::Runs::Escape;
    for (std::uint32_t byte = 1; byte < 0x80 && table->asciiCopies; ++byte) {
      if (byte == kSO || byte == kSI || byte == kESC) continue;
      if (table->byCode) {
        table->workOut(*table, byte);
      } else {
        table->workOutSteady(*table, kSteadySingle, byte);
      }
      const CompiledCode& single = table->byCode ? table->codes[byte] : table->steady[kSteadySingle][byte];
      table->asciiCopies = CopiesItself(single, static_cast<int>(byte));
    }
    return table;
  }
}

// Converts [begin, end) by the pair's table; see Conversion::Convert.
Conversion::Result ConvertCompiled(CompiledPair& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                                   std::uint8_t* out, bool last);

}  // namespace wenmap
