// The per-character path of a pair, and the table-driven loops of the readers with shift state.
#include "engine/pair.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/compiled_pair.h"
#include "codesets/peer_codes.h"
#include "engine/copy_ascii.h"

namespace wenmap {

namespace {

constexpr Outcome OutcomeOf(Mapped how) {
  switch (how) {
    case Mapped::Invalid:
      return Outcome::Invalid;
    case Mapped::Unmapped:
      return Outcome::Unmapped;
    case Mapped::PrivateUse:
      return Outcome::PrivateUse;
    case Mapped::Kept:
      break;
  }
  return Outcome::Kept;
}

void Note(RunState& st, Outcome outcome, const std::uint8_t* next, CodeWord code) {
  if (outcome == Outcome::Invalid) st.Note(st.invalid, next, code);
  if (outcome == Outcome::Unmapped) st.Note(st.unmapped, next, code);
  if (outcome == Outcome::PrivateUse) st.Note(st.privateUse, next, code);
}

// Counts a substituted code of a run loop whose bytes end at `next`.
[[gnu::always_inline]] inline void NoteInRun(RunState& st, Outcome outcome, const std::uint8_t* next, CodeWord code) {
  CountSubstitution(st, outcome, [&](SubstitutionCount& kind) { st.Note(kind, next, code); });
}

// Reads one code of input set In and writes its output, taken from the table where it holds it:
// the step for what the runs leave. False when the text ended (or reached its cut) before a
// character. Out of line, so that the loops' locals stay in registers.
template <int In>
[[gnu::noinline]] bool ConvertNextByTable(const Pair& pair, RunState& st, PairTable& table, InputCursor& cursor,
                                          std::uint8_t*& o) {
  constexpr const CodeSet& in = kCodeSets[In];
  const CodeWord code = in.read(cursor, st.in);
  if (code.zero()) return false;
  const std::uint32_t index =
      table.index == TableIndex::ByCode ? code.code() : static_cast<std::uint32_t>(in.toOrder(code, st.in) - kFirstSymbol);
  if (index < table.size && table.codes[index].outcome == Outcome::Pending) WorkOut(table, index);
  if (index < table.size && table.codes[index].inLength != 0) {
    const CompiledCode& compiled = table.codes[index];
    bool shiftedOut = st.out == OutputShift::SO;
    PutCompiled(compiled, o, shiftedOut, table.shifts);
    st.out = ShiftState(shiftedOut);
    if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(st, compiled.outcome, cursor.next, code);
    return true;
  }
  Outcome outcome;
  const Order order = table.index == TableIndex::ByCode ? in.toOrder(code, st.in) : static_cast<Order>(index) + kFirstSymbol;
  pair.out->write(pair.ConvertOrder(order, st, outcome), o, st.out);
  Note(st, outcome, cursor.next, code);
  return true;
}

// Where a run loop stands, in locals of its own: the stores to the output could alias the cursor,
// the run state and the table, whose fields the loop reads once.
template <bool kShifts>
struct RunPosition {
  const std::uint8_t* p;
  const std::uint8_t* end;
  std::uint8_t* out;
  bool shifted;  // the output stands in SO
  bool copies;   // the table's asciiCopies

  RunPosition(const InputCursor& cursor, std::uint8_t* o, const RunState& st, const PairTable& table)
      : p(cursor.next), end(cursor.end), out(o), shifted(st.out == OutputShift::SO), copies(table.asciiCopies) {}
  void Leave(InputCursor& cursor, std::uint8_t*& o, RunState& st) const {
    cursor.next = p;
    o = out;
    st.out = ShiftState(shifted);
  }

