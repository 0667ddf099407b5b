// The compiled paths of a pair: the output of every one- and two-byte input code, or for a reader
// with shift state of every order, worked out once, and a loop that converts a span by the code
// table, skipping runs of ASCII a register at a time.
#pragma once

#include <algorithm>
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
  std::array<CompiledCode, 1 << 16> codes;
  bool byScalar = false;
  bool complete = false;  // byScalar: every scalar value but the surrogates has its entry
  // First bytes of the codes the general path reads, which can take more than two bytes.
  std::array<bool, 256> general;
  // A code of the table takes two bytes when its first byte is at least leadFrom and the byte after
  // it one that takesSecond marks, so that the loop finds the next code without waiting for the
  // table.
  int leadFrom;
  std::array<bool, 256> takesSecond;
  // The pair's general path for one code, for the codes the table leaves to it.
  bool (*convertNext)(RunState& st, InputCursor& cursor, std::uint8_t*& out);
  // Every byte 0x01 ... 0x7F converts to itself, so runs of them are copied while the output
  // stands in SI.
  bool asciiCopies;
  // Some code needs the output in SI or in SO.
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
// the text); inLength 0 when the reader takes more than two bytes or the output does not compile.
template <int In, int Out>
CompiledCode Compile(const std::uint8_t* text, int textLength, int longest = 2) {
  RunState st;
  InputCursor cursor{text, text + textLength};
  const CodeWord code = Pair<In, Out>::in.read(cursor, st.in);
  const auto taken = static_cast<std::uint8_t>(cursor.next - text);
  if (taken > longest) return CompiledCode{};
  CompiledCode entry = CompileOutput<Out>(
      [&](RunState& state, Outcome& outcome) { return Pair<In, Out>::ConvertCode(code, state, outcome); });
  if (entry.inLength != 0) entry.inLength = taken;
  return entry;
}

// Finds the bounds of two-byte codes and checks them against every code of the table.
inline bool FindTwoByteBounds(CompiledPair& pair) {
  const auto length = [&](int first, int second) { return pair.codes[first | second << 8].inLength; };
  pair.leadFrom = 256;
  for (int first = 0; first < 256; ++first) {
    pair.general[first] = length(first, 0xA1) == 0;
    if (length(first, 0xA1) == 2 && first < pair.leadFrom) pair.leadFrom = first;
  }
  for (int second = 0; second < 256; ++second) {
    pair.takesSecond[second] = pair.leadFrom < 256 && length(pair.leadFrom, second) == 2;
  }
  // The loop leaves every code of a general first byte to the general path.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; !pair.general[first] && second < 256; ++second) {
      const int expected = first >= pair.leadFrom && pair.takesSecond[second] ? 2 : 1;
      if (length(first, second) != expected) return false;
    }
  }
  return true;
}

// The four-byte codes of the table's wide lead, when the input set writes its first less
// frequently used character in four bytes.
template <int In, int Out>
void CompileWideCodes(CompiledPair& pair) {
  OutputShift unused = OutputShift::SI;
  const CodeWord lead = Pair<In, Out>::in.fromOrder(kFirstLessFrequent, unused);
  pair.wideLead = 0;
  if (lead.Byte[2] == 0 || lead.Byte[3] == 0) return;
  pair.wideLead = static_cast<std::uint16_t>(lead.Byte[0] | lead.Byte[1] << 8);
  for (int index = 0; index < static_cast<int>(pair.wide.size()); ++index) {
    const std::uint8_t text[kLongestPlainCode] = {lead.Byte[0], lead.Byte[1], static_cast<std::uint8_t>(0x80 | (index & 0x7F)),
                                                  static_cast<std::uint8_t>(0x80 | index >> 7)};
    RunState st;
    InputCursor cursor{text, text + kLongestPlainCode};
    const CodeWord code = Pair<In, Out>::in.read(cursor, st.in);
    CompiledCode& entry = pair.wide[index];
    entry = CompileOutput<Out>(
        [&](RunState& state, Outcome& outcome) { return Pair<In, Out>::ConvertCode(code, state, outcome); });
    if (entry.inLength != 0) entry.inLength = static_cast<std::uint8_t>(cursor.next - text);
    if (entry.inLength != kLongestPlainCode) entry.inLength = 0;
  }
}

// Unicode input: the entry of every scalar value below 0x10000, from its UTF-8 sequence; longer
// sequences and ill-formed ones go to the general path.
template <int In, int Out>
std::unique_ptr<CompiledPair> BuildScalarTable() {
  auto pair = std::make_unique<CompiledPair>();
  pair->byScalar = true;
  pair->convertNext = static_cast<bool (*)(RunState&, InputCursor&, std::uint8_t*&)>(Pair<In, Out>::ConvertNext);
  pair->codes[0] = {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
  for (Order scalar = 1; scalar < 0x10000; ++scalar) {
    if (IsSurrogate(scalar)) continue;
    const CodeWord code = scalar < 0x80 ? Bytes(static_cast<std::uint8_t>(scalar)) : utf8::FromOrder(scalar);
    const int length = utf8::SequenceLength(code.Byte[0]);
    pair->codes[scalar] = Compile<In, Out>(code.Byte.data(), length, length);
  }
  pair->shifts = NeedsShifts(pair->codes);
  pair->complete = true;
  for (Order scalar = 0; scalar < 0x10000; ++scalar) {
    pair->complete &= IsSurrogate(scalar) || pair->codes[scalar].inLength != 0;
  }
  pair->asciiCopies = true;
  for (int byte = 1; byte < 0x80; ++byte) {
    pair->asciiCopies &= CopiesItself(pair->codes[byte], byte);
  }
  return pair;
}

}  // namespace compiled_detail

