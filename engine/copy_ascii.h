// Runs of ASCII copied sixteen bytes at a time, for the outputs that write such bytes unchanged.
#pragma once

#include <cstdint>

#include "framings/shift_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wenmap {

// Copies the bytes below 0x80 from p on, sixteen at a time while that many remain, stopping
// also at SO, SI and ESC when `StopAtShifts`; returns the first byte not copied. The sixteen
// are stored before they are tested, which the room for four output bytes per input byte allows.
template <bool StopAtShifts>
[[gnu::always_inline]] inline const std::uint8_t* CopyAscii(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t*& out) {
  const auto copies = [](std::uint8_t byte) {
    return byte < 0x80 && (!StopAtShifts || (byte != kSO && byte != kSI && byte != kESC));
  };
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    int stops = _mm_movemask_epi8(block);
    if constexpr (StopAtShifts) {
      const __m128i shifts = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kSO)), _mm_cmpeq_epi8(block, _mm_set1_epi8(kSI))),
          _mm_cmpeq_epi8(block, _mm_set1_epi8(kESC)));
      stops |= _mm_movemask_epi8(shifts);
    }
    if (stops != 0) {
      const int copied = __builtin_ctz(static_cast<unsigned>(stops));
      out += copied;
      return p + copied;
    }
    p += 16;
    out += 16;
  }
#endif
  while (p < end && copies(*p)) *out++ = *p++;
  return p;
}

}  // namespace wenmap
