// The extension module wenmap._wenmap: the library's C++ interface for Python, and the decoders
// and encoders that the codecs of the package wenmap are built on.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <string_view>

#include "buffers.h"
#include "codec.h"
#include "wenmap/wenmap.hpp"

namespace py = pybind11;
using namespace wenmap_python;

namespace {

// The length is passed on its own, so a zero byte within the code is kept and a code of size 0
// gives b"". The result is a copy that no longer depends on `code`.
py::bytes BytesOf(const wenmap::CodeBytes& code) {
  return {reinterpret_cast<const char*>(code.data.data()), code.size};
}

// Matches the names exactly, so "Skip" or an empty name is refused. Policy::stop is refused as
// well: only the decoders and encoders behind the codecs, which handle the stop themselves, use
// it. The exception reaches Python as ValueError.
wenmap::Policy PolicyOf(std::string_view name) {
  if (name == "substitute") return wenmap::Policy::substitute;
  if (name == "skip") return wenmap::Policy::skip;
  throw py::value_error("policy must be 'substitute' or 'skip', not '" + std::string(name) + "'");
}

// Converts `data` into a new bytes object, without the GIL for a large input.
py::bytes ConvertToBytes(wenmap::Converter& converter, const py::object& data, bool final) {
  // `in` has to outlive the conversion below, which reads the input through in.chars().
  const InputBytes in(data);
  // The bound is asked for before the converter is fed, and it depends on the converter's state as
  // well as on the input size: a code cut at the end of the last chunk may still be held in it.
  BytesBuilder out(converter.max_output(in.size()));
  // The lambda may run without the GIL, so nothing added to it may touch a Python object unless it
  // takes the GIL first.
  Converting(in.size(), [&] { return out.Append(converter, in.chars(), final); });
  return out.Finish();
}

// A stream converter for Python: the library's Converter, guarded against a second thread.
class StreamConverter {
 public:
  // PolicyOf runs before the converter's constructor, so with both a wrong policy and an unknown
  // code set, the policy's ValueError is the one raised.
  StreamConverter(std::string_view from, std::string_view to, std::string_view policy)
      : converter_(from, to, {.policy = PolicyOf(policy)}) {}

  py::bytes Convert(const py::object& chunk, bool final) {
    // Needed because a large chunk is converted without the GIL, when another thread can call in
    // on the same object. The guard is made before the converter is touched and ends after the
    // result is built, by an exception too. Both moments have the GIL held, so a plain bool serves
    // as the flag.
    const BusyGuard busy(busy_);
    return ConvertToBytes(converter_, chunk, final);
  }
  void Reset() {
    // Takes the same guard as Convert, since a reset from a second thread would otherwise change
    // the converter in the middle of a chunk.
    const BusyGuard busy(busy_);
    converter_.reset();
  }
  const wenmap::Converter& converter() const { return converter_; }

