// A compiled output code: the bytes one input code or order gives, worked out once, and the shift
// the output needs in front of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/conversion.h"
#include "engine/registry.h"

namespace wenmap {

// What the output got for an input code.
enum class Outcome : std::uint8_t { Kept, Invalid, Unmapped };

// What the output needs in front of a code: nothing, or its shift state to be SI or SO.
enum class NeedsShift : std::uint8_t { None, SI, SO };

struct CompiledCode {
  std::uint32_t bytes = 0;    // output bytes, first lowest; all four are stored, `length` kept
  std::uint8_t length = 0;    // output bytes
  std::uint8_t inLength = 0;  // input bytes the code takes; 0: the general path converts it
  NeedsShift shift = NeedsShift::None;
  Outcome outcome = Outcome::Kept;
};

// For a pair whose reader keeps shift state: the output of every one- or two-byte code
// (indexed by its bytes, first lowest), or where the code-to-order routine reads the shift state
// too, of every order the code sets use (indexed by order - kFirstSymbol, from the first symbol to
// the last telegraph number).
struct OutputTable {
  static constexpr Order kLastOrder = kLastSecondNumber;
  bool byCode;
  std::vector<CompiledCode> codes;
  bool shifts;  // some code needs the output in SI or in SO
  // For the escape-sequence reader, the output of its steady codes (see SteadyCodeAt) by kind:
  // of a single byte indexed by the byte, of a pair by (first byte & 0x7F) | (second & 0x7F) << 7.
  std::array<std::vector<CompiledCode>, 3> steady;
  // Every byte 0x01 ... 0x7F but SO, SI and ESC that the reader takes as a code of its own in SI
  // converts to itself, so that runs of them are copied while the output stands in SI.
  bool asciiCopies = false;
};

// Whether some code of `codes` needs the output in SI or in SO.
template <typename Codes>
bool NeedsShifts(const Codes& codes) {
  return std::any_of(codes.begin(), codes.end(), [](const CompiledCode& code) { return code.shift != NeedsShift::None; });
}

// Whether the compiled code writes `byte` unchanged from an output that stands in SI.
constexpr bool CopiesItself(const CompiledCode& code, int byte) {
  return code.inLength == 1 && code.length == 1 && code.bytes == static_cast<std::uint32_t>(byte) &&
         code.shift != NeedsShift::SO && code.outcome == Outcome::Kept;
}

constexpr OutputShift ShiftState(bool shiftedOut) { return shiftedOut ? OutputShift::SO : OutputShift::SI; }

// Stores a compiled code after the shift it needs; `shiftedOut` is the output's state. The room
// for four output bytes per input byte allows the store of all four.
[[gnu::always_inline]] inline void PutCompiled(const CompiledCode& code, std::uint8_t*& out, bool& shiftedOut,
                                               bool shifts) {
  if (shifts) {
    if (code.shift == NeedsShift::SI && shiftedOut) {
      *out++ = kSI;
      shiftedOut = false;
    } else if (code.shift == NeedsShift::SO && !shiftedOut) {
      *out++ = kSO;
      shiftedOut = true;
    }
  }
  std::memcpy(out, &code.bytes, 4);
  out += code.length;
}

// The output `convert(st, outcome)` gives, written by set Out's writer from either output shift
// state. It is compiled when it writes the same bytes from both, leaving the state alone, or
// writes them after one shift byte that it needs; otherwise inLength stays 0.
template <int Out, typename Convert>
CompiledCode CompileOutput(Convert convert) {
  struct Written {
    std::uint32_t bytes = 0;
    int length = 0;
    OutputShift after;
  };
  CompiledCode entry;
  const auto write = [&](OutputShift from) {
    RunState st;
    st.out = from;
    const CodeWord converted = convert(st, entry.outcome);
    std::array<std::uint8_t, 8> bytes{};
    std::uint8_t* end = bytes.data();
    kCodeSets[Out].write(converted, end, st.out);
    Written written{0, static_cast<int>(end - bytes.data()), st.out};
    std::memcpy(&written.bytes, bytes.data(), 4);
    return written;
  };
  const Written si = write(OutputShift::SI), so = write(OutputShift::SO);
  if (si.length > 4 || so.length > 4) return CompiledCode{};
  if (si.bytes == so.bytes && si.length == so.length && si.after == OutputShift::SI && so.after == OutputShift::SO) {
    entry.bytes = si.bytes;
    entry.length = static_cast<std::uint8_t>(si.length);
  } else if (si.after == OutputShift::SI && so.after == OutputShift::SI && so.length == si.length + 1 &&
             so.bytes == (kSI | si.bytes << 8)) {
    entry.bytes = si.bytes;
    entry.length = static_cast<std::uint8_t>(si.length);
    entry.shift = NeedsShift::SI;
  } else if (si.after == OutputShift::SO && so.after == OutputShift::SO && si.length == so.length + 1 &&
             si.bytes == (kSO | so.bytes << 8)) {
    entry.bytes = so.bytes;
    entry.length = static_cast<std::uint8_t>(so.length);
    entry.shift = NeedsShift::SO;
  } else {
    return CompiledCode{};
  }
  entry.inLength = 1;
  return entry;
}

}  // namespace wenmap
