// The compiled path's conversion loop.
#include "engine/compiled_pair.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wenmap {

namespace {

constexpr OutputShift ShiftState(bool shiftedOut) { return shiftedOut ? compiled_detail::kShiftedOut : OutputShift{}; }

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

template <bool SkipAscii>
Conversion::Result Run(const CompiledPair& pair, RunState& st, const std::uint8_t* begin, const std::uint8_t* end,
                       std::uint8_t* out, bool last) {
  const CompiledCode* const codes = pair.codes.data();
  const std::uint8_t* p = begin;
  bool shiftedOut = st.out.SOf1 != FlagOff;
  while (p < end) {
    if (SkipAscii && !shiftedOut && *p < 0x80) {
      p = CopyAscii(p, end, out);
      continue;
    }
    const bool oneLeft = end - p == 1;
    if (oneLeft && !last) break;  // the next byte may be the code's second
    const CompiledCode& code = codes[p[0] | (oneLeft ? 0 : p[1] << 8)];
    if (code.inLength == 0) [[unlikely]] {
      const std::uint8_t* textEnd = TextEndNear(p, end);
      if (textEnd == end && end - p < kLongestPlainCode && !last) break;
      st.out = ShiftState(shiftedOut);
      InputCursor cursor{p, textEnd};
      pair.convertNext(st, cursor, out);
      p = cursor.next;
      shiftedOut = st.out.SOf1 != FlagOff;
      continue;
    }
    if (code.shift == NeedsShift::SI && shiftedOut) {
      *out++ = kSI;
      shiftedOut = false;
    } else if (code.shift == NeedsShift::SO && !shiftedOut) {
      *out++ = kSO;
      shiftedOut = true;
    }
    std::memcpy(out, &code.bytes, 4);
    out += code.length;
    p += code.inLength;
    if (code.outcome != Outcome::Kept) [[unlikely]] {
      const CodeWord input = Bytes(p[-code.inLength], code.inLength == 2 ? p[-1] : 0);
      st.Note(code.outcome == Outcome::Invalid ? st.invalid : st.unmapped, p, input);
    }
  }
  st.out = ShiftState(shiftedOut);
  return {p, out};
}

}  // namespace

Conversion::Result ConvertCompiled(const CompiledPair& pair, RunState& st, const std::uint8_t* begin,
                                   const std::uint8_t* end, std::uint8_t* out, bool last) {
  return pair.asciiCopies ? Run<true>(pair, st, begin, end, out, last) : Run<false>(pair, st, begin, end, out, last);
}

}  // namespace wenmap
