// The tables of a pair, worked out from its general path, and the compiled path's conversion loop.
#include "engine/compiled_pair.h"

#include <cstring>

#include "engine/copy_ascii.h"

namespace wenmap {

namespace {

// The longest code a reader without shift state takes.
constexpr int kLongestPlainCode = kLongestCode;

// The entry of the input code whose bytes stand at `text` (`textLength` of them before the end of
// the text); inLength 0 when the reader takes other than `expected` bytes or the output does not
// compile, or needs a shift where the pair's output has none.
CompiledCode Compile(const Pair& pair, const std::uint8_t* text, int textLength, int expected) {
  RunState st;
  InputCursor cursor{text, text + textLength};
  const CodeWord code = pair.in->read(cursor, st.in);
  if (cursor.next - text != expected) return CompiledCode{};
  const MappedOrder mapped = pair.Map(pair.in->toOrder(code, st.in));
  if (pair.TakesMark(mapped)) return CompiledCode{};
  CompiledCode entry =
      CompileOutput(*pair.out, [&](RunState& state, Outcome& outcome) { return pair.Encode(mapped, state, outcome); });
  if (entry.shift != NeedsShift::None && !pair.out->closesWithSI) return CompiledCode{};
  if (entry.inLength != 0) entry.inLength = static_cast<std::uint8_t>(expected);
  return entry;
}

// How many bytes the reader of `in` takes of `first`, `second` and two more bytes; a second byte 0
// ends the text after the first.
int ReadLength(const CodeSet& in, int first, int second) {
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                                0xA1, 0xA1};
  InputShift shift;
  InputCursor cursor{text, text + (second == 0 ? 1 : kLongestPlainCode)};
  in.read(cursor, shift);
  return static_cast<int>(cursor.next - text);
}

// The entry of the code at codes[index], taken as two bytes where the bounds say so.
CompiledCode CompileByBytes(const PairTable& table, std::uint32_t index) {
  const int first = static_cast<int>(index & 0xFF), second = static_cast<int>(index >> 8);
  if (first == 0) return {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                                0xA1, 0xA1};
  const int expected = 1 + (first >= table.leadFrom && table.takesSecond[second]);
  return Compile(table.pair, text, second == 0 ? 1 : kLongestPlainCode, expected);
}

// The entry of the four-byte code at wide[index].
CompiledCode CompileWide(const PairTable& table, std::uint32_t index) {
  const std::uint8_t text[kLongestPlainCode] = {static_cast<std::uint8_t>(table.wideLead & 0xFF),
                                                static_cast<std::uint8_t>(table.wideLead >> 8),
                                                static_cast<std::uint8_t>(0x80 | (index & 0x7F)),
                                                static_cast<std::uint8_t>(0x80 | index >> 7)};
  return Compile(table.pair, text, kLongestPlainCode, kLongestPlainCode);
}

// The entry of the scalar value `index`, from its UTF-8 sequence.
CompiledCode CompileScalar(const Pair& pair, std::uint32_t index) {
  const auto scalar = static_cast<Order>(index);
  if (scalar == 0) return {0, 1, 1, NeedsShift::None, Outcome::Kept};  // a zero byte is copied, between texts
  if (IsSurrogate(scalar)) return CompiledCode{};
  const CodeWord code = scalar < 0x80 ? Bytes(static_cast<std::uint8_t>(scalar)) : utf8::FromOrder(scalar);
  const int length = utf8::SequenceLength(code.Byte[0]);
  return Compile(pair, code.Byte.data(), length, length);
}

// The entry of codes[index] after a reader with shift state, by code or by order.
CompiledCode CompileAfterShifts(const PairTable& table, std::uint32_t index) {
  const Pair& pair = table.pair;
  CompiledCode entry;
  Order order = kFirstSymbol + static_cast<Order>(index);
  if (table.index == TableIndex::ByCode) {
    InputShift shift;
    order = pair.in->toOrder(Bytes(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8)), shift);
  }
  const MappedOrder mapped = pair.Map(order);
  entry = CompileOutput(*pair.out, [&](RunState& st, Outcome& outcome) { return pair.Encode(mapped, st, outcome); });
  return entry.shift != NeedsShift::None && !table.shifts ? CompiledCode{} : entry;
}

