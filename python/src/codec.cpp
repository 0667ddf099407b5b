// Decoding and encoding through UTF-8. "replace" and "ignore" are the converter's substitute and
// skip; "strict" converts with the substitutes and raises at the first substituted code, after
// which the stream starts anew; any other handler is asked at each code where the converter stops.
#include "codec.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "utf8_text.h"

namespace wenmap_python {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Text is encoded in pieces of this many code points, whose UTF-8 stays in the cache.
constexpr Py_ssize_t kEncodePiece = 64 * 1024;
// A code that ends a line begins at most this many bytes before its line end.
constexpr std::size_t kCodeBeforeLineEnd = 3;
constexpr char kShiftOut = 0x0E;
constexpr std::string_view kShifts = "\x0E\x0F";

ErrorMode ModeOf(std::string_view errors) {
  if (errors == "strict") return ErrorMode::Strict;
  if (errors == "replace") return ErrorMode::Replace;
  if (errors == "ignore") return ErrorMode::Ignore;
  return ErrorMode::Handler;
}

wenmap::Options OptionsOf(ErrorMode mode) {
  switch (mode) {
    case ErrorMode::Strict:
    case ErrorMode::Replace:
      return {};
    case ErrorMode::Ignore:
      return {.policy = wenmap::Policy::skip};
    case ErrorMode::Handler:
      break;
  }
  return {.policy = wenmap::Policy::stop, .record = true};
}

bool Stopped(const wenmap::Result& result) {
  return result.status == wenmap::Status::stopped_invalid || result.status == wenmap::Status::stopped_unmapped;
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
  if (converter.from().letter == 'U') return "surrogates not allowed";
  return "invalid code in " + std::string(converter.from().title);
}

py::str StrOf(std::string_view utf8) {
  const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
  PyObject* text = StrOfUtf8(begin, begin + utf8.size());
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// Room for the output of encoding `length` code points that most texts do not outgrow.
std::size_t EncodedGuess(Py_ssize_t length) { return 2 * static_cast<std::size_t>(length) + 4096; }

// The UTF-8 of a handler's replacement, which may hold surrogates, for the decoded text.
std::string_view Utf8OfReplacement(const py::str& replacement, py::object& keep) {
  keep = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(replacement.ptr(), "utf-8", "surrogatepass"));
  if (!keep) throw py::error_already_set();
  return {PyBytes_AS_STRING(keep.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(keep.ptr()))};
}

// What the handler registered as `errors` answers for `error`: the replacement, and the position
// to go on from, made absolute in an object of `length` units.
std::pair<py::object, Py_ssize_t> AskHandler(const std::string& errors, const py::object& error, Py_ssize_t length) {
  const py::object handler = py::module_::import("codecs").attr("lookup_error")(errors);
  const py::object answer = handler(error);
  if (!py::isinstance<py::tuple>(answer) || py::len(answer) != 2) {
    throw py::type_error("the error handler must return a (replacement, position) tuple");
  }
  Py_ssize_t position = answer[py::int_(1)].cast<Py_ssize_t>();
  if (position < 0) position += length;
  if (position < 0 || position > length) throw py::index_error("position " + std::to_string(position) + " out of range");
  return {answer[py::int_(0)], position};
}

[[noreturn]] void RaiseError(const py::object& error) {
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

}  // namespace

Decoder::Decoder(std::string encoding, std::string_view code, std::string errors)
    : encoding_(std::move(encoding)),
      errors_(std::move(errors)),
      mode_(ModeOf(errors_)),
      converter_(code, kUtf8, OptionsOf(mode_)) {}

py::str Decoder::Decode(const py::object& data, bool final) {
  const BusyGuard busy(busy_);
  const InputBytes in(data);
  OutputBytes utf8;
  if (mode_ == ErrorMode::Handler) {
    DecodeByHandler(in.chars(), data, final, utf8);
  } else {
    Converting(in.size(), [&] { return utf8.Append(converter_, in.chars(), final); });
  }
  if (mode_ == ErrorMode::Strict) {
    if (const auto bad = FirstSubstituted(converter_)) Raise(*bad, in.chars(), data);
  }
  offset_ += in.size();
  if (!final) {
    heldLineEnds_ += std::ranges::count(in.chars(), '\n') - std::ranges::count(utf8.chars(), '\n');
    KeepTail(in.chars());
  }
  py::str text = Given(StrOf(utf8.chars()));
  if (PyUnicode_GET_LENGTH(pending_.ptr()) == 0) return text;
  text = py::str(pending_ + text);
  pending_ = py::str();
  return text;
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
  if (converter_.from().letter == 'H' || converter_.from().letter == 'P') {
    throw py::value_error(encoding_ + ": the decoder's shift state cannot be restored");
  }
  Restart();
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
    if (!Stopped(result)) return;
    const wenmap::Substitution bad = converter_.take_substitutions().back();
    const py::object error = ErrorAt(bad, data, original);
    if (converter_.from().letter == 'P') {
      throw py::value_error(encoding_ + ": the shift state of NSC with protocol cannot be restored after a bad code: "
                            "decode with errors='strict', 'replace' or 'ignore'");
    }
    const auto [replacement, position] =
        AskHandler(errors_, error, static_cast<Py_ssize_t>(tail_.size() + data.size()));
    if (position <= error.attr("start").cast<Py_ssize_t>()) RaiseError(error);  // it would not go on
    py::object encoded;
    utf8.Append(Utf8OfReplacement(replacement.cast<py::str>(), encoded));
    Resume(position, data, utf8);
    const auto at = static_cast<std::size_t>(position);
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

// Whether IBM host input stands in SO in front of byte `position` of tail_ and data: SO and SI
// are never bytes of a code, so the last of them says.
bool Decoder::ShiftedAt(std::size_t position, std::string_view data) const {
  if (converter_.from().letter != 'H') return false;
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
  offset_ = 0;
  base_ = 0;
  tail_.clear();
  tailShifted_ = false;
  lineCharacters_ = 0;
  heldLineEnds_ = 0;
  toDrop_ = 0;
  pending_ = py::str();
}

// The encoder's converter always substitutes: in the other modes than "replace" the characters
// that the code set lacks are found before they reach it, so that it never stops or skips, keeps
// its shift state and holds nothing back (a text file's encoder is never told that the text ends).
Encoder::Encoder(std::string encoding, std::string_view code, std::string errors)
    : encoding_(std::move(encoding)),
      errors_(std::move(errors)),
      mode_(ModeOf(errors_)),
      converter_(kUtf8, code),
      probe_(kUtf8, code) {}

py::bytes Encoder::Encode(const py::str& text, bool final) {
  const BusyGuard busy(busy_);
  if (PyUnicode_READY(text.ptr()) != 0) throw py::error_already_set();
  BytesBuilder out(EncodedGuess(PyUnicode_GET_LENGTH(text.ptr())));
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  if (mode_ == ErrorMode::Ignore || mode_ == ErrorMode::Handler) {
    Start(out);
    EncodeChecked(text, final, out);
    return out.Finish();
  }
  const std::uint64_t fed = Converting(static_cast<std::size_t>(length), [&] {
    Start(out);
    return Feed(text, 0, length, final, out);
  });
  if (mode_ == ErrorMode::Strict) {
    if (const auto bad = FirstSubstituted(converter_)) Raise(*bad, text);
    if (!final) KeepTail(text);
  }
  offset_ += fed;
  return out.Finish();
}

// The converter drops a byte-order mark at the start of a stream: one is given first, so that a
// U+FEFF at the start of the text is a character like any other.
void Encoder::Start(BytesBuilder& out) {
  if (started_) return;
  out.Append(converter_, kByteOrderMark, false);
  offset_ = kByteOrderMark.size();
  started_ = true;
}

// Converts the code points [begin, end) of `text`; returns the bytes of their UTF-8.
std::uint64_t Encoder::Feed(const py::str& text, Py_ssize_t begin, Py_ssize_t end, bool last, BytesBuilder& out) {
  const auto utf8 = std::make_unique_for_overwrite<unsigned char[]>(kMaxUtf8Length * kEncodePiece);
  std::uint64_t fed = 0;
  do {
    const Py_ssize_t pieceEnd = std::min(end, begin + kEncodePiece);
    const auto size = static_cast<std::size_t>(PutUtf8(text.ptr(), begin, pieceEnd, utf8.get()) - utf8.get());
    out.Append(converter_, {reinterpret_cast<const char*>(utf8.get()), size}, last && pieceEnd == end);
    fed += size;
    begin = pieceEnd;
  } while (begin < end);
  return fed;
}

// "ignore" and registered handlers: each character the code set lacks is left out or handed to
// the handler, and the text between goes to the converter.
void Encoder::EncodeChecked(const py::str& text, bool final, BytesBuilder& out) {
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
  Py_ssize_t from = 0;
  for (Py_ssize_t at = 0; at < length;) {
    if (Encodable(PyUnicode_READ_CHAR(text.ptr(), at))) {
      ++at;
      continue;
    }
    if (from < at) Feed(text, from, at, false, out);
    at = from = mode_ == ErrorMode::Ignore ? at + 1 : Replace(text, at, out);
  }
  Feed(text, from, length, final, out);
}

bool Encoder::Encodable(Py_UCS4 c) {
  if (c < 0x80) return true;  // single bytes pass unchanged
  const auto known = encodable_.find(c);
  if (known != encodable_.end()) return known->second;
  // After a byte-order mark, since the converter drops one at the start.
  std::string utf8(kByteOrderMark);
  utf8 += Utf8Of(py::reinterpret_steal<py::str>(PyUnicode_FromOrdinal(static_cast<int>(c))).ptr());
  probe_.reset();
  OutputBytes ignored;
  ignored.Append(probe_, utf8, true);
  const bool encodable = probe_.invalid().count == 0 && probe_.unmapped().count == 0;
  encodable_.emplace(c, encodable);
  return encodable;
}

// Asks the handler about the character at `at`; writes its replacement and returns where to go on.
Py_ssize_t Encoder::Replace(const py::str& text, Py_ssize_t at, BytesBuilder& out) {
  const Py_UCS4 c = PyUnicode_READ_CHAR(text.ptr(), at);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  const std::string reason =
      surrogate ? "surrogates not allowed" : "no counterpart in " + std::string(converter_.to().title);
  const py::object error =
      py::reinterpret_borrow<py::object>(PyExc_UnicodeEncodeError)(encoding_, text, at, at + 1, reason);
  const auto [replacement, position] = AskHandler(errors_, error, PyUnicode_GET_LENGTH(text.ptr()));
  if (position <= at) RaiseError(error);  // it would not go on
  // Bytes go to the output as they are, where no shift state can be broken by them; text, and
  // ASCII bytes in shifted output, through the converter.
  const bool shifted = converter_.to().letter == 'H' || converter_.to().letter == 'P';
  py::str asText;
  if (PyBytes_Check(replacement.ptr())) {
    const std::string_view bytes(PyBytes_AS_STRING(replacement.ptr()), PyBytes_GET_SIZE(replacement.ptr()));
    if (!shifted) {
      out.Append(bytes);
      return position;
    }
    if (std::ranges::any_of(bytes, [](char b) { return static_cast<unsigned char>(b) >= 0x80; })) RaiseError(error);
    asText = py::str(std::string(bytes));
  } else {
    asText = replacement.cast<py::str>();
  }
  for (Py_ssize_t i = 0; i < PyUnicode_GET_LENGTH(asText.ptr()); ++i) {
    if (!Encodable(PyUnicode_READ_CHAR(asText.ptr(), i))) RaiseError(error);
  }
  if (PyUnicode_GET_LENGTH(asText.ptr()) != 0) Feed(asText, 0, PyUnicode_GET_LENGTH(asText.ptr()), false, out);
  return position;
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
  started_ = false;
  offset_ = 0;
  tail_ = py::str();
  tailBytes_ = 0;
}

}  // namespace wenmap_python
