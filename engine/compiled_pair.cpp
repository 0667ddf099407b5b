// The compiled path's conversion loop.
#include "engine/compiled_pair.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wenmap {

namespace {

// Copies the bytes below 0x80 from p on, sixteen at a time while that many remain; returns the
// first byte not copied. The sixteen are stored before they are tested, which the room for four
// output bytes per input byte allows.
const std::uint8_t* CopyAscii(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t*& out) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const int high = _mm_movemask_epi8(block);
    if (high != 0) {
      const int ascii = __builtin_ctz(static_cast<unsigned>(high));
      out += ascii;
      return p + ascii;
    }
    p += 16;
    out += 16;
  }
#endif
  while (p < end && *p < 0x80) *out++ = *p++;
  return p;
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
[[gnu::noinline]] Position ConvertGeneral(const CompiledPair& pair, RunState& st, Position at, const std::uint8_t* end,
                                          bool last) {
  const std::uint8_t* textEnd = TextEndNear(at.p, end);
  if (textEnd == end && end - at.p < kLongestPlainCode && !last) return {at.p, at.out, at.shiftedOut, true};
  st.out = ShiftState(at.shiftedOut);
  InputCursor cursor{at.p, textEnd};
  pair.convertNext(st, cursor, at.out);
  return {cursor.next, at.out, st.out.SOf1 != FlagOff, false};
}

// Counts the substituted code of `inLength` bytes that ends at `next`.
[[gnu::noinline]] void Note(RunState& st, Outcome outcome, const std::uint8_t* next, int inLength) {
  const CodeWord input = Bytes(next[-inLength], inLength == 2 ? next[-1] : 0);
  st.Note(outcome == Outcome::Invalid ? st.invalid : st.unmapped, next, input);
}

// Counts the substituted four-byte code that ends at `next`.
[[gnu::noinline]] void NoteWide(RunState& st, Outcome outcome, const std::uint8_t* next) {
  const CodeWord input = Bytes(next[-4], next[-3], next[-2], next[-1]);
  st.Note(outcome == Outcome::Invalid ? st.invalid : st.unmapped, next, input);
}

// The conversion loop, instantiated for pairs whose ASCII copies itself or not, and whose output
// needs shifts or not. The cursor, the output and the shift state stay in locals, which the
// stores to the output cannot alias.
template <bool SkipAscii, bool Shifts>
Conversion::Result Run(const CompiledPair& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                       std::uint8_t* out, bool last) {
  const std::uint8_t* p = begin;
  bool shiftedOut = st.out.SOf1 != FlagOff;
  // The table's fields in locals too, since the stores to the output could alias the table.
  const CompiledCode* const codes = pair.codes.data();
  const bool* const general = pair.general.data();
  const int leadFrom = pair.leadFrom, secondFrom = pair.secondFrom;
  // Converts the code at p, whose second byte is `second` (0 at the end of the input); false when
  // it may continue in bytes not yet given.
  const auto step = [&](unsigned second, bool atLast) {
    if (SkipAscii && (!Shifts || !shiftedOut) && *p < 0x80) {
      p = CopyAscii(p, end, out);
      return true;
    }
    if (general[p[0]]) [[unlikely]] {
      if (end - p >= kLongestPlainCode && (p[0] | p[1] << 8) == pair.wideLead && p[2] >= 0x80 && p[3] >= 0x80) {
        const CompiledCode& code = pair.wide[(p[2] & 0x7F) | (p[3] & 0x7F) << 7];
        if (code.inLength != 0) {
          PutCompiled(code, out, shiftedOut, Shifts);
          p += kLongestPlainCode;
          if (code.outcome != Outcome::Kept) [[unlikely]] NoteWide(st, code.outcome, p);
          return true;
        }
      }
      const Position at = ConvertGeneral(pair, st, {p, out, shiftedOut, false}, end, atLast);
      p = at.p;
      out = at.out;
      shiftedOut = at.shiftedOut;
      return !at.stopped;
    }
    const int inLength = 1 + (p[0] >= leadFrom && static_cast<int>(second) >= secondFrom);
    const CompiledCode& code = codes[p[0] | second << 8];
    PutCompiled(code, out, shiftedOut, Shifts);
    p += inLength;
    if (code.outcome != Outcome::Kept) [[unlikely]] Note(st, code.outcome, p, inLength);
    return true;
  };
  // While four bytes remain, every code and the lookahead of the general path fit in the span.
  while (end - p >= kLongestPlainCode) step(p[1], true);
  while (p < end) {
    const bool oneLeft = end - p == 1;
    if (oneLeft && !last) break;  // the next byte may be the code's second
    if (!step(oneLeft ? 0 : p[1], last)) break;
  }
  st.out = ShiftState(shiftedOut);
  return {p, out};
}

}  // namespace

Conversion::Result ConvertCompiled(const CompiledPair& pair, RunState& st, const std::uint8_t* begin,
                                   const std::uint8_t* end, std::uint8_t* out, bool last) {
  using RunRoutine = Conversion::Result (*)(const CompiledPair&, RunState&, const std::uint8_t*, const std::uint8_t*,
                                            std::uint8_t*, bool);
  static constexpr RunRoutine kRuns[2][2] = {{Run<false, false>, Run<false, true>}, {Run<true, false>, Run<true, true>}};
  return kRuns[pair.asciiCopies][pair.shifts](pair, st, begin, end, out, last);
}

}  // namespace wenmap
