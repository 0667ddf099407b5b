// Decoding and encoding through UTF-8. Decoding: "replace" and "ignore" are the converter's
// substitute and skip; "strict" converts with the substitutes and raises at the first substituted
// code, after which the stream starts anew; any other handler is asked at each code where the
// converter stops. Encoding: the converter substitutes, and the text of a piece in which it did is
// encoded again a character at a time, each character the code set lacks raising, replaced by
// "?", left out or handed to the handler.
#include "codec.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace wenmap_python {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Bytes are decoded in pieces of this size, so that only a piece's UTF-8 is held at a time.
constexpr std::size_t kDecodePiece = 256 * 1024;
// Text is encoded in pieces of this many code points, whose UTF-8 stays in the cache.
constexpr Py_ssize_t kEncodePiece = 64 * 1024;
// A code that ends a line begins at most this many bytes before its line end.
constexpr std::size_t kCodeBeforeLineEnd = 3;
constexpr char kShiftOut = 0x0E;
constexpr std::string_view kShifts = "\x0E\x0F";
// What "replace" writes for a character that the code set lacks, in every set's single bytes:
// unlike the set's substitute, it does not pass for a character of the text.
constexpr std::string_view kEncodeReplacement = "?";
// Ready coders a codec keeps, for that many error handlers; others are made for their call.
constexpr std::size_t kMostReady = 8;
constexpr const char* kCodecCapsule = "wenmap_python.Codec";

wenmap::Options ConverterOptions(const ErrorHandling& handling) {
  if (handling.asksHandler) return {.policy = wenmap::Policy::stop, .record = true};
  // "strict" raises at a substitute: the converter's tables are faster than its stop.
  if (handling.strict()) return {};
  return {.policy = handling.policy};
}

bool Stopped(const wenmap::Result& result) {
  return result.status == wenmap::Status::stopped_invalid || result.status == wenmap::Status::stopped_unmapped;
}

std::uint64_t SubstitutedCount(const wenmap::Converter& converter) {
  return converter.invalid().count + converter.unmapped().count;
}

// The first code substituted since the stream began, if any.
std::optional<wenmap::Substitution> FirstSubstituted(const wenmap::Converter& converter) {
  const wenmap::Tally invalid = converter.invalid();
  const wenmap::Tally unmapped = converter.unmapped();
  if (invalid.count != 0 && (unmapped.count == 0 || invalid.first_offset <= unmapped.first_offset)) {
    return wenmap::Substitution{invalid.first_offset, invalid.first, wenmap::Kind::invalid};
  }
  if (unmapped.count != 0) return wenmap::Substitution{unmapped.first_offset, unmapped.first, wenmap::Kind::unmapped};
  return std::nullopt;
}

std::string Reason(const wenmap::Substitution& bad, const wenmap::Converter& converter) {
  if (bad.kind == wenmap::Kind::unmapped) return "no counterpart in " + std::string(converter.to().title);
  if (converter.from().unicode) return "surrogates not allowed";
  return "invalid code in " + std::string(converter.from().title);
}

bool Shifted(const wenmap::CodeSetInfo& set) { return wenmap::has_shift_state(set.framing); }

