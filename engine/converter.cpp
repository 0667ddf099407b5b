// The C++ interface over a Conversion: input the conversion leaves is held and handed in again in
// front of the next bytes, and output that does not fit the caller's room waits in the object.
#include <algorithm>
#include <utility>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "wenmap/wenmap.hpp"

namespace wenmap {

namespace {

CodeBytes BytesOf(CodeWord code) {
  CodeBytes bytes;
  std::copy(code.Byte.begin(), code.Byte.end(), bytes.data.begin());
  bytes.size = 1;
  while (bytes.size < code.Byte.size() && code.Byte[bytes.size] != 0) ++bytes.size;
  return bytes;
}

Tally TallyOf(const SubstitutionCount& count) {
  if (count.count == 0) return {};
  return {count.count, count.firstOffset, BytesOf(count.firstCode)};
}

std::array<CodeSetInfo, kCodeSetCount> MakeCodeSetInfos() {
  std::array<CodeSetInfo, kCodeSetCount> infos;
  for (int n = 0; n < kCodeSetCount; ++n) {
    const CodeSet& set = kCodeSets[n];
    const auto named = std::find(set.moreNames.begin(), set.moreNames.end(), std::string_view());
    infos[n] = {set.letter,
                set.name,
                set.alias != nullptr ? set.alias : "",
                set.title,
                set.about,
                BytesOf(set.substitute),
                set.codec != nullptr ? set.codec : "",
                set.framing,
                set.family == Family::Unicode,
                {set.moreNames.begin(), named}};
  }
  return infos;
}

const std::array<CodeSetInfo, kCodeSetCount> kCodeSetInfos = MakeCodeSetInfos();

int CodeSetNumber(std::string_view name) {
  const int number = CodeSetOfName(name);
  if (number < 0) throw UnknownCodeSet(name);
  return number;
}

// An empty span at a real address, since the conversion hands its input to memcmp and memchr.
std::span<const unsigned char> NoBytes() {
  static constexpr unsigned char kNone[1] = {0};
  return {kNone, std::size_t{0}};
}

// Input taken in one step when the caller's room is too short for the output of all of it, so
// that the output waiting in the object stays small.
constexpr std::size_t kStepWithoutRoom = 4096;

// Input the string form of convert takes at a time.
constexpr std::size_t kStringPiece = 1 << 16;

}  // namespace

std::span<const CodeSetInfo> code_sets() { return kCodeSetInfos; }

const CodeSetInfo* find_code_set(std::string_view name) {
  const int number = CodeSetOfName(name);
  return number < 0 ? nullptr : &kCodeSetInfos[number];
}

char upper_ascii(char c) { return registry_detail::UpperAscii(c); }

std::string hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

UnknownCodeSet::UnknownCodeSet(std::string_view name)
    : std::invalid_argument("unknown code set: " + std::string(name)), name_(name) {}

struct Converter::State {
  State(int from, int to, Options options)
      : options(options),
        conversion(from, to, Conversion::Path::Compiled, options.policy, options.record) {}

  // Output bytes waiting to be given.
  std::size_t Waiting() const { return pending.size() - pendingFrom; }

  // Gives waiting output into `out` from `written` on; true when none is left waiting.
  bool GivePending(std::span<unsigned char> out, std::size_t& written) {
    const std::size_t n = std::min(pending.size() - pendingFrom, out.size() - written);
    const auto from = pending.begin() + static_cast<std::ptrdiff_t>(pendingFrom);
    std::copy_n(from, n, out.begin() + static_cast<std::ptrdiff_t>(written));
    written += n;
    pendingFrom += n;
    if (pendingFrom < pending.size()) return false;
    pending.clear();
    pendingFrom = 0;
    return true;
  }

  // Runs `convert`, which writes at most `room` bytes at the address it is given and returns
  // their end, into `out` from `written` on where the room is there, else into the waiting output.
  template <typename Convert>
  void Produce(std::size_t room, std::span<unsigned char> out, std::size_t& written, Convert convert) {
    if (room <= out.size() - written) {
      std::uint8_t* const target = out.data() + written;
      written += static_cast<std::size_t>(convert(target) - target);
      return;
    }
    pending.resize(room);
    pending.resize(static_cast<std::size_t>(convert(pending.data()) - pending.data()));
  }

