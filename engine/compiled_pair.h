// The compiled path of a pair: the output of every one- and two-byte input code worked out once,
// and a loop that converts a span by table, skipping runs of ASCII a register at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/conversion.h"
#include "engine/pair.h"

namespace wenmap {

// What the output needs in front of a code: nothing, or its shift state to be SI or SO.
enum class NeedsShift : std::uint8_t { None, SI, SO };

struct CompiledCode {
  std::uint32_t bytes = 0;    // output bytes, first lowest; all four are stored, `length` kept
  std::uint8_t length = 0;    // output bytes
  std::uint8_t inLength = 0;  // input bytes the code takes; 0: the general path converts it
  NeedsShift shift = NeedsShift::None;
  Outcome outcome = Outcome::Kept;
};

struct CompiledPair {
  // Indexed by the first input byte | the second << 8; a second byte 0 is the end of the text.
  std::array<CompiledCode, 1 << 16> codes;
  // First bytes of the codes the general path reads, which can take more than two bytes.
  std::array<bool, 256> general;
  // A code of the table takes two bytes when its first byte is at least leadFrom and the byte after
  // it at least secondFrom, so that the loop finds the next code without waiting for the table.
  int leadFrom;
  int secondFrom;
  // The pair's general path for one code, for the codes the table leaves to it.
  bool (*convertNext)(RunState& st, InputCursor& cursor, std::uint8_t*& out);
  // Every byte 0x01 ... 0x7F converts to itself, so runs of them are copied while the output
  // stands in SI.
  bool asciiCopies;
  // Some code needs the output in SI or in SO.
  bool shifts;
};

// The longest code a reader without shift state takes.
inline constexpr int kLongestPlainCode = 4;

namespace compiled_detail {

// The output bytes of a code written from the output shift state `shift`; the state written back.
template <int In, int Out>
std::uint32_t Written(CodeWord code, OutputShift& shift, int& length, Outcome& outcome) {
  RunState st;
  st.out = shift;
  const CodeWord converted = Pair<In, Out>::ConvertCode(code, st, outcome);
  std::array<std::uint8_t, 8> bytes{};
  std::uint8_t* end = bytes.data();
  Pair<In, Out>::out.write(converted, end, st.out);
  shift = st.out;
  length = static_cast<int>(end - bytes.data());
  if (length > 4) return 0;
  std::uint32_t value;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

inline constexpr OutputShift kShiftedOut{FlagOff, FlagOn};

// The entry of the input code whose bytes stand at `text` (`textLength` of them before the end of
// the text). It is compiled when the code writes the same bytes from either output shift state,
// leaving the state alone, or writes them after one shift byte that it needs.
template <int In, int Out>
CompiledCode Compile(const std::uint8_t* text, int textLength) {
  CompiledCode entry;
  RunState st;
  InputCursor cursor{text, text + textLength};
  const CodeWord code = Pair<In, Out>::in.read(cursor, st.in);
  entry.inLength = static_cast<std::uint8_t>(cursor.next - text);
  if (entry.inLength > 2) return CompiledCode{};

  OutputShift fromSI{}, fromSO = kShiftedOut;
  int lengthSI = 0, lengthSO = 0;
  const std::uint32_t inSI = Written<In, Out>(code, fromSI, lengthSI, entry.outcome);
  const std::uint32_t inSO = Written<In, Out>(code, fromSO, lengthSO, entry.outcome);
  if (lengthSI > 4 || lengthSO > 4) return CompiledCode{};
  if (inSI == inSO && lengthSI == lengthSO && fromSI == OutputShift{} && fromSO == kShiftedOut) {
    entry.bytes = inSI;
    entry.length = static_cast<std::uint8_t>(lengthSI);
  } else if (fromSI == OutputShift{} && fromSO == OutputShift{} && lengthSO == lengthSI + 1 &&
             inSO == (kSI | inSI << 8)) {
    entry.bytes = inSI;
    entry.length = static_cast<std::uint8_t>(lengthSI);
    entry.shift = NeedsShift::SI;
  } else if (fromSI == kShiftedOut && fromSO == kShiftedOut && lengthSI == lengthSO + 1 &&
             inSI == (kSO | inSO << 8)) {
    entry.bytes = inSO;
    entry.length = static_cast<std::uint8_t>(lengthSO);
    entry.shift = NeedsShift::SO;
  } else {
    return CompiledCode{};
  }
  return entry;
}

// Finds the bounds of two-byte codes and checks them against every code of the table.
inline bool FindTwoByteBounds(CompiledPair& pair) {
  const auto length = [&](int first, int second) { return pair.codes[first | second << 8].inLength; };
  pair.leadFrom = 256;
  pair.secondFrom = 256;
  for (int first = 0; first < 256; ++first) {
    pair.general[first] = length(first, 0xA1) == 0;
    if (length(first, 0xA1) == 2 && first < pair.leadFrom) pair.leadFrom = first;
  }
  for (int second = 0; pair.leadFrom < 256 && second < 256; ++second) {
    if (length(pair.leadFrom, second) == 2 && second < pair.secondFrom) pair.secondFrom = second;
  }
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const int expected = pair.general[first] ? 0 : first >= pair.leadFrom && second >= pair.secondFrom ? 2 : 1;
      if (length(first, second) != expected) return false;
    }
  }
  return true;
}

}  // namespace compiled_detail

// The table of a pair whose input reader keeps no shift state; null for the other pairs, and for
// a pair whose code lengths do not follow from two bounds.
template <int In, int Out>
std::unique_ptr<CompiledPair> BuildCompiledPair() {
  if constexpr (kCodeSets[In].statefulReader) {
    return nullptr;
  } else {
    auto pair = std::make_unique<CompiledPair>();
    pair->convertNext = Pair<In, Out>::ConvertNext;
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
    pair->shifts = std::any_of(pair->codes.begin(), pair->codes.end(),
                               [](const CompiledCode& code) { return code.shift != NeedsShift::None; });
    pair->asciiCopies = true;
    for (int byte = 1; byte < 0x80; ++byte) {
      for (int second = 0; second < 256; ++second) {
        const CompiledCode& entry = pair->codes[byte | second << 8];
        pair->asciiCopies &= entry.inLength == 1 && entry.length == 1 && entry.bytes == std::uint32_t(byte) &&
                             entry.shift != NeedsShift::SO && entry.outcome == Outcome::Kept;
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

// Converts [begin, end) by the pair's table; see Conversion::Convert.
Conversion::Result ConvertCompiled(const CompiledPair& pair, RunState& st, const std::uint8_t* begin,
                                   const std::uint8_t* end, std::uint8_t* out, bool last);

}  // namespace wenmap