py::str StrOf(std::string_view utf8) {
  const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
  PyObject* text = StrOfUtf8(begin, begin + utf8.size());
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

py::str Finished(TextBuilder& text) {
  PyObject* str = text.Finish();
  if (str == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(str);
}

// Room for the output of encoding `length` code points: all it can need for a short text, what
// most long ones do not outgrow.
std::size_t EncodedGuess(const wenmap::Converter& converter, Py_ssize_t length) {
  const auto units = static_cast<std::size_t>(length);
  return units <= 1024 ? converter.max_output(kMaxUtf8Length * units + kByteOrderMark.size()) : 2 * units + 4096;
}

// The UTF-8 of a handler's replacement, which may hold surrogates, for the decoded text.
std::string_view Utf8OfReplacement(const py::handle& replacement, py::object& keep) {
  keep = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(replacement.ptr(), "utf-8", "surrogatepass"));
  if (!keep) throw py::error_already_set();
  return {PyBytes_AS_STRING(keep.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(keep.ptr()))};
}

// A handler's answer: the replacement, and the position to go on from.
struct Answer {
  py::object replacement;
  Py_ssize_t position;
};

// What the handler registered as `errors` answers for `error`, checked as Python's multibyte
// codecs check it: a tuple of a str (or, when encoding, bytes) and an int, the position made
// absolute in an object of `length` units and within it.
Answer AskHandler(const std::string& errors, const py::object& error, Py_ssize_t length, bool encoding) {
  const auto handler = py::reinterpret_steal<py::object>(PyCodec_LookupError(errors.c_str()));
  if (!handler) throw py::error_already_set();
  const auto answer = py::reinterpret_steal<py::object>(PyObject_CallOneArg(handler.ptr(), error.ptr()));
  if (!answer) throw py::error_already_set();
  const char* const malformed = encoding ? "encoding error handler must return (str, int) tuple"
                                         : "decoding error handler must return (str, int) tuple";
  if (!PyTuple_Check(answer.ptr()) || PyTuple_GET_SIZE(answer.ptr()) != 2) throw py::type_error(malformed);
  PyObject* const replacement = PyTuple_GET_ITEM(answer.ptr(), 0);
  PyObject* const position = PyTuple_GET_ITEM(answer.ptr(), 1);
  if (!(PyUnicode_Check(replacement) || (encoding && PyBytes_Check(replacement))) || !PyLong_Check(position)) {
    throw py::type_error(malformed);
  }
  Py_ssize_t at = PyLong_AsSsize_t(position);
  const bool tooLarge = at == -1 && PyErr_Occurred() != nullptr;
  PyErr_Clear();
  if (!tooLarge && at < 0) at += length;
  if (tooLarge || at < 0 || at > length) {
    throw py::index_error("position " + py::str(position).cast<std::string>() + " from error handler out of bounds");
  }
  return {py::reinterpret_borrow<py::object>(replacement), at};
}

[[noreturn]] void RaiseError(const py::object& error) {
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

}  // namespace

ErrorHandling::ErrorHandling(std::string name) : errors(std::move(name)), asksHandler(false) {
  if (errors == "replace") {
    policy = wenmap::Policy::substitute;
  } else if (errors == "ignore") {
    policy = wenmap::Policy::skip;
  } else {
    policy = wenmap::Policy::stop;
    asksHandler = errors != "strict";
  }
}

Decoder::Decoder(std::string encoding, std::string_view code, std::string errors)
    : encoding_(std::move(encoding)),
      handling_(std::move(errors)),
      converter_(code, kUtf8, ConverterOptions(handling_)) {}

py::str Decoder::Decode(const py::object& data, bool final) {
  const BusyGuard busy(busy_);
  fresh_ = false;
  const InputBytes in(data);
  // A text of more than one piece has at most a character for each byte, unless a handler's
  // replacements are longer.
  TextBuilder text(in.size() > kDecodePiece ? static_cast<Py_ssize_t>(in.size()) : 0);
  Py_ssize_t decodedLineEnds = 0;
  if (handling_.asksHandler) {
    OutputBytes utf8;
    DecodeByHandler(in.chars(), data, final, utf8);
    text.Append(utf8.chars());
    if (!final) decodedLineEnds = std::ranges::count(utf8.chars(), '\n');
  } else {
    decodedLineEnds = DecodePieces(in.chars(), final, text);
  }
  if (handling_.strict()) {
    if (const auto bad = FirstSubstituted(converter_)) Raise(*bad, in.chars(), data);
  }
  offset_ += in.size();
  if (!final) {
    heldLineEnds_ += std::ranges::count(in.chars(), '\n') - decodedLineEnds;
    KeepTail(in.chars());
  }
  py::str given = Given(Finished(text));
  if (PyUnicode_GET_LENGTH(pending_.ptr()) == 0) return given;
  given = py::str(pending_ + given);
  pending_ = py::str();
  return given;
}

py::str Decoder::DecodeWhole(const py::object& data) {
  if (!fresh_) Restart();
  return Decode(data, true);
}

// Converts `data` a piece at a time into `text`, without the GIL for a large input; "strict"
// stops after the piece of the first substitute. Returns the line ends decoded, unless `final`.
Py_ssize_t Decoder::DecodePieces(std::string_view data, bool final, TextBuilder& text) {
  return Converting(data.size(), [&] {
    OutputBytes utf8;
    Py_ssize_t lineEnds = 0;
    std::size_t at = 0;
    do {
      const std::size_t size = std::min(kDecodePiece, data.size() - at);
      utf8.Clear();
      utf8.Append(converter_, data.substr(at, size), final && at + size == data.size());
      text.Append(utf8.chars());
      if (!final) lineEnds += std::ranges::count(utf8.chars(), '\n');
      at += size;
    } while (at < data.size() && !(handling_.strict() && SubstitutedCount(converter_) != 0));
    return lineEnds;
  });
}

// The decoded text without the characters a restored state gave before, counting the characters
// of the line.
py::str Decoder::Given(py::str text) {
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  const Py_ssize_t lineEnd = PyUnicode_FindChar(text.ptr(), '\n', 0, length, -1);
  lineCharacters_ = lineEnd >= 0 ? length - lineEnd - 1 : lineCharacters_ + length;
  if (toDrop_ == 0) return text;
  const Py_ssize_t dropped = std::min(toDrop_, length);
  toDrop_ -= dropped;
  return py::reinterpret_steal<py::str>(PyUnicode_Substring(text.ptr(), dropped, length));
}

py::tuple Decoder::GetState() const {
  // The line decoded last starts after the last line end, or after the one before when the
  // converter holds the last.
  const std::size_t lineEnd = LineEndBeforeHeld(0);
  const std::size_t start = lineEnd == std::string::npos ? 0 : lineEnd + 1;  // 0: the line starts the stream
  return py::make_tuple(py::bytes(tail_.substr(start)), lineCharacters_);
}

void Decoder::SetState(const py::tuple& state) {
  const BusyGuard busy(busy_);
  if (Shifted(converter_.from())) throw py::value_error(encoding_ + ": the decoder's shift state cannot be restored");
  Restart();
  fresh_ = false;
  OutputBytes utf8;
  toDrop_ = state[1].cast<Py_ssize_t>();
  const InputBytes buffered(state[0]);
  utf8.Append(converter_, buffered.chars(), false);
  offset_ = buffered.size();
  heldLineEnds_ = std::ranges::count(buffered.chars(), '\n') - std::ranges::count(utf8.chars(), '\n');
  KeepTail(buffered.chars());
  pending_ = Given(StrOf(utf8.chars()));
}

void Decoder::DecodeByHandler(std::string_view data, const py::handle& original, bool final, OutputBytes& utf8) {
  std::string_view input = data;
  std::string resumed;  // bytes kept from earlier calls and this call's, when resuming in the former
  for (;;) {
    const wenmap::Result result = utf8.Append(converter_, input, final);
    converter_.take_private_use();  // recorded for the stops' sake too, but not asked for here
    if (!Stopped(result)) return;
    const wenmap::Substitution bad = converter_.take_substitutions().back();
    const py::object error = ErrorAt(bad, data, original);
    if (converter_.from().framing == wenmap::Framing::iso2022) {
      throw py::value_error(encoding_ + ": the shift state of " + std::string(converter_.from().title) +
                            " cannot be restored after a bad code: decode with errors='strict', 'replace' or 'ignore'");
    }
    const Answer answer = AskHandler(handling_.errors, error, static_cast<Py_ssize_t>(tail_.size() + data.size()), false);
    if (answer.position <= error.attr("start").cast<Py_ssize_t>()) RaiseError(error);  // it would not go on
    py::object encoded;
    utf8.Append(Utf8OfReplacement(answer.replacement, encoded));
    Resume(answer.position, data, utf8);
    const auto at = static_cast<std::size_t>(answer.position);
    if (at >= tail_.size()) {
      input = data.substr(at - tail_.size());
    } else {
      resumed = tail_.substr(at) + std::string(data);
      input = resumed;
    }
  }
}

// A stopped converter stays stopped: the stream goes on in a new one from byte `position` of the
// error's object (tail_ and data), in the shift state the input has there.
void Decoder::Resume(Py_ssize_t position, std::string_view data, OutputBytes& utf8) {
  converter_.reset();
  base_ = static_cast<std::int64_t>(offset_ - tail_.size()) + position;
  if (ShiftedAt(static_cast<std::size_t>(position), data)) {
    utf8.Append(converter_, std::string_view(&kShiftOut, 1), false);
    base_ -= 1;
  }
}

// Whether SO/SI input stands in SO in front of byte `position` of tail_ and data: SO and SI are
// never bytes of a code, so the last of them says.
bool Decoder::ShiftedAt(std::size_t position, std::string_view data) const {
  if (converter_.from().framing != wenmap::Framing::so_si) return false;
  const std::string_view kept = tail_;
  if (position > kept.size()) {
    const auto shift = data.substr(0, position - kept.size()).find_last_of(kShifts);
    if (shift != std::string_view::npos) return data[shift] == kShiftOut;
    position = kept.size();
  }
  const auto shift = kept.substr(0, position).find_last_of(kShifts);
  return shift != std::string_view::npos ? kept[shift] == kShiftOut : tailShifted_;
}

py::object Decoder::ErrorAt(const wenmap::Substitution& bad, std::string_view data, const py::handle& original) const {
  // The error's object is the call's input, behind the bytes kept from earlier calls.
  const py::bytes object = tail_.empty() && PyBytes_Check(original.ptr())
                               ? py::reinterpret_borrow<py::bytes>(original)
                               : py::bytes(tail_ + std::string(data));
  const std::uint64_t objectOffset = offset_ - tail_.size();
  const auto length = static_cast<Py_ssize_t>(PyBytes_GET_SIZE(object.ptr()));
  const auto start = std::clamp<Py_ssize_t>(
      static_cast<Py_ssize_t>(static_cast<std::int64_t>(bad.offset) + base_ - static_cast<std::int64_t>(objectOffset)),
      0, length);
  const auto end = std::min<Py_ssize_t>(start + static_cast<Py_ssize_t>(bad.code.size), length);
  return py::reinterpret_borrow<py::object>(PyExc_UnicodeDecodeError)(encoding_, object, start, end,
                                                                        Reason(bad, converter_));
}

void Decoder::Raise(const wenmap::Substitution& bad, std::string_view data, const py::handle& original) {
  const py::object error = ErrorAt(bad, data, original);
  Restart();
  RaiseError(error);
}

// The line end in tail_ `more` line ends before the last one decoded (the converter may hold
// input with line ends in it), or npos.
std::size_t Decoder::LineEndBeforeHeld(Py_ssize_t more) const {
  std::size_t lineEnd = tail_.size();
  for (Py_ssize_t n = 0; n <= heldLineEnds_ + more && lineEnd != std::string::npos; ++n) {
    lineEnd = lineEnd == 0 ? std::string::npos : tail_.rfind('\n', lineEnd - 1);
  }
  return lineEnd;
}

// Keeps from a little before the line end before the last one decoded: the code of an error lies
// after it, and so does the line of the state.
void Decoder::KeepTail(std::string_view data) {
  tail_.append(data);
  const std::size_t lineEnd = LineEndBeforeHeld(1);
  if (lineEnd == std::string::npos || lineEnd <= kCodeBeforeLineEnd) return;
  const std::size_t dropped = lineEnd - kCodeBeforeLineEnd;
  const auto shift = std::string_view(tail_).substr(0, dropped).find_last_of(kShifts);
  if (shift != std::string_view::npos) tailShifted_ = tail_[shift] == kShiftOut;
  tail_.erase(0, dropped);
}

void Decoder::Reset() {
  const BusyGuard busy(busy_);
  Restart();
}

void Decoder::Restart() {
  converter_.reset();
  fresh_ = true;
  offset_ = 0;
  base_ = 0;
  tail_.clear();
  tailShifted_ = false;
  lineCharacters_ = 0;
  heldLineEnds_ = 0;
  toDrop_ = 0;
  pending_ = py::str();
}

Repertoire::Repertoire(std::string_view code) : code_(code), known_(0x10000 / 4) {}

bool Repertoire::Holds(Py_UCS4 c) {
  if (c < 0x80) return true;  // single bytes pass unchanged
  if (c >= 0x10000) {
    const auto known = beyond_.find(c);
    if (known != beyond_.end()) return known->second;
    return beyond_.emplace(c, Probe(c)).first->second;
  }
  std::uint8_t& bits = known_[c / 4];
  const unsigned shift = 2 * (c % 4);
  if ((bits >> shift & 1) != 0) return (bits >> (shift + 1) & 1) != 0;
  const bool held = Probe(c);
  bits = static_cast<std::uint8_t>(bits | (1 | held << 1) << shift);
  return held;
}

// Converts the character on one stream of the probe's, followed by line ends, which end every
// code, as many as the reader may look at past a bad byte; and sees whether it was substituted.
// A byte-order mark goes first, since the converter drops one at the start of a stream.
bool Repertoire::Probe(Py_UCS4 c) { return Probe(Utf8Of(py::reinterpret_steal<py::str>(PyUnicode_FromOrdinal(static_cast<int>(c))).ptr())); }

bool Repertoire::HoldsAfter(Py_UCS4 before, Py_UCS4 c) {
  if (c < 0x300 || c > 0x36F) return false;
  const auto pair = py::reinterpret_steal<py::str>(PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, std::array{before, c}.data(), 2));
  return Probe(Utf8Of(pair.ptr()));
}