// Which codes take two bytes, and the first bytes of longer ones: the first lead byte from what
// the reader takes, the second bytes from the set's layout (every byte from 0x80 up and the later
// bytes below 0x80 it has), so that every valid code is found whole.
void FindCodeLengths(PairTable& table) {
  const CodeSet& in = *table.pair.in;
  for (int first = 0; first < 256; ++first) table.general[first] = ReadLength(in, first, 0xA1) > 2;
  table.leadFrom = 256;
  for (int first = 1; first < 256 && table.leadFrom == 256; ++first) {
    if (ReadLength(in, first, 0xA1) == 2) table.leadFrom = first;
  }
  for (int second = 0; second < 256; ++second) {
    table.takesSecond[second] = table.leadFrom < 256 && second != 0 && in.laterBytes.Allows(static_cast<std::uint8_t>(second));
  }
}

// Whether every byte 0x01 ... 0x7F converts to itself. A reader without shift state takes such a
// byte as a code of its own whatever follows it (a test checks every set's).
bool AsciiCopiesItself(PairTable& table) {
  for (std::uint32_t byte = 1; byte < 0x80; ++byte) {
    WorkOut(table, byte);
    if (!CopiesItself(table.codes[byte], static_cast<int>(byte))) return false;
  }
  return true;
}

// The end of the text that a code starting at p can reach: after a line end or before a zero
// byte among the next bytes it could take, else the end of the span.
const std::uint8_t* TextEndNear(const std::uint8_t* p, const std::uint8_t* end) {
  for (const std::uint8_t* q = p + 1; q < end && q < p + kLongestPlainCode; ++q) {
    if (*q == 0) return q;
    if (*q == '\n') return q + 1;
  }
  return end;
}

// Where the loop stands; passed by value, so that the loop's copy stays in registers.
struct Position {
  const std::uint8_t* p;
  std::uint8_t* out;
  bool shiftedOut;
  bool stopped;  // the code may continue in bytes not yet given
};

// A code the table leaves to the general path, read up to the end of its text.
[[gnu::noinline]] Position ConvertGeneral(const PairTable& pair, RunState& st, Position at, const std::uint8_t* end,
                                          bool last) {
  const std::uint8_t* textEnd = TextEndNear(at.p, end);
  if (textEnd == end && end - at.p < kLongestPlainCode && !last) return {at.p, at.out, at.shiftedOut, true};
  st.out = ShiftState(at.shiftedOut);
  InputCursor cursor{at.p, textEnd};
  pair.pair.ConvertNext(st, cursor, at.out);
  return {cursor.next, at.out, st.out == OutputShift::SO, false};
}

// Counts the substituted code of `inLength` bytes (one to four) that ends at `next` as RunState does.
[[gnu::noinline]] void NoteOutOfLine(RunState& st, SubstitutionCount& kind, const std::uint8_t* next, int inLength) {
  CodeWord input;
  std::memcpy(input.Byte.data(), next - inLength, static_cast<std::size_t>(inLength));
  st.Note(kind, next, input);
}

// Counts the substituted (or user-defined) code that ends at `next`: in the loop where only the
// count changes, out of it for the first of its kind and for a run that records every one.
[[gnu::always_inline]] inline void Note(RunState& st, Outcome outcome, const std::uint8_t* next, int inLength) {
  CountSubstitution(st, outcome, [&](SubstitutionCount& kind) { NoteOutOfLine(st, kind, next, inLength); });
}

