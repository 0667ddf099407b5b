// UTF-8 of Python strings, read straight from their one-, two- or four-byte code units.
#include "utf8_text.h"

#include <algorithm>

#include <bit>
#include <cstring>
#include <utility>

#include "buffers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wenmap_python {

namespace {

// The code units tested at once for ASCII: a 64-bit word of them, and its mask.
template <class Unit>
struct AsciiBlock;
template <>
struct AsciiBlock<Py_UCS1> {
  static constexpr std::size_t kUnits = 8;
  static constexpr std::uint64_t kHighBits = 0x8080808080808080;
};
template <>
struct AsciiBlock<Py_UCS2> {
  static constexpr std::size_t kUnits = 4;
  static constexpr std::uint64_t kHighBits = 0xFF80FF80FF80FF80;
};
template <>
struct AsciiBlock<Py_UCS4> {
  static constexpr std::size_t kUnits = 2;
  static constexpr std::uint64_t kHighBits = 0xFFFFFF80FFFFFF80;
};

unsigned char* PutCodePoint(Py_UCS4 c, unsigned char* out) {
  if (c < 0x80) {
    *out++ = static_cast<unsigned char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    *out++ = kSurrogateByte;
  } else if (c < 0x10000) {
    *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Runs of ASCII, which most text is, go a 64-bit word at a time.
template <class Unit>
unsigned char* PutUnits(const Unit* p, const Unit* end, unsigned char* out) {
  using Block = AsciiBlock<Unit>;
  while (p < end) {
    std::uint64_t word;
    if (static_cast<std::size_t>(end - p) >= Block::kUnits &&
        (std::memcpy(&word, p, sizeof word), (word & Block::kHighBits) == 0)) {
      for (std::size_t i = 0; i < Block::kUnits; ++i) out[i] = static_cast<unsigned char>(p[i]);
      p += Block::kUnits;
      out += Block::kUnits;
      continue;
    }
    out = PutCodePoint(*p++, out);
  }
  return out;
}

#if defined(__SSE2__)
// A code point of the first plane without branches, which mixed text would mispredict: its one,
// two or three bytes are stored as four, of which the length in front count.
inline unsigned char* PutBmpCodePoint(std::uint32_t c, unsigned char* out) {
  const std::uint32_t two = (0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8);
  const std::uint32_t three = (0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) | ((0x80 | (c & 0x3F)) << 16);
  const bool surrogate = c - 0xD800 < 0x800;
  std::uint32_t bytes = surrogate ? kSurrogateByte : three;
  std::size_t length = surrogate ? 1 : 3;
  bytes = c < 0x800 ? two : bytes;
  length = c < 0x800 ? 2 : length;
  bytes = c < 0x80 ? c : bytes;
  length = c < 0x80 ? 1 : length;
  std::memcpy(out, &bytes, sizeof bytes);  // in stream order: the vector code is for x86 alone
  return out + length;
}

// Two-byte units, those of text with Chinese in it, eight at a time: eight ASCII are stored
// packed; in other blocks the ASCII in front is, and the rest go one by one. The next block's
// address never waits for this one's work.
template <>
unsigned char* PutUnits(const Py_UCS2* p, const Py_UCS2* end, unsigned char* out) {
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; end - p >= 8; p += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto ascii = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())));
    // The eight bytes are stored whole; those past the ASCII in front are written over after.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    if (ascii == 0xFFFF) {
      out += 8;
      continue;
    }
    for (int i = 0; i < 8; ++i) out = PutBmpCodePoint(p[i], out);
  }
  while (p < end) out = PutCodePoint(*p++, out);
  return out;
}

// Four-byte units, those of text with a character beyond the first plane, four at a time: four
// ASCII are stored packed, four of the first plane as the two-byte units go, the others one by
// one.
template <>
unsigned char* PutUnits(const Py_UCS4* p, const Py_UCS4* end, unsigned char* out) {
  const __m128i high = _mm_set1_epi32(static_cast<int>(0xFFFFFF80));
  const __m128i lastBmp = _mm_set1_epi32(0xFFFF);
  for (; end - p >= 4; p += 4) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(units, high), _mm_setzero_si128())) == 0xFFFF) {
      const __m128i halves = _mm_packs_epi32(units, units);
      const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
      std::memcpy(out, &bytes, sizeof bytes);
      out += 4;
    } else if (_mm_movemask_epi8(_mm_cmpgt_epi32(units, lastBmp)) == 0) {
      for (int i = 0; i < 4; ++i) out = PutBmpCodePoint(p[i], out);
    } else {
      for (int i = 0; i < 4; ++i) out = PutCodePoint(p[i], out);
    }
  }
  while (p < end) out = PutCodePoint(*p++, out);
  return out;
}
#endif

