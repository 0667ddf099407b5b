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
// general path converts. PrivateUse is kept too, and counted: a user-defined character read or
// written as a private-use character. The conversion loops test it once per code.
enum class Outcome : std::uint8_t { Pending, Kept, Invalid, Unmapped, PrivateUse, General };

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

// An entry worked out for a table: General, with no output, where the table cannot hold the code's.
constexpr CompiledCode Settled(const CompiledCode& entry) {
  if (entry.inLength != 0) return entry;
  CompiledCode general;
  general.outcome = Outcome::General;
  return general;
}

// Whether the output got a substitute.
constexpr bool Substituted(Outcome outcome) { return outcome == Outcome::Invalid || outcome == Outcome::Unmapped; }

// Whether the code is counted: substituted, or a user-defined character. One range, for the
// conversion loops, which test it at every line end.
constexpr bool Counted(Outcome outcome) { return outcome >= Outcome::Invalid && outcome <= Outcome::PrivateUse; }
static_assert(Counted(Outcome::Invalid) && Counted(Outcome::Unmapped) && !Counted(Outcome::General));

// Whether the compiled code writes `byte` unchanged from an output that stands in SI.
constexpr bool CopiesItself(const CompiledCode& code, int byte) {
  return code.inLength == 1 && code.length == 1 && code.bytes == static_cast<std::uint32_t>(byte) &&
         code.shift != NeedsShift::SO && code.outcome == Outcome::Kept;
}

// Counts a substituted code in a conversion loop: in the loop where only the count changes, else
// by `noteOutOfLine(kind)`, for the first of its kind and for a run that records every one.
template <typename NoteOutOfLine>
[[gnu::always_inline]] inline void CountSubstitution(RunState& st, Outcome outcome, NoteOutOfLine noteOutOfLine) {
  SubstitutionCount& kind = outcome == Outcome::Invalid    ? st.invalid
                            : outcome == Outcome::Unmapped ? st.unmapped
                                                           : st.privateUse;
  if (kind.count != 0 && !st.recording) {
    ++kind.count;
  } else {
    noteOutOfLine(kind);
  }
}

constexpr OutputShift::Locking ShiftState(bool shiftedOut) { return shiftedOut ? OutputShift::SO : OutputShift::SI; }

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

// The output `convert(st, outcome)` gives, written by set `out`'s writer from either locking shift
// (from SI alone for an output without shifts, whose routines leave the state alone). It is
// compiled when it writes the same bytes from both, leaving the state alone, or writes them after
// one shift byte that it needs; otherwise inLength stays 0. It is written with G3 holding none of
// the planes, so that a code whose bytes depend on what G3 holds designates it, and is not compiled.
template <typename Convert>
CompiledCode CompileOutput(const CodeSet& out, Convert convert) {
  struct Written {
    std::uint32_t bytes = 0;
    int length = 0;
    OutputShift after;
  };
  CompiledCode entry;
  const auto write = [&](OutputShift::Locking from) {
    RunState st;
    st.out = OutputShift(from, kForeignSet);
    const CodeWord converted = convert(st, entry.outcome);
    std::array<std::uint8_t, 8> bytes{};
    std::uint8_t* end = bytes.data();
    out.write(converted, end, st.out);
    Written written{0, static_cast<int>(end - bytes.data()), st.out};
    std::memcpy(&written.bytes, bytes.data(), 4);
    return written;
  };
  const Written si = write(OutputShift::SI);
  // An output that never shifts out of SI writes the same from both states.
  const Written so =
      out.closesWithSI ? write(OutputShift::SO) : Written{si.bytes, si.length, {OutputShift::SO, si.after.g3}};
  if (si.length > 4 || so.length > 4) return CompiledCode{};
  if (si.after.g3 != kForeignSet || so.after.g3 != kForeignSet) return CompiledCode{};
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