// The conversion loop, instantiated for pairs whose ASCII copies itself or not, and whose output
// needs shifts or not. The cursor, the output and the shift state stay in locals, which the
// stores to the output cannot alias.
template <bool SkipAscii, bool Shifts>
Conversion::Result Run(PairTable& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                       std::uint8_t* out, bool last) {
  const std::uint8_t* p = begin;
  bool shiftedOut = st.out == OutputShift::SO;
  // The table's fields in locals too, since the stores to the output could alias the table.
  const CompiledCode* const codes = pair.codes.data();
  const bool* const general = pair.general.data();
  const int leadFrom = pair.leadFrom;
  const bool* const takesSecond = pair.takesSecond.data();
  // Converts the code at p, which the table leaves to the general path, unless it is a four-byte
  // code of the wide table; false when it may continue in bytes not yet given.
  const auto convertGeneral = [&](bool atLast) __attribute__((always_inline)) {
    if (end - p >= kLongestPlainCode && (p[0] | p[1] << 8) == pair.wideLead && p[2] >= 0x80 && p[3] >= 0x80) {
      const std::uint32_t wideIndex = (p[2] & 0x7FU) | (p[3] & 0x7FU) << 7;
      const CompiledCode& wide = pair.wide[wideIndex];
      if (wide.outcome == Outcome::Pending) WorkOutWide(pair, wideIndex);
      if (wide.outcome != Outcome::General) {
        PutCompiled(wide, out, shiftedOut, Shifts);
        p += kLongestPlainCode;
        if (wide.outcome != Outcome::Kept) [[unlikely]] Note(st, wide.outcome, p, kLongestPlainCode);
        return true;
      }
    }
    const Position at = ConvertGeneral(pair, st, {p, out, shiftedOut, false}, end, atLast);
    p = at.p;
    out = at.out;
    shiftedOut = at.shiftedOut;
    return !at.stopped;
  };
  // Converts the code at p, whose second byte is `second` (0 at the end of the input); false when
  // it may continue in bytes not yet given.
  const auto step = [&](unsigned second, bool atLast) __attribute__((always_inline)) {
    if (SkipAscii && (!Shifts || !shiftedOut) && *p < 0x80) {
      p = CopyAscii<false>(p, end, out);
      return true;
    }
    if (general[p[0]]) [[unlikely]] return convertGeneral(atLast);
    const std::uint32_t index = p[0] | second << 8;
    const CompiledCode& code = codes[index];
    if (code.outcome == Outcome::Pending) [[unlikely]] {
      WorkOut(pair, index);
      return true;
    }
    if (code.outcome == Outcome::General) [[unlikely]] return convertGeneral(atLast);
    PutCompiled(code, out, shiftedOut, Shifts);
    p += code.inLength;
    if (code.outcome != Outcome::Kept) [[unlikely]] Note(st, code.outcome, p, code.inLength);
    return true;
  };
  // Converts the two codes at p when the table holds both, else the first; their bytes are read
  // at once, and where the second starts follows from the first's bytes, so that the loop waits
  // on one load for two codes. An entry the table does not hold yet (Pending) or at all (General)
  // writes nothing, so that the test of the outcome that a substitution needs anyway finds it,
  // and the step is taken back.
  const auto stepTwo = [&]() __attribute__((always_inline)) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    if (SkipAscii && (!Shifts || !shiftedOut) && (word & 0x80808080U) == 0) {
      p = CopyAscii<false>(p, end, out);
      return;
    }
    const unsigned b0 = word & 0xFF, b1 = word >> 8 & 0xFF, b2 = word >> 16 & 0xFF, b3 = word >> 24;
    if (general[b0]) [[unlikely]] {
      step(b1, true);
      return;
    }
    const bool firstTwo = static_cast<int>(b0) >= leadFrom && takesSecond[b1];
    const unsigned c0 = firstTwo ? b2 : b1, c1 = firstTwo ? b3 : b2;
    const CompiledCode& first = codes[b0 | b1 << 8];
    PutCompiled(first, out, shiftedOut, Shifts);
    p += 1 + firstTwo;
    if (first.outcome != Outcome::Kept) [[unlikely]] {
      if (!Counted(first.outcome)) {
        p -= 1 + firstTwo;
        step(b1, true);
        return;
      }
      Note(st, first.outcome, p, 1 + firstTwo);
    }
    if (general[c0]) [[unlikely]] return;
    const bool secondTwo = static_cast<int>(c0) >= leadFrom && takesSecond[c1];
    const CompiledCode& second = codes[c0 | c1 << 8];
    PutCompiled(second, out, shiftedOut, Shifts);
    p += 1 + secondTwo;
    if (second.outcome != Outcome::Kept) [[unlikely]] {
      if (!Counted(second.outcome)) {
        p -= 1 + secondTwo;
        return;
      }
      Note(st, second.outcome, p, 1 + secondTwo);
    }
  };
  // While four bytes remain, every code and the lookahead of the general path fit in the span;
  // while eight remain, so do two codes.
  while (end - p >= 2 * kLongestPlainCode) stepTwo();
  while (end - p >= kLongestPlainCode) step(p[1], true);
  while (p < end) {
    const bool oneLeft = end - p == 1;
    // The next byte may be the second of a code that a byte from 0x80 up opens; a byte below is a
    // code of its own for every reader without shift state, a line end above all.
    if (oneLeft && !last && *p >= 0x80) break;
    if (!step(oneLeft ? 0 : p[1], last)) break;
  }
  st.out = ShiftState(shiftedOut);
  return {p, out};
}