  // Converts `piece` behind the held bytes and holds what the conversion leaves. Returns how
  // many bytes of the piece it took: all, unless the conversion stops in front of a code. Held
  // bytes that the conversion left whole wait, unless the stream ends, until they have doubled,
  // so that a long line that the conversion needs whole is not scanned again for every piece.
  std::size_t Step(std::span<const unsigned char> piece, std::span<unsigned char> out, std::size_t& written,
                   bool last) {
    const std::size_t heldBefore = held.size();
    if (!held.empty()) {
      held.insert(held.end(), piece.begin(), piece.end());
      if (!last && held.size() < waitUntil) return piece.size();
    }
    const std::span<const unsigned char> source = !held.empty() ? held : piece.empty() ? NoBytes() : piece;
    const std::uint8_t* read = source.data();
    Produce(Conversion::Room(source.size()), out, written, [&](std::uint8_t* target) {
      const Conversion::Result result = conversion.Convert(source.data(), source.data() + source.size(), target, last);
      read = result.read;
      return result.written;
    });
    const auto consumed = static_cast<std::size_t>(read - source.data());
    if (conversion.stopped()) {
      held.clear();
      return consumed > heldBefore ? consumed - heldBefore : 0;
    }
    waitUntil = consumed == 0 ? 2 * source.size() : 0;
    if (held.empty()) {
      held.assign(source.begin() + static_cast<std::ptrdiff_t>(consumed), source.end());
    } else {
      held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(consumed));
    }
    return piece.size();
  }

  // How much of `remaining` input bytes the next step takes, with `room` bytes of output left.
  std::size_t StepSize(std::size_t remaining, std::size_t room) const {
    const std::size_t heldRoom = Conversion::Room(held.size());
    const std::size_t fits = room > heldRoom ? (room - heldRoom) / 4 : 0;
    return std::min(remaining, std::max(fits, kStepWithoutRoom));
  }

  Result Done(Status status, std::size_t read, std::size_t written) const {
    return {status, read, written, TallyOf(conversion.invalid()), TallyOf(conversion.unmapped())};
  }

  // After a stop: the code it stopped at is the one substitution counted.
  Result Stopped(std::size_t read, std::size_t written) const {
    return Done(conversion.invalid().count != 0 ? Status::stopped_invalid : Status::stopped_unmapped, read, written);
  }

  Options options;
  Conversion conversion;
  std::vector<std::uint8_t> held;     // input the conversion left, given again before the next
  std::size_t waitUntil = 0;          // the held size at which they are given to the conversion again
  std::vector<std::uint8_t> pending;  // output that did not fit, from pendingFrom on
  std::size_t pendingFrom = 0;
  std::vector<unsigned char> buffer;  // the string form's output, a piece at a time
};

Converter::Converter(std::string_view from, std::string_view to, Options options)
    : state_(std::make_unique<State>(CodeSetNumber(from), CodeSetNumber(to), options)) {}

Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;
Converter::~Converter() = default;

Result Converter::convert(std::span<const unsigned char> in, std::span<unsigned char> out, bool last) {
  State& st = *state_;
  std::size_t read = 0, written = 0;
  if (!st.GivePending(out, written)) return st.Done(Status::output_full, read, written);
  if (st.conversion.stopped()) return st.Stopped(read, written);
  while (read < in.size() || last) {
    const std::size_t take = st.StepSize(in.size() - read, out.size() - written);
    const bool stepLast = last && read + take == in.size();
    read += st.Step(in.subspan(read, take), out, written, stepLast);
    if (!st.GivePending(out, written)) return st.Done(Status::output_full, read, written);
    if (st.conversion.stopped()) return st.Stopped(read, written);
    if (stepLast) break;
  }
  return st.Done(Status::input_empty, read, written);
}