bool Repertoire::Probe(const std::string& characters) {
  if (!probe_) {
    probe_.emplace(kUtf8, code_);
    std::string ignored;
    probe_->convert(kByteOrderMark, ignored);
  }
  std::string utf8 = characters;
  utf8.append(kMaxUtf8Length, '\n');
  const std::uint64_t before = SubstitutedCount(*probe_);
  std::string ignored;
  probe_->convert(utf8, ignored);
  return SubstitutedCount(*probe_) == before;
}

// The encoder's converter always substitutes: the characters that the code set lacks are found
// where it substituted one and handled before they reach it again, so that it never stops or
// skips, keeps its shift state and holds nothing back (a text file's encoder is never told that
// the text ends).
Encoder::Encoder(std::string encoding, std::string_view code, std::string errors)
    : encoding_(std::move(encoding)),
      handling_(std::move(errors)),
      converter_(kUtf8, code),
      idleRoom_(converter_.max_output(0)),
      repertoire_(code) {}

py::bytes Encoder::Encode(const py::str& text, bool final) {
  const BusyGuard busy(busy_);
  fresh_ = false;
  if (PyUnicode_READY(text.ptr()) != 0) throw py::error_already_set();
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  BytesBuilder out(EncodedGuess(converter_, length));
  Start(text, out);
  // The converter of a set with shifts stands elsewhere after a piece it substituted in, so its
  // text is checked before it is converted.
  if (handling_.strict() || !Shifted(converter_.to())) {
    EncodeHoping(text, final, out);
  } else {
    EncodeChecked(text, 0, length, out);
    if (final) End(out);
  }
  return out.Finish();
}