 private:
  wenmap::Converter converter_;
  bool busy_ = false;
};

// A tally whose first code has no bytes shows first=none instead of an empty field.
std::string ReprOf(const wenmap::Tally& tally) {
  const std::string bytes = wenmap::hex(tally.first.bytes());
  return "Tally(count=" + std::to_string(tally.count) + ", first_offset=" + std::to_string(tally.first_offset) +
         ", first=" + (bytes.empty() ? "none" : bytes) + ")";
}

void BindCodeSets(py::module_& m) {
  py::class_<wenmap::CodeSetInfo>(m, "CodeSet", "A code set: its letter, names, substitute and Python codec.")
      .def_property_readonly("letter", [](const wenmap::CodeSetInfo& s) { return std::string(1, s.letter); })
      .def_property_readonly("name", [](const wenmap::CodeSetInfo& s) { return std::string(s.name); })
      .def_property_readonly("alias",
                             [](const wenmap::CodeSetInfo& s) -> py::object {
                               if (s.alias.empty()) return py::none();
                               return py::str(std::string(s.alias));
                             })
      .def_property_readonly("title", [](const wenmap::CodeSetInfo& s) { return std::string(s.title); })
      .def_property_readonly("about", [](const wenmap::CodeSetInfo& s) { return std::string(s.about); })
      .def_property_readonly("substitute", [](const wenmap::CodeSetInfo& s) { return BytesOf(s.substitute); })
      .def_property_readonly("codec",
                             [](const wenmap::CodeSetInfo& s) -> py::object {
                               // A set without a Python codec gives None; otherwise a codec field
                               // of "x" gives "wenmap-x", the prefix being added here and not
                               // stored in the set.
                               if (s.codec.empty()) return py::none();
                               return py::str("wenmap-" + std::string(s.codec));
                             })
      .def_property_readonly("more_names",
                             [](const wenmap::CodeSetInfo& s) {
                               // The tuple is filled before it is handed out, while this is the
                               // only reference to it, as CPython requires for setting a tuple's
                               // items.
                               py::tuple names(s.more_names.size());
                               for (std::size_t n = 0; n < s.more_names.size(); ++n) names[n] = std::string(s.more_names[n]);
                               return names;
                             })
      .def("__repr__", [](const wenmap::CodeSetInfo& s) {
        return "CodeSet(letter='" + std::string(1, s.letter) + "', name='" + std::string(s.name) + "')";
      });
  m.def(
      "code_sets",
      [] {
        py::list sets;
        // Each CodeSet refers to the library's own entry without copying or owning it, so the
        // entries have to live as long as any Python object made from them.
        for (const wenmap::CodeSetInfo& set : wenmap::code_sets()) sets.append(py::cast(&set, py::return_value_policy::reference));
        return sets;
      },
      "Every code set, in the order of the command line's list.");
}

void BindConverter(py::module_& m) {
  py::class_<wenmap::Tally>(m, "Tally", "Codes of one kind since the stream began: how many, and the first.")
      .def_readonly("count", &wenmap::Tally::count)
      .def_readonly("first_offset", &wenmap::Tally::first_offset)
      .def_property_readonly("first", [](const wenmap::Tally& t) { return BytesOf(t.first); })
      .def("__repr__", &ReprOf);

  // The three tallies are returned by value, so one read before a further convert() keeps its old
  // counts. `from_` and `to` give references not tied to this converter's lifetime, so what they
  // refer to must not belong to it. The underscore is there because `from` is a Python keyword.
  py::class_<StreamConverter>(m, "Converter",
                              "Converts a stream from one code set to another; it may be cut anywhere.")
      .def(py::init<std::string_view, std::string_view, std::string_view>(), py::arg("from_"), py::arg("to"),
           py::arg("policy") = "substitute")
      .def("convert", &StreamConverter::Convert, py::arg("chunk"), py::arg("final") = false,
           "Converts the next bytes of the stream; final=True ends it. Returns the bytes converted so far.")
      .def("reset", &StreamConverter::Reset, "Starts a new stream.")
      .def_property_readonly("invalid", [](const StreamConverter& c) { return c.converter().invalid(); })
      .def_property_readonly("unmapped", [](const StreamConverter& c) { return c.converter().unmapped(); })
      .def_property_readonly("private_use", [](const StreamConverter& c) { return c.converter().private_use(); },
                             "User-defined characters read or written as private-use characters (Tally).")
      .def_property_readonly("from_", [](const StreamConverter& c) { return &c.converter().from(); },
                             py::return_value_policy::reference)
      .def_property_readonly("to", [](const StreamConverter& c) { return &c.converter().to(); },
                             py::return_value_policy::reference);

  m.def(
      "convert",
      [](const py::object& data, std::string_view from, std::string_view to) {
        // The converter is local to the call, so no BusyGuard is needed even while the GIL is
        // released. No policy is passed, which leaves the library's default.
        wenmap::Converter converter(from, to);
        // With final true, a code cut off at the end of `data` is dealt with now and not held for
        // a next chunk.
        return ConvertToBytes(converter, data, true);
      },
      py::arg("data"), py::arg("from_"), py::arg("to"), "Converts a whole text from one code set to another.");

  m.def(
      "detect",
      [](const py::object& data, std::size_t prefix) {
        const InputBytes in(data);
        const wenmap::Detection found = wenmap::detect(in.chars(), prefix);
        // An unknown verdict gives exactly (None, 0.0), whatever name and confidence the detection
        // carries.
        if (found.verdict == wenmap::DetectVerdict::unknown) return py::make_tuple(py::none(), 0.0);
        return py::make_tuple(std::string(found.name), found.confidence);
      },
      py::arg("data"), py::arg("prefix") = wenmap::kDetectPrefix,
      "The code set of a text from its first `prefix` bytes: (name, confidence), (None, 0.0) when unknown.");
}

void BindCodecs(py::module_& m) {
  // Unlike Converter.convert, `final` has no default here, so the caller has to say with each
  // piece whether the stream ends.
  py::class_<Decoder>(m, "Decoder", "Decodes a stream in one code set into str (for the codecs).")
      .def(py::init<std::string, std::string_view, std::string>(), py::arg("encoding"), py::arg("code"),
           py::arg("errors"))
      .def("decode", &Decoder::Decode, py::arg("data"), py::arg("final"))
      .def("reset", &Decoder::Reset)
      .def("getstate", &Decoder::GetState)
      .def("setstate", &Decoder::SetState, py::arg("state"));
  py::class_<Encoder>(m, "Encoder", "Encodes a stream of str into one code set (for the codecs).")
      .def(py::init<std::string, std::string_view, std::string>(), py::arg("encoding"), py::arg("code"),
           py::arg("errors"))
      .def("encode", &Encoder::Encode, py::arg("text"), py::arg("final"))
      .def("reset", &Encoder::Reset);
  // Unlike the two classes above, which carry a stream from call to call, these functions treat
  // each call as a whole stream.
  m.def("codec_functions", &Codec::Functions, py::arg("encoding"), py::arg("code"),
        "The stateless encode and decode of a codec, for its CodecInfo.");
}

}  // namespace

// The name here becomes part of the init function Python looks up, so it has to match the
// extension's file name.
PYBIND11_MODULE(_wenmap, m) {
  m.doc() = "Conversion between the double-byte codes of Traditional Chinese and UTF-8.";
  m.attr("__version__") = WENMAP_VERSION;
  // As a subclass of ValueError, it is caught by the same `except ValueError` that catches a wrong
  // policy name.
  py::register_exception<wenmap::UnknownCodeSet>(m, "UnknownCodeSet", PyExc_ValueError);
  // CodeSet and Tally are registered ahead of Converter, whose properties return them: pybind11
  // writes a signature when the method is defined, and a type not yet registered would appear
  // there under its C++ name.
  BindCodeSets(m);
  BindConverter(m);
  BindCodecs(m);
}