// The table of a pair whose input reader keeps no shift state; null for the other pairs, and for
// a pair whose code lengths do not follow from two bounds.
template <int In, int Out>
std::unique_ptr<CompiledPair> BuildCompiledPair() {
  if constexpr (kCodeSets[In].statefulReader) {
    return nullptr;
  } else if constexpr (kCodeSets[In].family == Family::Unicode) {
    return compiled_detail::BuildScalarTable<In, Out>();
  } else {
    auto pair = std::make_unique<CompiledPair>();
    pair->convertNext = static_cast<bool (*)(RunState&, InputCursor&, std::uint8_t*&)>(Pair<In, Out>::ConvertNext);
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        CompiledCode& entry = pair->codes[first | second << 8];
        if (first == 0) {
          entry = {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
          continue;
        }
        // Two more bytes after the pair show whether the reader takes more than two; a second
        // byte 0 ends the text after the first.
        const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(first),
                                                      static_cast<std::uint8_t>(second), 0xA1, 0xA1};
        entry = compiled_detail::Compile<In, Out>(text, second == 0 ? 1 : kLongestPlainCode);
      }
    }
    if (!compiled_detail::FindTwoByteBounds(*pair)) return nullptr;
    pair->shifts = NeedsShifts(pair->codes);
    compiled_detail::CompileWideCodes<In, Out>(*pair);
    pair->asciiCopies = true;
    for (int byte = 1; byte < 0x80; ++byte) {
      for (int second = 0; second < 256; ++second) {
        pair->asciiCopies &= CopiesItself(pair->codes[byte | second << 8], byte);
      }
    }
    return pair;
  }
}

// The pair's table, worked out the first time a conversion of the pair asks for it and constant
// from then on, so that every conversion of the pair shares it.
template <int In, int Out>
const CompiledPair* CompilePair() {
  static const std::unique_ptr<const CompiledPair> pair = BuildCompiledPair<In, Out>();
  return pair.get();
}

// The steady codes' outputs, taken from the table by order.
template <int In, int Out>
void CompileSteadyCodes(OutputTable& table) {
  const auto compile = [&](SteadyKind kind, CodeWord code) {
    InputShift shift = SteadyShift(kind);
    const auto index = static_cast<std::size_t>(Pair<In, Out>::in.toOrder(code, shift) - kFirstSymbol);
    return index < table.codes.size() ? table.codes[index] : CompiledCode{};
  };
  table.steady[kSteadySingle].resize(256);
  for (int byte = 0; byte < 256; ++byte) {
    table.steady[kSteadySingle][byte] = compile(kSteadySingle, Bytes(static_cast<std::uint8_t>(byte)));
  }
  for (const SteadyKind kind : {kSteadyG1, kSteadyG2}) {
    table.steady[kind].resize(1 << 14);
    for (int first = 0x21; first <= 0x7E; ++first) {
      for (int second = 0x21; second <= 0x7E; ++second) {
        table.steady[kind][first | second << 7] =
            compile(kind, Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)));
      }
    }
  }
}

// The output table of a pair whose reader keeps shift state; null for the other pairs.
template <int In, int Out>
std::unique_ptr<OutputTable> BuildOutputTable() {
  using P = Pair<In, Out>;
  if constexpr (!kCodeSets[In].statefulReader) {
    return nullptr;
  } else {
    auto table = std::make_unique<OutputTable>();
    table->byCode = !kCodeSets[In].statefulOrder;
    if (table->byCode) {
      table->codes.resize(1 << 16);
      for (std::size_t index = 0; index < table->codes.size(); ++index) {
        const CodeWord code = Bytes(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8));
        table->codes[index] = CompileOutput<Out>(
            [&](RunState& st, Outcome& outcome) { return P::ConvertCode(code, st, outcome); });
      }
    } else {
      table->codes.resize(static_cast<std::size_t>(OutputTable::kLastOrder - kFirstSymbol + 1));
      for (std::size_t index = 0; index < table->codes.size(); ++index) {
        const Order order = kFirstSymbol + static_cast<Order>(index);
        table->codes[index] = CompileOutput<Out>(
            [&](RunState& st, Outcome& outcome) { return P::ConvertOrder(order, st, outcome); });
      }
    }
    table->shifts = NeedsShifts(table->codes);
    if constexpr (kCodeSets[In].runs == CodeSet::Runs::Escape) CompileSteadyCodes<In, Out>(*table);
    // The codes of single bytes in SI: by code, or the escape reader's steady ones.
    const std::vector<CompiledCode>& singles = table->byCode ? table->codes : table->steady[kSteadySingle];
    table->asciiCopies = !singles.empty();
    for (int byte = 1; byte < 0x80 && table->asciiCopies; ++byte) {
      table->asciiCopies = byte == kSO || byte == kSI || byte == kESC || CopiesItself(singles[byte], byte);
    }
    return table;
  }
}

// The pair's output table, worked out once like its code table.
template <int In, int Out>
const OutputTable* CompileOutputs() {
  static const std::unique_ptr<const OutputTable> table = BuildOutputTable<In, Out>();
  return table.get();
}

// Converts [begin, end) by the pair's table; see Conversion::Convert.
Conversion::Result ConvertCompiled(const CompiledPair& pair, RunState& st, const std::uint8_t* begin,
                                   const std::uint8_t* end, std::uint8_t* out, bool last);

}  // namespace wenmap