py::bytes Encoder::EncodeWhole(const py::str& text) {
  if (!fresh_) Restart();
  return Encode(text, true);
}

// The converter drops a byte-order mark at the start of a stream: before a text that starts with
// U+FEFF one is given first, so that the character is converted like any other.
void Encoder::Start(const py::str& text, BytesBuilder& out) {
  if (started_ || PyUnicode_GET_LENGTH(text.ptr()) == 0) return;
  started_ = true;
  if (PyUnicode_READ_CHAR(text.ptr(), 0) != 0xFEFF) return;
  out.Append(converter_, kByteOrderMark, false);
  offset_ = kByteOrderMark.size();
}

// Ends the stream. A set without shifts writes nothing at its end: the converter is told only
// when it holds input.
void Encoder::End(BytesBuilder& out) {
  if (Shifted(converter_.to()) || converter_.max_output(0) != idleRoom_) out.Append(converter_, {}, true);
}

// Converts the code points [begin, end) of `text`, without the GIL for a long text; returns the
// bytes of their UTF-8.
std::uint64_t Encoder::Feed(const py::str& text, Py_ssize_t begin, Py_ssize_t end, bool last, BytesBuilder& out) {
  const Py_ssize_t longest = std::min(end - begin, kEncodePiece);
  const auto utf8 = std::make_unique_for_overwrite<unsigned char[]>(kMaxUtf8Length * static_cast<std::size_t>(longest));
  return Converting(static_cast<std::size_t>(end - begin), [&] {
    std::uint64_t fed = 0;
    do {
      const Py_ssize_t pieceEnd = std::min(end, begin + kEncodePiece);
      const auto size = static_cast<std::size_t>(PutUtf8(text.ptr(), begin, pieceEnd, utf8.get()) - utf8.get());
      out.Append(converter_, {reinterpret_cast<const char*>(utf8.get()), size}, last && pieceEnd == end);
      fed += size;
      begin = pieceEnd;
    } while (begin < end);
    return fed;
  });
}