  // Copies the run of ASCII at p, up to a shift or an escape, where the table writes those
  // bytes unchanged and the output stands in SI.
  [[gnu::always_inline]] void CopyAsciiInSI() {
    if (copies && (!kShifts || !shifted)) p = CopyAscii<true>(p, end, out);
  }
};

// Converts the steady codes from the cursor on, while the reader stands in a steady state,
// until bytes that are not one or a code that the table leaves to the general path.
template <bool kShifts>
[[gnu::always_inline]] inline void ConvertEscapeRun(RunState& st, PairTable& table, InputCursor& cursor,
                                                    std::uint8_t*& o) {
  Steady state = SteadyStateOf(st.in);
  if (state == Steady::None) return;
  const Steady entered = state;
  RunPosition<kShifts> at(cursor, o, st, table);
  for (;;) {
    if (state == Steady::SI) at.CopyAsciiInSI();
    const SteadyCode code = SteadyCodeAt(state, at.p, at.end - at.p);
    if (code.length == 0) break;
    const std::uint8_t* const bytes = at.p + code.length;
    const CodeWord read = code.kind == kSteadySingle ? Bytes(bytes[-1]) : Bytes(bytes[-2], bytes[-1]);
    const std::uint32_t index = read.Byte[0] | (read.Byte[1] & 0x7F) << 7;
    const CompiledCode& compiled = table.steady[code.kind][index];
    if (compiled.inLength == 0) {
      if (compiled.outcome != Outcome::Pending) break;
      WorkOutSteady(table, code.kind, index);
      continue;
    }
    if (compiled.outcome != Outcome::Kept) [[unlikely]] NoteInRun(st, compiled.outcome, bytes, read);
    PutCompiled(compiled, at.out, at.shifted, kShifts);
    at.p = bytes;
    state = code.after;
  }
  at.Leave(cursor, o, st);
  if (state != entered) st.in = SteadyShift(state == Steady::SI ? kSteadySingle : kSteadyG1);
}

// Converts the codes and shifts of SO/SI input from the cursor on by the table by code, until
// a code that the reader ends early or that the table leaves to the general path.
template <LaterBytes kLater, bool kShifts>
[[gnu::always_inline]] inline void ConvertSisoRun(RunState& st, PairTable& table, InputCursor& cursor,
                                                  std::uint8_t*& o) {
  bool inSO = st.in.locking == GSet::G1;
  const CompiledCode* const codes = table.codes.data();
  RunPosition<kShifts> at(cursor, o, st, table);
  // Writes the output of the code of `length` bytes at p; false where the table leaves it to the
  // general path. Called with the length of each state, a constant, which keeps the step to the
  // next code short; a substitution is counted first, so that no pointer waits on the count.
  const auto convert = [&](CodeWord code, int length) __attribute__((always_inline)) {
    const CompiledCode& compiled = codes[code.code()];
    if (compiled.inLength == 0) return false;
    if (compiled.outcome != Outcome::Kept) [[unlikely]] NoteInRun(st, compiled.outcome, at.p + length, code);
    PutCompiled(compiled, at.out, at.shifted, kShifts);
    at.p += length;
    return true;
  };
  for (;;) {
    if (!inSO) at.CopyAsciiInSI();
    if (at.p >= at.end) break;
    const std::uint8_t first = *at.p;
    if (first == kSO || first == kSI) {
      inSO = first == kSO;
      ++at.p;
      continue;
    }
    if (siso::CodeLength(kLater, inSO, at.p, at.end - at.p) == 0) break;
    // A pair in SO, a byte in SI.
    if (!(inSO ? convert(Bytes(first, at.p[1]), 2) : convert(Bytes(first), 1))) break;
  }
  at.Leave(cursor, o, st);
  // The state is compared rather than carried through the loop, to keep a register free.
  if (inSO != (st.in.locking == GSet::G1)) st.in.locking = inSO ? GSet::G1 : GSet::G0;
}

// A conversion loop over a text of input set In, whose reader keeps shift state, with the table,
// for an output with shifts or without: the runs of its framing, and the code after each by the
// step.
template <int In, bool kShifts>
void ConvertByTable(const Pair& pair, RunState& st, PairTable& table, InputCursor& cursor, std::uint8_t*& o,
                    const std::uint8_t* limit) {
  constexpr const CodeSet& in = kCodeSets[In];
  do {
    if constexpr (in.runs == CodeSet::Runs::Escape) ConvertEscapeRun<kShifts>(st, table, cursor, o);
    if constexpr (in.runs == CodeSet::Runs::SoSi) ConvertSisoRun<in.laterBytes, kShifts>(st, table, cursor, o);
  } while ((cursor.next < limit || st.in.heldCount != 0) && ConvertNextByTable<In>(pair, st, table, cursor, o));
}

// The loops of input set In, for an output without shifts and with them; none where its reader
// keeps no shift state.
template <int In>
constexpr std::array<TableLoop, 2> TableLoopsOf() {
  if constexpr (kCodeSets[In].statefulReader) {
    return {ConvertByTable<In, false>, ConvertByTable<In, true>};
  } else {
    return {nullptr, nullptr};
  }
}

// The loops of every set of the registry.
template <std::size_t... In>
constexpr std::array<std::array<TableLoop, 2>, sizeof...(In)> MakeTableLoops(std::index_sequence<In...>) {
  return {TableLoopsOf<In>()...};
}
constexpr auto kTableLoops = MakeTableLoops(std::make_index_sequence<kCodeSetCount>{});

}  // namespace

std::uint32_t Pair::ScalarOfInput(Order order) const {
  if (in->family == Family::Unicode) return order > 0 ? static_cast<std::uint32_t>(order) : 0;
  if (IsScalarOrder(order)) return ScalarOfScalarOrder(order);
  return IsSymbolOrder(order) ? in->peers->ScalarOfSymbol(order - kFirstSymbol) : 0;
}

Order Pair::HeldScalarOrder(std::uint32_t scalar) const {
  if (scalar == 0 || out->family == Family::Unicode) return 0;
  return Writes(ScalarOrder(scalar)) ? ScalarOrder(scalar) : 0;
}

MappedOrder Pair::Map(Order order) const {
  const std::uint32_t scalar = ScalarOfInput(order);
  const Mapped kept = IsPrivateUse(scalar) ? Mapped::PrivateUse : Mapped::Kept;
  // A legacy symbol goes by the symbol mapping first, also where its peer gives it a private-use
  // code point.
  const bool symbol = in->family != Family::Unicode && IsSymbolOrder(order);
  if (kept == Mapped::PrivateUse && !symbol) {
    const Order held = HeldScalarOrder(scalar);
    if (held != 0) return {held, kept};
  }
  const MappedOrder mapped = MapOrder(in->mapping(), out->mapping(), order);
  if (scalar == 0 || (mapped.how == Mapped::Kept && Writes(mapped.order))) return mapped;
  const Order held = HeldScalarOrder(scalar);
  return held != 0 ? MappedOrder{held, kept} : mapped;
}

bool Pair::Writes(Order order) const {
  OutputShift shift = OutputShift::SI;
  return !out->fromOrder(order, shift).zero();
}

TableLoop TableLoopOf(const Pair& pair, bool shifts) { return kTableLoops[pair.in - kCodeSets.data()][shifts]; }

CodeWord Pair::Encode(const MappedOrder& mapped, RunState& st, Outcome& outcome) const {
  outcome = OutcomeOf(mapped.how);
  CodeWord result = out->fromOrder(mapped.order, st.out);
  // A scalar order the set does not hold is a character without a counterpart, written as the
  // set's symbol 0 where it has one, as a character of no family always was.
  if (result.zero() && IsScalarOrder(mapped.order)) {
    outcome = Outcome::Unmapped;
    result = out->fromOrder(kFirstSymbol, st.out);
  }
  if (!result.zero()) return result;
  if (!Substituted(outcome)) outcome = Outcome::Unmapped;
  return out->substitute;
}

bool Pair::TakesMark(const MappedOrder& mapped) const {
  if (out->takesMark == nullptr) return false;
  RunState st;
  Outcome outcome;
  return out->takesMark(Encode(mapped, st, outcome));
}

// The mark, a character of two bytes in UTF-8, is whole in the text: a code that starts before
// the cut has at least kLongestCode bytes.
CodeWord Pair::WithNextMark(CodeWord letter, RunState& st, InputCursor& cursor) const {
  InputCursor ahead = cursor;
  InputShift shift = st.in;
  if (ahead.next >= ahead.end) return letter;
  const CodeWord next = in->read(ahead, shift);
  if (next.zero()) return letter;
  const MappedOrder mark = Map(in->toOrder(next, shift));
  const CodeWord both = mark.how == Mapped::Kept ? out->withMark(letter, mark.order) : CodeWord{};
  if (both.zero()) return letter;
  cursor = ahead;
  st.in = shift;
  return both;
}

bool Pair::ConvertNext(RunState& st, InputCursor& cursor, std::uint8_t*& o) const {
  const std::uint8_t* const start = cursor.next;
  const InputShift inBefore = st.in;
  const CodeWord code = in->read(cursor, st.in);
  if (code.zero()) return false;
  Outcome outcome;
  const OutputShift outBefore = st.out;
  CodeWord converted = ConvertCode(code, st, outcome);
  if (out->takesMark != nullptr && outcome == Outcome::Kept && out->takesMark(converted)) {
    converted = WithNextMark(converted, st, cursor);
  }
  Note(st, outcome, cursor.next, code);
  if (!Substituted(outcome) || st.policy == Policy::substitute) [[likely]] {
    out->write(converted, o, st.out);
    return true;
  }
  // Nothing is written for it; a stop also leaves the input as it stood in front of it.
  st.out = outBefore;
  if (st.policy == Policy::skip) return true;
  st.in = inBefore;
  cursor.next = start;
  st.stop = start;
  return false;
}

Conversion::Result Pair::Text(RunState& st, const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* o,
                              PairTable* table, const std::uint8_t* cut) const {
  InputCursor cursor{begin, end, cut};
  const std::uint8_t* const limit = cut != nullptr ? cut : end;
  if (table == nullptr) {
    while ((cursor.next < limit || st.in.heldCount != 0) && ConvertNext(st, cursor, o)) {
    }
  } else {
    table->loop(*this, st, *table, cursor, o, limit);
  }
  if (cut == nullptr && out->closesWithSI && !st.in.InSI() && st.stop == nullptr) {
    out->write(Bytes(kSI), o, st.out);
    st.out = OutputShift::SI;
  }
  return {cursor.next, o};
}

}  // namespace wenmap