// What a str of some UTF-8 needs: its length in code points, and its largest one, as far as the
// kind of its units goes.
struct Census {
  Py_ssize_t length = 0;
  Py_UCS4 maxChar = 0x7F;
};

Census CensusOf(const unsigned char* p, const unsigned char* end) {
  Census census;
  int widest = 0;  // 1: a lead byte of U+0080 to U+00FF; 2: of the first plane; 3: beyond it
#if defined(__SSE2__)
  const __m128i aboveContinuation = _mm_set1_epi8(-64);  // 0xC0 as a signed byte
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (high == 0) {
      census.length += 16;
      continue;
    }
    // As signed bytes, the continuation bytes 0x80 to 0xBF are those below 0xC0; their count is
    // summed from ones without a popcount instruction, which the baseline x86-64 lacks.
    const __m128i isContinuation = _mm_cmpgt_epi8(aboveContinuation, bytes);
    const auto continuation = static_cast<unsigned>(_mm_movemask_epi8(isContinuation));
    const __m128i sums = _mm_sad_epu8(_mm_and_si128(isContinuation, _mm_set1_epi8(1)), _mm_setzero_si128());
    census.length += 16 - _mm_cvtsi128_si32(sums) - _mm_extract_epi16(sums, 4);
    for (unsigned leads = high & ~continuation; leads != 0; leads &= leads - 1) {
      const unsigned char lead = p[std::countr_zero(leads)];
      widest = std::max(widest, lead >= 0xF0 ? 3 : lead >= 0xC4 ? 2 : 1);
    }
  }
#endif
  for (; p < end; ++p) {
    if ((*p & 0xC0) == 0x80) continue;
    ++census.length;
    if (*p >= 0x80) widest = std::max(widest, *p >= 0xF0 ? 3 : *p >= 0xC4 ? 2 : 1);
  }
  static constexpr Py_UCS4 kMaxOfWidest[] = {0x7F, 0xFF, 0xFFFF, 0x10FFFF};
  census.maxChar = kMaxOfWidest[widest];
  return census;
}

Py_UCS4 NextCodePoint(const unsigned char*& p) {
  const unsigned char b = *p++;
  if (b < 0x80) return b;
  if (b < 0xE0) return (static_cast<Py_UCS4>(b & 0x1F) << 6) | (*p++ & 0x3F);
  if (b < 0xF0) {
    const Py_UCS4 c = (static_cast<Py_UCS4>(b & 0x0F) << 12) | (static_cast<Py_UCS4>(p[0] & 0x3F) << 6) | (p[1] & 0x3F);
    p += 2;
    return c;
  }
  const Py_UCS4 c = (static_cast<Py_UCS4>(b & 0x07) << 18) | (static_cast<Py_UCS4>(p[0] & 0x3F) << 12) |
                    (static_cast<Py_UCS4>(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  p += 3;
  return c;
}

template <class Unit>
void FillUnits(const unsigned char* p, const unsigned char* end, Unit* out) {
  while (p < end) *out++ = static_cast<Unit>(NextCodePoint(p));
}

#if defined(__SSE2__)
// Two-byte units from sixteen ASCII bytes at once; other bytes a sequence at a time up to the
// next sixteen.
template <>
void FillUnits(const unsigned char* p, const unsigned char* end, Py_UCS2* out) {
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(bytes) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
      p += 16;
      out += 16;
      continue;
    }
    for (const unsigned char* const stop = p + 16; p < stop;) *out++ = static_cast<Py_UCS2>(NextCodePoint(p));
  }
  while (p < end) *out++ = static_cast<Py_UCS2>(NextCodePoint(p));
}
#endif

// Fills the units of `text` from `at` on with the code points of the UTF-8 [begin, end).
void FillAt(PyObject* text, Py_ssize_t at, const unsigned char* begin, const unsigned char* end) {
  void* data = PyUnicode_DATA(text);
  switch (PyUnicode_KIND(text)) {
    case PyUnicode_1BYTE_KIND:
      FillUnits(begin, end, static_cast<Py_UCS1*>(data) + at);
      break;
    case PyUnicode_2BYTE_KIND:
      FillUnits(begin, end, static_cast<Py_UCS2*>(data) + at);
      break;
    default:
      FillUnits(begin, end, static_cast<Py_UCS4*>(data) + at);
      break;
  }
}

}  // namespace