// Converts the text a piece at a time, in the hope that the code set holds every character: at
// the first substitute "strict" raises, and the other handlers write the piece again a character
// at a time, as the converter holds nothing of valid UTF-8 and stands where it stood before the
// piece (a set without shifts). A surrogate's byte, which the converter holds until it sees what
// follows, sends its piece there first.
void Encoder::EncodeHoping(const py::str& text, bool final, BytesBuilder& out) {
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  const auto utf8 = std::make_unique_for_overwrite<unsigned char[]>(
      kMaxUtf8Length * static_cast<std::size_t>(std::min(length, kEncodePiece)));
  std::uint64_t substituted = SubstitutedCount(converter_);
  std::uint64_t fed = 0;
  for (Py_ssize_t begin = 0; begin < length;) {
    const Py_ssize_t end = std::min(length, begin + kEncodePiece);
    const std::string_view piece(reinterpret_cast<const char*>(utf8.get()),
                                 static_cast<std::size_t>(PutUtf8(text.ptr(), begin, end, utf8.get()) - utf8.get()));
    if (!handling_.strict() && piece.find(static_cast<char>(kSurrogateByte)) != std::string_view::npos) {
      begin = EncodeChecked(text, begin, end, out);
      continue;
    }
    const std::size_t written = out.size();
    Converting(piece.size(), [&] { return out.Append(converter_, piece, false); });
    fed += piece.size();
    if (SubstitutedCount(converter_) == substituted) {
      begin = end;
      continue;
    }
    if (handling_.strict()) Raise(*FirstSubstituted(converter_), text);
    out.Truncate(written);
    begin = EncodeChecked(text, begin, end, out);
    substituted = SubstitutedCount(converter_);
  }
  if (final) End(out);
  if (!handling_.strict()) return;
  if (SubstitutedCount(converter_) != substituted) Raise(*FirstSubstituted(converter_), text);
  offset_ += fed;
  if (!final) KeepTail(text);
}

