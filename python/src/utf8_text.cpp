// UTF-8 of Python strings, read straight from their one-, two- or four-byte code units.
#include "utf8_text.h"

#include <cstring>

namespace wenmap_python {

namespace {

// The code units of one block tested at once for ASCII: a 64-bit word of them, and its mask.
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

template <class Unit>
void AppendUnits(const Unit* p, const Unit* end, std::string& out) {
  const std::size_t before = out.size();
  out.resize(before + 4 * static_cast<std::size_t>(end - p));
  auto* start = reinterpret_cast<unsigned char*>(out.data());
  out.resize(static_cast<std::size_t>(PutUnits(p, end, start + before) - start));
}

}  // namespace

void AppendUtf8(PyObject* text, Py_ssize_t begin, Py_ssize_t end, std::string& out) {
  const void* data = PyUnicode_DATA(text);
  switch (PyUnicode_KIND(text)) {
    case PyUnicode_1BYTE_KIND:
      AppendUnits(static_cast<const Py_UCS1*>(data) + begin, static_cast<const Py_UCS1*>(data) + end, out);
      break;
    case PyUnicode_2BYTE_KIND:
      AppendUnits(static_cast<const Py_UCS2*>(data) + begin, static_cast<const Py_UCS2*>(data) + end, out);
      break;
    default:
      AppendUnits(static_cast<const Py_UCS4*>(data) + begin, static_cast<const Py_UCS4*>(data) + end, out);
      break;
  }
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
