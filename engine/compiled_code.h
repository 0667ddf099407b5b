// A compiled output code: the bytes one input code or order gives, worked out once, and the shift
// the output needs in front of them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/conversion.h"
#include "engine/registry.h"

namespace wenmap {

// What the output got for an input code; in a table worked out as it is used also what the entry
// is: Pending, not worked out yet (the value of a zeroed entry), or General, a code that the
// general path converts. The conversion loops test it once per code.
enum class Outcome : std::uint8_t { Pending, Kept, Invalid, Unmapped, General };

// What the output needs in front of a code: nothing, or its shift state to be SI or SO.
enum class NeedsShift : std::uint8_t { None, SI, SO };

struct CompiledCode {
  std::uint32_t bytes = 0;    // output bytes, first lowest; all four are stored, `length` kept
  std::uint8_t length = 0;    // output bytes
  std::uint8_t inLength = 0;  // input bytes the code takes; 0: the general path converts it
  NeedsShift shift = NeedsShift::None;
  Outcome outcome = Outcome::Kept;
};

// A table with every byte zero. The system maps its pages as they are first touched, so a table
// whose entries are worked out as the conversion first needs them costs nothing for the others.
template <typename T>
TablePtr<T> MakeZeroedTable() {
  static_assert(std::is_trivially_copyable_v<T> && std::is_aggregate_v<T>);
  void* bytes = std::calloc(1, sizeof(T));
  if (bytes == nullptr) throw std::bad_alloc();
  return TablePtr<T>(static_cast<T*>(bytes));
}

// For a pair whose reader keeps shift state: the output of every one- or two-byte code
// (indexed by its bytes, first lowest), or where the code-to-order routine reads the shift state
// too, of every order the code sets use (indexed by order - kFirstSymbol, from the first symbol to
// the last telegraph number). An entry is worked out the first time the conversion needs it; until
// then it is zero (Pending), and its inLength 0 sends the run loops to the code-by-code path, which
// works it out.
struct OutputTable {
  static constexpr Order kLastOrder = kLastSecondNumber;
  static constexpr std::size_t kOrders = static_cast<std::size_t>(kLastOrder - kFirstSymbol + 1);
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
  // Work out codes[index] or steady[kind][index].
  void (*workOut)(OutputTable& table, std::uint32_t index);
  void (*workOutSteady)(OutputTable& table, SteadyKind kind, std::uint32_t index);
};

// An entry worked out for a table: General, with no output, where the table cannot hold the code's.
constexpr CompiledCode Settled(const CompiledCode& entry) {
  if (entry.inLength != 0) return entry;
  CompiledCode general;
  general.outcome = Outcome::General;
  return general;
}

// Whether the output got a substitute.
constexpr bool Substituted(Outcome outcome) { return outcome == Outcome::Invalid || outcome == Outcome::Unmapped; }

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