// Writes the code points [begin, end) of `text`, each character the code set lacks replaced,
// left out or handed to the handler, and the text between converted; returns where the text goes
// on, at `end` or after it if a handler says so.
Py_ssize_t Encoder::EncodeChecked(const py::str& text, Py_ssize_t begin, Py_ssize_t end, BytesBuilder& out) {
  Py_ssize_t from = begin;
  Py_ssize_t at = begin;
  while (at < end) {
    const Py_UCS4 c = PyUnicode_READ_CHAR(text.ptr(), at);
    if (repertoire_.Holds(c) || (at > from && repertoire_.HoldsAfter(PyUnicode_READ_CHAR(text.ptr(), at - 1), c))) {
      ++at;
      continue;
    }
    if (from < at) Feed(text, from, at, false, out);
    at = from = Replace(text, at, out);
  }
  if (from < at) Feed(text, from, at, false, out);
  return at;
}

// Replaces the character at `at` as `errors` says; returns where to go on.
Py_ssize_t Encoder::Replace(const py::str& text, Py_ssize_t at, BytesBuilder& out) {
  if (handling_.policy == wenmap::Policy::skip) return at + 1;
  if (!handling_.asksHandler) {
    out.Append(converter_, kEncodeReplacement, false);
    return at + 1;
  }
  const Py_UCS4 c = PyUnicode_READ_CHAR(text.ptr(), at);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  const std::string reason =
      surrogate ? "surrogates not allowed" : "no counterpart in " + std::string(converter_.to().title);
  const py::object error =
      py::reinterpret_borrow<py::object>(PyExc_UnicodeEncodeError)(encoding_, text, at, at + 1, reason);
  const Answer answer = AskHandler(handling_.errors, error, PyUnicode_GET_LENGTH(text.ptr()), true);
  if (answer.position <= at) RaiseError(error);  // it would not go on
  // Bytes go to the output as they are, where no shift state can be broken by them; text, and
  // ASCII bytes in shifted output, through the converter.
  const bool shifted = Shifted(converter_.to());
  py::str asText;
  if (PyBytes_Check(answer.replacement.ptr())) {
    const std::string_view bytes(PyBytes_AS_STRING(answer.replacement.ptr()), PyBytes_GET_SIZE(answer.replacement.ptr()));
    if (!shifted) {
      out.Append(bytes);
      return answer.position;
    }
    if (std::ranges::any_of(bytes, [](char b) { return static_cast<unsigned char>(b) >= 0x80; })) RaiseError(error);
    asText = py::str(std::string(bytes));
  } else {
    asText = py::reinterpret_borrow<py::str>(answer.replacement);
  }
  for (Py_ssize_t i = 0; i < PyUnicode_GET_LENGTH(asText.ptr()); ++i) {
    if (!repertoire_.Holds(PyUnicode_READ_CHAR(asText.ptr(), i))) RaiseError(error);
  }
  if (PyUnicode_GET_LENGTH(asText.ptr()) != 0) Feed(asText, 0, PyUnicode_GET_LENGTH(asText.ptr()), false, out);
  return answer.position;
}

