// The decoders and encoders behind the Python codecs: a code set to str and back, through UTF-8,
// with Python's handling of errors.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>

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

 private:
  void DecodeByHandler(std::string_view data, const py::handle& original, bool final, OutputBytes& utf8);
  void Resume(Py_ssize_t position, std::string_view data, OutputBytes& utf8);
  bool ShiftedAt(std::size_t position, std::string_view data) const;
  [[noreturn]] void Raise(const wenmap::Substitution& bad, std::string_view data, const py::handle& original);
  py::object ErrorAt(const wenmap::Substitution& bad, std::string_view data, const py::handle& original) const;
  void KeepTail(std::string_view data);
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
  std::uint64_t Feed(const py::str& text, bool final, BytesBuilder& out);
  std::uint64_t EncodeByHandler(const py::str& text, bool final, BytesBuilder& out);
  void Resume(BytesBuilder& out);
  void EncodeReplacement(const py::object& replacement, const py::object& error, BytesBuilder& out);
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
  // The offset in the stream's UTF-8 of the converter's first byte: a handler's resumption
  // starts it anew.
  std::int64_t base_ = 0;
  bool outShifted_ = false;  // shifted output: whether the output written so far stands in SO
  py::str tail_;              // the text since the last line end, as for the decoder
  std::uint64_t tailBytes_ = 0;
  bool busy_ = false;
};

}  // namespace wenmap_python