// The scalar value of the well-formed sequence of one to three bytes at p, with its length;
// length 0 for anything else (longer sequences, overlong forms, surrogates, ill-formed bytes).
// With four bytes left, a three-byte sequence, the common one, is found by one test of its bits.
[[gnu::always_inline]] inline std::uint32_t ShortSequence(const std::uint8_t* p, const std::uint8_t* end, int& length) {
  if (end - p >= 4) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    if ((word & 0xC0C0F0) == 0x8080E0) {
      const std::uint32_t scalar = (word & 0x0F) << 12 | (word >> 2 & 0xFC0) | (word >> 16 & 0x3F);
      length = scalar >= 0x800 && (scalar < 0xD800 || scalar > 0xDFFF) ? 3 : 0;
      return length == 3 ? scalar : 0;
    }
  }
  const std::uint32_t lead = p[0];
  const auto continues = [&](int i) { return end - p > i && (p[i] & 0xC0) == 0x80; };
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  if ((lead & 0xF0) == 0xE0 && continues(1) && continues(2)) {
    const std::uint32_t scalar = (lead & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (scalar >= 0x800 && (scalar < 0xD800 || scalar > 0xDFFF)) length = 3;
    return length == 3 ? scalar : 0;
  }
  if ((lead & 0xE0) == 0xC0 && continues(1)) {
    const std::uint32_t scalar = (lead & 0x1F) << 6 | (p[1] & 0x3Fu);
    if (scalar >= 0x80) length = 2;
    return length == 2 ? scalar : 0;
  }
  return 0;
}

// The loop for Unicode input: sequences of up to three bytes by the table of their scalar values,
// the rest by the general path.
template <bool SkipAscii, bool Shifts>
Conversion::Result RunByScalar(PairTable& pair, RunState& st, const std::uint8_t* begin,
                               const std::uint8_t* end, std::uint8_t* out, bool last) {
  const std::uint8_t* p = begin;
  bool shiftedOut = st.out == OutputShift::SO;
  const CompiledCode* const codes = pair.codes.data();
  while (p < end) {
    if (SkipAscii && (!Shifts || !shiftedOut) && *p < 0x80) {
      p = CopyAscii<false>(p, end, out);
      continue;
    }
    int inLength;
    const std::uint32_t scalar = ShortSequence(p, end, inLength);
    const CompiledCode& code = codes[scalar];
    if (inLength == 0 || code.inLength == 0) [[unlikely]] {
      if (inLength != 0 && code.outcome == Outcome::Pending) {
        WorkOut(pair, scalar);
        continue;
      }
      const Position at = ConvertGeneral(pair, st, {p, out, shiftedOut, false}, end, last);
      p = at.p;
      out = at.out;
      shiftedOut = at.shiftedOut;
      if (at.stopped) break;
      continue;
    }
    PutCompiled(code, out, shiftedOut, Shifts);
    p += inLength;
    if (code.outcome != Outcome::Kept) [[unlikely]] Note(st, code.outcome, p, inLength);
  }
  st.out = ShiftState(shiftedOut);
  return {p, out};
}

}  // namespace

void WorkOut(PairTable& table, std::uint32_t index) {
  switch (table.index) {
    case TableIndex::ByBytes:
      table.codes[index] = Settled(CompileByBytes(table, index));
      return;
    case TableIndex::ByScalar:
      table.codes[index] = Settled(CompileScalar(table.pair, index));
      return;
    case TableIndex::ByCode:
    case TableIndex::ByOrder:
      table.codes[index] = Settled(CompileAfterShifts(table, index));
      return;
  }
}