py::object Encoder::ErrorAt(const wenmap::Substitution& bad, const py::str& text) const {
  const bool noTail = PyUnicode_GET_LENGTH(tail_.ptr()) == 0;
  const py::str object = noTail ? text : py::str(tail_ + text);
  const auto objectOffset = static_cast<std::int64_t>(offset_ - tailBytes_);
  const std::int64_t at = static_cast<std::int64_t>(bad.offset) - objectOffset;
  const Py_ssize_t start = CodePointAt(object.ptr(), static_cast<std::uint64_t>(std::max<std::int64_t>(at, 0)));
  const Py_ssize_t end = std::min(start + 1, PyUnicode_GET_LENGTH(object.ptr()));
  return py::reinterpret_borrow<py::object>(PyExc_UnicodeEncodeError)(encoding_, object, start, end,
                                                                        Reason(bad, converter_));
}

void Encoder::Raise(const wenmap::Substitution& bad, const py::str& text) {
  const py::object error = ErrorAt(bad, text);
  Restart();
  RaiseError(error);
}

void Encoder::KeepTail(const py::str& text) {
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  const Py_ssize_t lineEnd = PyUnicode_FindChar(text.ptr(), '\n', 0, length, -1);
  if (lineEnd == -2) throw py::error_already_set();
  if (lineEnd < 0) {
    tail_ = py::str(tail_ + text);
    tailBytes_ += Utf8LengthOf(text.ptr(), 0, length);
  } else {
    tail_ = py::reinterpret_steal<py::str>(PyUnicode_Substring(text.ptr(), lineEnd + 1, length));
    tailBytes_ = Utf8LengthOf(text.ptr(), lineEnd + 1, length);
  }
}

void Encoder::Reset() {
  const BusyGuard busy(busy_);
  Restart();
}

void Encoder::Restart() {
  converter_.reset();
  fresh_ = true;
  started_ = false;
  offset_ = 0;
  tail_ = py::str();
  tailBytes_ = 0;
}

Codec::Codec(std::string encoding, std::string code)
    : encoding_(std::move(encoding)),
      code_(std::move(code)),
      methods_{{{"encode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Codec::EncodeCall)),
                 METH_FASTCALL, "encode(text, errors='strict') -> (bytes, length consumed)"},
                {"decode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Codec::DecodeCall)),
                 METH_FASTCALL, "decode(data, errors='strict') -> (str, length consumed)"}}} {}

