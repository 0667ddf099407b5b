// Python strings to UTF-8 and back, for the codecs, which convert through UTF-8.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wenmap_python {

// The byte that stands for a surrogate code point in the UTF-8 given to the converter: no UTF-8
// holds it, so the converter takes it as one invalid code, as a surrogate is one bad character.
inline constexpr unsigned char kSurrogateByte = 0xFF;

// Bytes of code point `c` in that UTF-8.
constexpr std::size_t Utf8Length(Py_UCS4 c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c >= 0xD800 && c <= 0xDFFF) return 1;
  return c < 0x10000 ? 3 : 4;
}

// The most bytes PutUtf8 writes for one code point.
inline constexpr std::size_t kMaxUtf8Length = 4;

// Writes the UTF-8 of the code points [begin, end) of the ready string `text` at `out`; returns
// its end.
unsigned char* PutUtf8(PyObject* text, Py_ssize_t begin, Py_ssize_t end, unsigned char* out);

// The UTF-8 of a whole string.
std::string Utf8Of(PyObject* text);

// A new str of the well-formed UTF-8 [begin, end) (a surrogate as three bytes is taken as one),
// or nullptr with a Python error set.
PyObject* StrOfUtf8(const unsigned char* begin, const unsigned char* end);

// A str built from pieces of well-formed UTF-8, as Python's own decoders build theirs: room for
// the first piece's characters, or the characters expected if more, is made at the first piece,
// grown when more come and widened when a wider character comes, and the str is cut to its
// length at the end. Pieces may be appended
// without the GIL, which it takes to make room. No UTF-8 of the whole text is ever held.
class TextBuilder {
 public:
  explicit TextBuilder(Py_ssize_t expected) : expected_(expected) {}
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;
  ~TextBuilder() { Py_XDECREF(text_); }

  void Append(const unsigned char* begin, const unsigned char* end);
  void Append(std::string_view utf8) {
    const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
    Append(begin, begin + utf8.size());
  }
  // The new str, with the GIL held; nullptr with a Python error set.
  PyObject* Finish();

 private:
  void MakeRoom(Py_ssize_t length, Py_UCS4 maxChar);

  Py_ssize_t expected_;
  PyObject* text_ = nullptr;  // its length is the room; the characters written come first
  Py_ssize_t length_ = 0;
  Py_ssize_t room_ = 0;
  Py_UCS4 maxChar_ = 0;
};

// The index of the code point of `text` at which byte `offset` of its UTF-8 lies (the length of
// the text for an offset at or past its end).
Py_ssize_t CodePointAt(PyObject* text, std::uint64_t offset);

// The UTF-8 length of the code points [begin, end) of `text`.
std::uint64_t Utf8LengthOf(PyObject* text, Py_ssize_t begin, Py_ssize_t end);

}  // namespace wenmap_python