PyObject* StrOfUtf8(const unsigned char* begin, const unsigned char* end) {
  TextBuilder text(0);
  text.Append(begin, end);
  return text.Finish();
}

void TextBuilder::Append(const unsigned char* begin, const unsigned char* end) {
  const Census census = CensusOf(begin, end);
  if (census.length == 0) return;
  if (text_ == nullptr || census.maxChar > maxChar_ || room_ - length_ < census.length) {
    const Py_UCS4 maxChar = std::max(maxChar_, census.maxChar);
    if (PyGILState_Check() != 0) {
      MakeRoom(length_ + census.length, maxChar);
    } else {
      const py::gil_scoped_acquire gil;
      MakeRoom(length_ + census.length, maxChar);
    }
  }
  FillAt(text_, length_, begin, end);
  length_ += census.length;
}

// Room for `length` characters up to `maxChar`: a wider str takes over the characters written,
// a longer one grows in place. Room grows by at least a quarter, as Python's own writer's does.
void TextBuilder::MakeRoom(Py_ssize_t length, Py_UCS4 maxChar) {
  Py_ssize_t room = std::max({length, expected_, room_});
  if (length > room_ && text_ != nullptr) room = std::max(room, room_ + room_ / 4);
  if (text_ == nullptr || maxChar > maxChar_) {
    PyObject* wider = PyUnicode_New(room, maxChar);
    if (wider == nullptr) throw py::error_already_set();
    if (length_ != 0 && PyUnicode_CopyCharacters(wider, 0, text_, 0, length_) < 0) {
      Py_DECREF(wider);
      throw py::error_already_set();
    }
    Py_XDECREF(text_);
    text_ = wider;
    maxChar_ = maxChar;
  } else if (PyUnicode_Resize(&text_, room) != 0) {
    throw py::error_already_set();
  }
  room_ = room;
  PreferHugePages(PyUnicode_DATA(text_), static_cast<std::size_t>(room) * PyUnicode_KIND(text_));
}

PyObject* TextBuilder::Finish() {
  if (text_ == nullptr) return PyUnicode_New(0, 0);
  if (length_ != room_ && PyUnicode_Resize(&text_, length_) != 0) return nullptr;
  return std::exchange(text_, nullptr);
}

unsigned char* PutUtf8(PyObject* text, Py_ssize_t begin, Py_ssize_t end, unsigned char* out) {
  const void* data = PyUnicode_DATA(text);
  switch (PyUnicode_KIND(text)) {
    case PyUnicode_1BYTE_KIND:
      return PutUnits(static_cast<const Py_UCS1*>(data) + begin, static_cast<const Py_UCS1*>(data) + end, out);
    case PyUnicode_2BYTE_KIND:
      return PutUnits(static_cast<const Py_UCS2*>(data) + begin, static_cast<const Py_UCS2*>(data) + end, out);
    default:
      return PutUnits(static_cast<const Py_UCS4*>(data) + begin, static_cast<const Py_UCS4*>(data) + end, out);
  }
}

std::string Utf8Of(PyObject* text) {
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text);
  std::string utf8(kMaxUtf8Length * static_cast<std::size_t>(length), '\0');
  auto* begin = reinterpret_cast<unsigned char*>(utf8.data());
  utf8.resize(static_cast<std::size_t>(PutUtf8(text, 0, length, begin) - begin));
  return utf8;
}

Py_ssize_t CodePointAt(PyObject* text, std::uint64_t offset) {
  const int kind = PyUnicode_KIND(text);
  const void* data = PyUnicode_DATA(text);
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text);
  std::uint64_t at = 0;
  for (Py_ssize_t i = 0; i < length; ++i) {
    at += Utf8Length(PyUnicode_READ(kind, data, i));
    if (at > offset) return i;
  }
  return length;
}

std::uint64_t Utf8LengthOf(PyObject* text, Py_ssize_t begin, Py_ssize_t end) {
  const int kind = PyUnicode_KIND(text);
  const void* data = PyUnicode_DATA(text);
  std::uint64_t length = 0;
  for (Py_ssize_t i = begin; i < end; ++i) length += Utf8Length(PyUnicode_READ(kind, data, i));
  return length;
}

}  // namespace wenmap_python
