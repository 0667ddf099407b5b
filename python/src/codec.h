// The decoders and encoders behind the Python codecs: a code set to str and back, through UTF-8,
// with Python's handling of errors.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "buffers.h"
#include "wenmap/wenmap.hpp"

namespace wenmap_python {

namespace py = pybind11;

// What `errors` asks for: an exception, the substitute (U+FFFD when decoding), nothing, or what
// a registered error handler answers.
enum class ErrorMode { Strict, Replace, Ignore, Handler };

// Decodes a stream of bytes in one code set into str.
class Decoder {
 public:
  Decoder(std::string encoding, std::string_view code, std::string errors);

  py::str Decode(const py::object& data, bool final);
  void Reset();
  // The state as the codecs module has it, for TextIOWrapper's tell and seek: the input since
  // the last line end decoded, and how many characters of it were given. Code sets with shifts
  // (IBM host, NSC with protocol) cannot have theirs restored.
  py::tuple GetState() const;
  void SetState(const py::tuple& state);

 private:
  void DecodeByHandler(std::string_view data, const py::handle& original, bool final, OutputBytes& utf8);
  void Resume(Py_ssize_t position, std::string_view data, OutputBytes& utf8);
  bool ShiftedAt(std::size_t position, std::string_view data) const;
  [[noreturn]] void Raise(const wenmap::Substitution& bad, std::string_view data, const py::handle& original);
  py::object ErrorAt(const wenmap::Substitution& bad, std::string_view data, const py::handle& original) const;
  void KeepTail(std::string_view data);
  std::size_t LineEndBeforeHeld(Py_ssize_t more) const;
  py::str Given(py::str text);
  void Restart();

  std::string encoding_;
  std::string errors_;
  ErrorMode mode_;
  wenmap::Converter converter_;
  std::uint64_t offset_ = 0;  // stream bytes given before the current call
  // The stream offset of the converter's first byte: a handler's resumption starts it anew.
  std::int64_t base_ = 0;
  // The last bytes given, from a little before the last line end on: the converter holds no more
  // than that, so the code of an error lies in them or in the current call's bytes.
  std::string tail_;
  bool tailShifted_ = false;  // IBM host input: whether the stream stands in SO at tail_'s start
  Py_ssize_t lineCharacters_ = 0;  // characters decoded since the last line end decoded
  Py_ssize_t heldLineEnds_ = 0;    // line ends given but not yet decoded (held in a cut code)
  Py_ssize_t toDrop_ = 0;          // characters a restored state has given before
  py::str pending_;                // decoded from a restored state's bytes, not yet given
  bool busy_ = false;
};

// Encodes a stream of str into one code set.
class Encoder {
 public:
  Encoder(std::string encoding, std::string_view code, std::string errors);

  py::bytes Encode(const py::str& text, bool final);
  void Reset();

 private:
  void Start(BytesBuilder& out);
  std::uint64_t Feed(const py::str& text, Py_ssize_t begin, Py_ssize_t end, bool last, BytesBuilder& out);
  void EncodeChecked(const py::str& text, bool final, BytesBuilder& out);
  bool Encodable(Py_UCS4 c);
  Py_ssize_t Replace(const py::str& text, Py_ssize_t at, BytesBuilder& out);
  [[noreturn]] void Raise(const wenmap::Substitution& bad, const py::str& text);
  py::object ErrorAt(const wenmap::Substitution& bad, const py::str& text) const;
  void KeepTail(const py::str& text);
  void Restart();

  std::string encoding_;
  std::string errors_;
  ErrorMode mode_;
  wenmap::Converter converter_;
  bool started_ = false;
  std::uint64_t offset_ = 0;  // UTF-8 bytes of the text before the current call
  wenmap::Converter probe_;  // tries characters one at a time for Encodable
  std::unordered_map<Py_UCS4, bool> encodable_;
  py::str tail_;              // the text since the last line end, as for the decoder
  std::uint64_t tailBytes_ = 0;
  bool busy_ = false;
};

}  // namespace wenmap_python