py::tuple Codec::Functions(std::string encoding, std::string code) {
  auto codec = std::make_unique<Codec>(std::move(encoding), std::move(code));
  PyObject* const capsule = PyCapsule_New(codec.get(), kCodecCapsule, [](PyObject* self) {
    delete static_cast<Codec*>(PyCapsule_GetPointer(self, kCodecCapsule));
  });
  if (capsule == nullptr) throw py::error_already_set();
  Codec* const owned = codec.release();
  const auto self = py::reinterpret_steal<py::object>(capsule);
  const auto encode = py::reinterpret_steal<py::object>(PyCFunction_New(&owned->methods_[0], self.ptr()));
  const auto decode = py::reinterpret_steal<py::object>(PyCFunction_New(&owned->methods_[1], self.ptr()));
  if (!encode || !decode) throw py::error_already_set();
  return py::make_tuple(encode, decode);
}

// The coder of `ready` for the handler named `errors` ("strict" when absent or None), made the first time;
// a new one for this call in `spare` while that one is busy (a handler that uses the codec, or
// another thread during a long conversion).
template <class Coder>
Coder& Codec::Ready(std::vector<std::unique_ptr<Coder>>& ready, std::unique_ptr<Coder>& spare, PyObject* errors) {
  std::string_view name = "strict";
  if (errors != nullptr && errors != Py_None) {
    if (!PyUnicode_Check(errors)) throw py::type_error("errors must be a str or None");
    Py_ssize_t size = 0;
    const char* chars = PyUnicode_AsUTF8AndSize(errors, &size);
    if (chars == nullptr) throw py::error_already_set();
    name = {chars, static_cast<std::size_t>(size)};
  }
  for (const auto& coder : ready) {
    if (coder->errors() != name) continue;
    if (!coder->busy()) return *coder;
    spare = std::make_unique<Coder>(encoding_, code_, std::string(name));
    return *spare;
  }
  auto made = std::make_unique<Coder>(encoding_, code_, std::string(name));
  if (ready.size() == kMostReady) return *(spare = std::move(made));
  ready.push_back(std::move(made));
  return *ready.back();
}

namespace {

// Runs a codec function's work as a Python function must: a new reference, or nullptr with the
// Python error set for what it threw.
template <class Work>
PyObject* AsPythonCall(Work&& work) noexcept {
  try {
    return work().release().ptr();
  } catch (py::error_already_set& e) {
    e.restore();
  } catch (const py::builtin_exception& e) {
    e.set_error();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
  return nullptr;
}

bool TakesOneOrTwo(const char* function, Py_ssize_t count) {
  if (count == 1 || count == 2) return true;
  PyErr_Format(PyExc_TypeError, "%s() takes 1 or 2 arguments (%zd given)", function, count);
  return false;
}

}  // namespace

PyObject* Codec::DecodeCall(PyObject* self, PyObject* const* args, Py_ssize_t count) {
  if (!TakesOneOrTwo("decode", count)) return nullptr;
  return AsPythonCall([&] {
    Codec& codec = *static_cast<Codec*>(PyCapsule_GetPointer(self, kCodecCapsule));
    std::unique_ptr<Decoder> spare;
    Decoder& decoder = codec.Ready(codec.decoders_, spare, count == 2 ? args[1] : nullptr);
    const auto data = py::reinterpret_borrow<py::object>(args[0]);
    py::str text = decoder.DecodeWhole(data);
    const Py_ssize_t consumed =
        PyBytes_Check(args[0]) ? PyBytes_GET_SIZE(args[0]) : static_cast<Py_ssize_t>(InputBytes(data).size());
    return py::make_tuple(std::move(text), consumed);
  });
}

PyObject* Codec::EncodeCall(PyObject* self, PyObject* const* args, Py_ssize_t count) {
  if (!TakesOneOrTwo("encode", count)) return nullptr;
  return AsPythonCall([&] {
    Codec& codec = *static_cast<Codec*>(PyCapsule_GetPointer(self, kCodecCapsule));
    if (!PyUnicode_Check(args[0])) throw py::type_error("encode() needs a str");
    std::unique_ptr<Encoder> spare;
    Encoder& encoder = codec.Ready(codec.encoders_, spare, count == 2 ? args[1] : nullptr);
    const auto text = py::reinterpret_borrow<py::str>(args[0]);
    py::bytes bytes = encoder.EncodeWhole(text);
    return py::make_tuple(std::move(bytes), PyUnicode_GET_LENGTH(args[0]));
  });
}

}  // namespace wenmap_python