void WorkOutWide(PairTable& table, std::uint32_t index) { table.wide[index] = Settled(CompileWide(table, index)); }

// A steady code's output, taken from the table by its order.
void WorkOutSteady(PairTable& table, SteadyKind kind, std::uint32_t index) {
  const auto first = static_cast<std::uint8_t>(index & 0x7F), second = static_cast<std::uint8_t>(index >> 7);
  const bool single = kind == kSteadySingle;
  const bool graphic = first >= 0x21 && first <= 0x7E && second >= 0x21 && second <= 0x7E;
  CompiledCode entry;
  if (single || graphic) {
    InputShift shift = SteadyShift(kind);
    const CodeWord code = single ? Bytes(static_cast<std::uint8_t>(index)) : Bytes(first, second);
    const auto order = static_cast<std::uint32_t>(table.pair.in->toOrder(code, shift) - kFirstSymbol);
    if (order < table.size) {
      if (table.codes[order].outcome == Outcome::Pending) WorkOut(table, order);
      entry = table.codes[order];
    }
  }
  table.steady[kind][index] = Settled(entry);
}

namespace {

// The table of a pair whose input reader keeps no shift state.
void SetUpPlain(PairTable& table) {
  const Pair& pair = table.pair;
  table.index = pair.in->family == Family::Unicode ? TableIndex::ByScalar : TableIndex::ByBytes;
  table.size = table.codes.size();
  if (table.index == TableIndex::ByBytes) {
    FindCodeLengths(table);
    OutputShift unused = OutputShift::SI;
    const CodeWord lead = pair.in->fromOrder(kFirstLessFrequent, unused);
    if (lead.Byte[2] != 0 && lead.Byte[3] != 0) table.wideLead = static_cast<std::uint16_t>(lead.Byte[0] | lead.Byte[1] << 8);
  }
  table.asciiCopies = AsciiCopiesItself(table);
}

// The table of a pair whose reader keeps shift state.
void SetUpAfterShifts(PairTable& table) {
  const Pair& pair = table.pair;
  table.index = pair.in->statefulOrder ? TableIndex::ByOrder : TableIndex::ByCode;
  table.loop = TableLoopOf(pair, table.shifts);
  table.size = table.index == TableIndex::ByCode ? table.codes.size() : PairTable::kOrders;
  // The codes of single bytes in SI: by code, or the escape reader's steady ones.
  const bool byCode = table.index == TableIndex::ByCode;
  table.asciiCopies = byCode || pair.in->runs == CodeSet::Runs::Escape;
  for (std::uint32_t byte = 1; byte < 0x80 && table.asciiCopies; ++byte) {
    if (byte == kSO || byte == kSI || byte == kESC) continue;
    if (byCode) {
      WorkOut(table, byte);
    } else {
      WorkOutSteady(table, kSteadySingle, byte);
    }
    const CompiledCode& single = byCode ? table.codes[byte] : table.steady[kSteadySingle][byte];
    table.asciiCopies = CopiesItself(single, static_cast<int>(byte));
  }
}

}  // namespace

TablePtr<PairTable> MakePairTable(Pair pair) {
  auto table = MakeZeroedTable<PairTable>();
  table->pair = pair;
  table->shifts = pair.out->closesWithSI;
  if (pair.in->statefulReader) {
    SetUpAfterShifts(*table);
  } else {
    SetUpPlain(*table);
  }
  return table;
}

Conversion::Result ConvertCompiled(PairTable& pair, RunState& st, const std::uint8_t* begin,
                                   const std::uint8_t* end, std::uint8_t* out, bool last) {
  using RunRoutine = Conversion::Result (*)(PairTable&, RunState&, const std::uint8_t*, const std::uint8_t*,
                                            std::uint8_t*, bool);
  static constexpr RunRoutine kRuns[2][2][2] = {
      {{Run<false, false>, Run<false, true>}, {Run<true, false>, Run<true, true>}},
      {{RunByScalar<false, false>, RunByScalar<false, true>}, {RunByScalar<true, false>, RunByScalar<true, true>}}};
  return kRuns[pair.index == TableIndex::ByScalar][pair.asciiCopies][pair.shifts](pair, st, begin, end, out, last);
}

}  // namespace wenmap
