// The decoders and encoders behind the Python codecs: a code set to str and back, through UTF-8,
// with Python's handling of errors.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "buffers.h"
#include "utf8_text.h"
#include "wenmap/wenmap.hpp"

namespace wenmap_python {

namespace py = pybind11;

// What `errors` asks for at a code the codec cannot convert, as the library's policy where the
// two mean the same: "replace" substitutes, "ignore" skips, "strict" stops (with an exception);
// any other name stops and asks the error handler registered under it.
struct ErrorHandling {
  explicit ErrorHandling(std::string errors);

  bool strict() const { return policy == wenmap::Policy::stop && !asksHandler; }

  std::string errors;
  wenmap::Policy policy;
  bool asksHandler;
};

// Decodes a stream of bytes in one code set into str.
class Decoder {
 public:
  Decoder(std::string encoding, std::string_view code, std::string errors);

  py::str Decode(const py::object& data, bool final);
  // Decodes `data` as a whole stream of its own, whatever came before.
  py::str DecodeWhole(const py::object& data);
  void Reset();
  // The state as the codecs module has it, for TextIOWrapper's tell and seek: the input since
  // the last line end decoded, and how many characters of it were given. Code sets with shifts
  // (IBM host, NSC with protocol) cannot have theirs restored.
  py::tuple GetState() const;
  void SetState(const py::tuple& state);

  const std::string& errors() const { return handling_.errors; }
  bool busy() const { return busy_; }

 private:
  Py_ssize_t DecodePieces(std::string_view data, bool final, TextBuilder& text);
  void DecodeByHandler(std::string_view data, const py::handle& original, bool final, OutputBytes& utf8);
  void Resume(Py_ssize_t position, std::string_view data, OutputBytes& utf8);
  bool ShiftedAt(std::size_t position, std::string_view data) const;
  void CheckStrict(std::string_view data, const py::handle& original);
  [[noreturn]] void Raise(const wenmap::Substitution& bad, std::string_view data, const py::handle& original);
  py::object ErrorAt(const wenmap::Substitution& bad, std::string_view data, const py::handle& original) const;
  void KeepTail(std::string_view data);
  std::size_t LineEndBeforeHeld(Py_ssize_t more) const;
  py::str Given(py::str text);
  void Restart();

  std::string encoding_;
  ErrorHandling handling_;
  wenmap::Converter converter_;
  bool fresh_ = true;         // nothing given since the stream began
  std::uint64_t offset_ = 0;  // stream bytes given before the current call
  // The stream offset of the converter's first byte: a handler's resumption starts it anew.
  std::int64_t base_ = 0;
  // The last bytes given, from a little before the last line end on: the converter holds no more
  // than that, so the code of an error lies in them or in the current call's bytes.
  std::string tail_;
  bool tailShifted_ = false;  // SO/SI input: whether the stream stands in SO at tail_'s start
  Py_ssize_t lineCharacters_ = 0;  // characters decoded since the last line end decoded
  Py_ssize_t heldLineEnds_ = 0;    // line ends given but not yet decoded (held in a cut code)
  Py_ssize_t toDrop_ = 0;          // characters a restored state has given before
  py::str pending_;                // decoded from a restored state's bytes, not yet given
  bool busy_ = false;
};

// Which characters a code set holds, found by converting each the first time it is asked about.
class Repertoire {
 public:
  explicit Repertoire(std::string_view code);
  bool Holds(Py_UCS4 c);
  // Whether combining mark `c`, which the set does not hold alone, it holds after `before` (the
  // two as one code, as BIG5-HKSCS has Ê with U+0304).
  bool HoldsAfter(Py_UCS4 before, Py_UCS4 c);

 private:
  bool Probe(Py_UCS4 c);
  bool Probe(const std::string& utf8);

  std::string code_;
  std::optional<wenmap::Converter> probe_;  // made when first needed
  // Two bits for each character of the first plane: whether it was asked about, and the answer.
  std::vector<std::uint8_t> known_;
  std::unordered_map<Py_UCS4, bool> beyond_;  // the other planes
};

// Encodes a stream of str into one code set.
class Encoder {
 public:
  Encoder(std::string encoding, std::string_view code, std::string errors);

  py::bytes Encode(const py::str& text, bool final);
  // Encodes `text` as a whole stream of its own, whatever came before.
  py::bytes EncodeWhole(const py::str& text);
  void Reset();

  const std::string& errors() const { return handling_.errors; }
  bool busy() const { return busy_; }

 private:
  void Start(const py::str& text, BytesBuilder& out);
  void End(BytesBuilder& out);
  std::uint64_t Feed(const py::str& text, Py_ssize_t begin, Py_ssize_t end, bool last, BytesBuilder& out);
  void EncodeHoping(const py::str& text, bool final, BytesBuilder& out);
  Py_ssize_t EncodeChecked(const py::str& text, Py_ssize_t begin, Py_ssize_t end, BytesBuilder& out);
  Py_ssize_t Replace(const py::str& text, Py_ssize_t at, BytesBuilder& out);
  [[noreturn]] void Raise(const wenmap::Substitution& bad, const py::str& text);
  py::object ErrorAt(const wenmap::Substitution& bad, const py::str& text) const;
  void KeepTail(const py::str& text);
  void Restart();

  std::string encoding_;
  ErrorHandling handling_;
  wenmap::Converter converter_;
  std::size_t idleRoom_;      // the converter's max_output(0) while it holds nothing
  bool fresh_ = true;         // nothing given since the stream began
  bool started_ = false;      // a character given since the stream began
  std::uint64_t offset_ = 0;  // UTF-8 bytes of the text before the current call
  Repertoire repertoire_;
  py::str tail_;              // the text since the last line end, as for the decoder
  std::uint64_t tailBytes_ = 0;
  bool busy_ = false;
};

// The stateless encode and decode of one codec, those of its CodecInfo: a decoder and an encoder
// kept ready for each error handler asked for, each call a stream of its own.
class Codec {
 public:
  Codec(std::string encoding, std::string code);

  // The Python functions encode and decode of a new codec, for CodecInfo; they keep it alive.
  static py::tuple Functions(std::string encoding, std::string code);

 private:
  static PyObject* DecodeCall(PyObject* self, PyObject* const* args, Py_ssize_t count);
  static PyObject* EncodeCall(PyObject* self, PyObject* const* args, Py_ssize_t count);
  template <class Coder>
  Coder& Ready(std::vector<std::unique_ptr<Coder>>& ready, std::unique_ptr<Coder>& spare, PyObject* errors);

  std::string encoding_;
  std::string code_;
  std::vector<std::unique_ptr<Decoder>> decoders_;
  std::vector<std::unique_ptr<Encoder>> encoders_;
  std::array<PyMethodDef, 2> methods_;
};

}  // namespace wenmap_python