namespace {

// A text's output is appended in rounds while it waits: the room of a round is what the text can
// give and what waits.
template <typename Convert>
Result AppendAll(std::string_view in, std::string& out, std::size_t waiting, Convert convert) {
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(in.data()), in.size());
  const std::size_t before = out.size();
  std::size_t read = 0;
  Result result{};
  do {
    const std::size_t start = out.size();
    out.resize(start + waiting + Conversion::Room(bytes.size() - read));
    result = convert(bytes.subspan(read), std::span(reinterpret_cast<unsigned char*>(out.data()) + start,
                                                    out.size() - start));
    out.resize(start + result.written);
    read += result.read;
    waiting = 0;
  } while (result.status == Status::output_full);
  result.read = read;
  result.written = out.size() - before;
  return result;
}

}  // namespace

// A stream may be cut anywhere: it goes in pieces through the converter's own output buffer,
// whose bytes are appended, so that the string never gets (and fills) room it does not need.
Result Converter::convert(std::string_view in, std::string& out, bool last) {
  std::vector<unsigned char>& buffer = state_->buffer;
  buffer.resize(Conversion::Room(kStringPiece + kStepWithoutRoom));
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(in.data()), in.size());
  std::size_t read = 0, written = 0;
  Result result{};
  do {
    const std::size_t n = std::min(kStringPiece, bytes.size() - read);
    result = convert(bytes.subspan(read, n), buffer, last && read + n == bytes.size());
    out.append(reinterpret_cast<const char*>(buffer.data()), result.written);
    read += result.read;
    written += result.written;
  } while (result.status == Status::output_full || (result.status == Status::input_empty && read < bytes.size()));
  result.read = read;
  result.written = written;
  return result;
}

Result Converter::convert_text(std::span<const unsigned char> in, std::span<unsigned char> out) {
  State& st = *state_;
  if (in.empty()) in = NoBytes();
  std::size_t written = 0;
  if (!st.GivePending(out, written)) return st.Done(Status::output_full, 0, written);
  if (st.conversion.stopped()) return st.Stopped(0, written);
  st.Produce(Conversion::Room(in.size()), out, written, [&](std::uint8_t* target) {
    return st.conversion.ConvertText(in.data(), in.data() + in.size(), target);
  });
  const bool given = st.GivePending(out, written);
  if (st.conversion.stopped()) {
    const auto read = static_cast<std::size_t>(st.conversion.state().stop - in.data());
    return given ? st.Stopped(read, written) : st.Done(Status::output_full, read, written);
  }
  return st.Done(given ? Status::input_empty : Status::output_full, in.size(), written);
}

Result Converter::convert_text(std::string_view in, std::string& out) {
  return AppendAll(in, out, state_->Waiting(), [&](auto bytes, auto room) { return convert_text(bytes, room); });
}

std::size_t Converter::max_output(std::size_t n) const {
  return state_->Waiting() + Conversion::Room(state_->held.size() + n);
}

void Converter::reset() {
  State& st = *state_;
  st.conversion.Reset();
  st.held.clear();
  st.waitUntil = 0;
  st.pending.clear();
  st.pendingFrom = 0;
}

Tally Converter::invalid() const { return TallyOf(state_->conversion.invalid()); }
Tally Converter::unmapped() const { return TallyOf(state_->conversion.unmapped()); }
Tally Converter::private_use() const { return TallyOf(state_->conversion.privateUse()); }

std::vector<KeptCode> Converter::take_private_use() {
  std::vector<KeptCode> kept;
  for (const SubstitutionRecord& record : state_->conversion.TakePrivateUseRecords()) {
    kept.push_back({record.offset, BytesOf(record.code)});
  }
  return kept;
}

std::vector<Substitution> Converter::take_substitutions() {
  std::vector<Substitution> substitutions;
  for (const SubstitutionRecord& record : state_->conversion.TakeRecords()) {
    substitutions.push_back({record.offset, BytesOf(record.code), record.unmapped ? Kind::unmapped : Kind::invalid});
  }
  return substitutions;
}

const CodeSetInfo& Converter::from() const { return kCodeSetInfos[state_->conversion.in()]; }
const CodeSetInfo& Converter::to() const { return kCodeSetInfos[state_->conversion.out()]; }
const Options& Converter::options() const { return state_->options; }

std::string convert(std::string_view text, std::string_view from, std::string_view to) {
  Converter converter(from, to);
  std::string out;
  converter.convert(text, out, true);
  return out;
}

}  // namespace wenmap
