// The per-character path of a pair, and the table-driven loops of the readers with shift state.
#include "engine/pair.h"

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

// A conversion loop over a text with the table of a reader with shift state. The cursor, the
// output and both shift states are its own, which the output stores cannot alias.
struct TableLoop {
  const Pair& pair;
  RunState& st;
  PairTable& table;
  InputCursor cursor;
  std::uint8_t* o;
  InputShift shift;
  bool shiftedOut;

  // Reads one code and writes its output, taken from the table where it holds it. False when the
  // text ended (or reached its cut) before a character.
  [[gnu::always_inline]] bool ConvertNext() {
    const CodeWord code = pair.in->read(cursor, shift);
    if (code.zero()) return false;
    const std::uint32_t index =
        table.index == TableIndex::ByCode ? code.code() : static_cast<std::uint32_t>(pair.in->toOrder(code, shift) - kFirstSymbol);
    if (index < table.size && table.codes[index].outcome == Outcome::Pending) WorkOut(table, index);
    if (index < table.size && table.codes[index].inLength != 0) {
      const CompiledCode& compiled = table.codes[index];
      PutCompiled(compiled, o, shiftedOut, table.shifts);
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(st, compiled.outcome, cursor.next, code);
      return true;
    }
    st.out = ShiftState(shiftedOut);
    Outcome outcome;
    const Order order = table.index == TableIndex::ByCode ? pair.in->toOrder(code, shift) : static_cast<Order>(index) + kFirstSymbol;
    pair.out->write(pair.ConvertOrder(order, st, outcome), o, st.out);
    shiftedOut = st.out == OutputShift::SO;
    Note(st, outcome, cursor.next, code);
    return true;
  }

  // Where a run loop stands. The loops keep it, and the references this object holds, in locals
  // of their own, since the stores to the output could alias this object and the table, whose
  // fields they read once.
  struct Position {
    const std::uint8_t* p;
    const std::uint8_t* end;
    std::uint8_t* out;
    bool shifted;  // the output stands in SO
    bool copies;   // the table's asciiCopies
    bool shifts;   // the table's shifts

    // Copies the run of ASCII at p, up to a shift or an escape, where the table writes those
    // bytes unchanged and the output stands in SI.
    [[gnu::always_inline]] void CopyAsciiInSI() {
      if (copies && (!shifts || !shifted)) p = CopyAscii<true>(p, end, out);
    }
  };
  Position Enter() const { return {cursor.next, cursor.end, o, shiftedOut, table.asciiCopies, table.shifts}; }
  void Leave(const Position& at) {
    cursor.next = at.p;
    o = at.out;
    shiftedOut = at.shifted;
  }

  // Converts the steady codes from the cursor on, while the reader stands in a steady state,
  // until bytes that are not one or a code that the table leaves to the general path.
  [[gnu::always_inline]] void ConvertEscapeRun() {
    Steady state = SteadyStateOf(shift);
    if (state == Steady::None) return;
    const Steady entered = state;
    PairTable& entries = table;
    RunState& run = st;
    Position at = Enter();
    for (;;) {
      if (state == Steady::SI) at.CopyAsciiInSI();
      const SteadyCode code = SteadyCodeAt(state, at.p, at.end - at.p);
      if (code.length == 0) break;
      const std::uint8_t* const bytes = at.p + code.length;
      const CodeWord read = code.kind == kSteadySingle ? Bytes(bytes[-1]) : Bytes(bytes[-2], bytes[-1]);
      const std::uint32_t index = read.Byte[0] | (read.Byte[1] & 0x7F) << 7;
      const CompiledCode& compiled = entries.steady[code.kind][index];
      if (compiled.inLength == 0) {
        if (compiled.outcome != Outcome::Pending) break;
        WorkOutSteady(entries, code.kind, index);
        continue;
      }
      PutCompiled(compiled, at.out, at.shifted, at.shifts);
      at.p = bytes;
      state = code.after;
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(run, compiled.outcome, at.p, read);
    }
    Leave(at);
    if (state != entered) shift = SteadyShift(state == Steady::SI ? kSteadySingle : kSteadyG1);
  }

  // Converts the codes and shifts of SO/SI input from the cursor on by the table by code, until
  // a code that the reader ends early or that the table leaves to the general path.
  [[gnu::always_inline]] void ConvertSisoRun() {
    bool inSO = shift.locking == GSet::G1;
    bool shiftedIn = false;
    RunState& run = st;
    const LaterBytes later = pair.in->laterBytes;
    const CompiledCode* const codes = table.codes.data();
    Position at = Enter();
    for (;;) {
      if (!inSO) at.CopyAsciiInSI();
      if (at.p >= at.end) break;
      const std::uint8_t first = *at.p;
      if (first == kSO || first == kSI) {
        inSO = first == kSO;
        shiftedIn = true;
        ++at.p;
        continue;
      }
      const int length = siso::CodeLength(later, inSO, at.p, at.end - at.p);
      if (length == 0) break;
      const CodeWord code = Bytes(first, length == 2 ? at.p[1] : 0);
      const CompiledCode& compiled = codes[code.code()];
      if (compiled.inLength == 0) break;
      PutCompiled(compiled, at.out, at.shifted, at.shifts);
      at.p += length;
      if (compiled.outcome != Outcome::Kept) [[unlikely]] Note(run, compiled.outcome, at.p, code);
    }
    Leave(at);
    if (shiftedIn) shift.locking = inSO ? GSet::G1 : GSet::G0;
  }

  [[gnu::flatten]] void Run(const std::uint8_t* limit) {
    do {
      if (pair.in->runs == CodeSet::Runs::Escape) ConvertEscapeRun();
      if (pair.in->runs == CodeSet::Runs::SoSi) ConvertSisoRun();
    } while ((cursor.next < limit || shift.heldCount != 0) && ConvertNext());
  }
};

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
    TableLoop loop{*this, st, *table, cursor, o, st.in, st.out == OutputShift::SO};
    loop.Run(limit);
    cursor = loop.cursor;
    o = loop.o;
    st.in = loop.shift;
    st.out = ShiftState(loop.shiftedOut);
  }
  if (cut == nullptr && out->closesWithSI && !st.in.InSI() && st.stop == nullptr) {
    out->write(Bytes(kSI), o, st.out);
    st.out = OutputShift::SI;
  }
  return {cursor.next, o};
}

}  // namespace wenmap
