// A conversion run: spans cut into texts where the result depends on them.
#include "engine/conversion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/compiled_pair.h"
#include "engine/pair.h"

namespace wenmap {

namespace {

// The pair of code sets `in` and `out`.
Pair PairOf(int in, int out) { return {&kCodeSets[in], &kCodeSets[out]}; }

// Where a text that goes on after `end` can be cut, so that it converts in two calls as in one:
// kLongestCode bytes before the end, since the readers take no shift, escape sequence or code that
// starts before the cut and reaches past it; null when the text is not longer than that.
const std::uint8_t* CutPoint(const std::uint8_t* begin, const std::uint8_t* end) {
  return end - begin > kLongestCode ? end - kLongestCode : nullptr;
}

int CodeLength(CodeWord code) {
  int length = 1;
  while (length < 4 && code.Byte[length] != 0) ++length;
  return length;
}

}  // namespace

void FreeTable::operator()(void* table) const { std::free(table); }

void RunState::Note(SubstitutionCount& kind, const std::uint8_t* next, CodeWord code) {
  const bool first = kind.count++ == 0;
  if (!first && !recording) return;
  const std::uint64_t end = spanOffset + static_cast<std::uint64_t>(next - spanBegin);
  const int length = CodeLength(code);
  const std::uint64_t offset = end >= static_cast<std::uint64_t>(length) ? end - static_cast<std::uint64_t>(length) : 0;
  // The bytes it took: a code cut short without its mark.
  CodeWord taken;
  for (int i = 0; i < length; ++i) taken.Byte[i] = code.Byte[i];
  if (first) {
    kind.firstOffset = offset;
    kind.firstCode = taken;
  }
  if (recording) (&kind == &privateUse ? privateUseRecords : records).push_back({offset, taken, &kind == &unmapped});
}

Conversion::Conversion(int in, int out, Path path, Policy policy, bool record) : in_(in), out_(out) {
  if (in < 0 || in >= kCodeSetCount || out < 0 || out >= kCodeSetCount) {
    throw std::invalid_argument("no such code set");
  }
  state_.policy = policy;
  state_.recording = record;
  if (path == Path::Compiled && policy == Policy::substitute) {
    table_ = MakePairTable(PairOf(in, out));
  }
}

void Conversion::Reset() {
  RunState fresh;
  fresh.policy = state_.policy;
  fresh.recording = state_.recording;
  state_ = std::move(fresh);
  textOpen_ = false;
}

Conversion::Result Conversion::Convert(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                                       bool last) {
  if (stopped()) return {begin, out};
  state_.spanBegin = begin;
  const std::uint8_t* from = begin;
  if (!SkipByteOrderMark(from, end, last)) return {begin, out};
  Result result{from, out};
  if (table_ != nullptr && !table_->stateful()) {
    result = ConvertCompiled(*table_, state_, from, end, out, last);
  } else if (table_ != nullptr && !kCodeSets[out_].closesWithSI) {
    result = ConvertWholeLines(from, end, out, last);
  } else {
    result = ConvertLines(from, end, out, last);
  }
  if (stopped()) result.read = state_.stop;
  if (last && !stopped()) result.written = CloseStream(result.written);
  state_.spanOffset += static_cast<std::uint64_t>(result.read - begin);
  return result;
}

// The end of the stream returns the output to its initial shift state, so that a text written
// after it, in a file or a pipe, is read as it was written.
std::uint8_t* Conversion::CloseStream(std::uint8_t* out) {
  if (state_.out != OutputShift::SO) return out;
  state_.out = OutputShift::SI;
  *out++ = kSI;
  return out;
}

// Unicode input drops a byte-order mark at the very start of the run. False while the bytes given
// so far could still be the start of one.
bool Conversion::SkipByteOrderMark(const std::uint8_t*& begin, const std::uint8_t* end, bool last) {
  if (!state_.atStart) return true;
  if (kCodeSets[in_].family == Family::Unicode) {
    const auto given = std::min<std::size_t>(static_cast<std::size_t>(end - begin), 3);
    if (std::memcmp(begin, utf8::kByteOrderMark.Byte.data(), given) == 0) {
      if (given < 3 && !last) return false;
      if (given == 3) begin += 3;
    }
  }
  state_.atStart = false;
  return true;
}

// Each line, its line end included, is converted as a text: a reader with shift state may
// take the line end as a byte of a code, but never a byte after it. A line that goes on after the
// span is converted as far as it can be cut.
Conversion::Result Conversion::ConvertLines(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                                            bool last) {
  const std::uint8_t* p = begin;
  while (p < end && !stopped()) {
    const auto* newline = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (newline == nullptr && !last) return ConvertPieces(p, end, out, true);
    const std::uint8_t* lineEnd = newline != nullptr ? newline + 1 : end;
    out = ConvertPieces(p, lineEnd, out, false).written;
    p = lineEnd;
  }
  if (last && textOpen_ && !stopped()) out = ConvertPieces(end, end, out, false).written;  // the line went on to the end
  return {p, out};
}

// With an output that does not close texts, line ends are boundaries only for the file: the lines
// up to the last line end in the span are converted as one text (between zero bytes), since no
// reader takes a line end into a code or an escape sequence past it.
Conversion::Result Conversion::ConvertWholeLines(const std::uint8_t* begin, const std::uint8_t* end,
                                                 std::uint8_t* out, bool last) {
  if (last) return ConvertPieces(begin, end, out, false);
  // The line after the last line end goes on after the span.
  const auto lastNewline = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), '\n');
  const std::uint8_t* lineEnd = lastNewline.base();  // just past it, or begin
  if (lineEnd != begin) out = ConvertPieces(begin, lineEnd, out, false).written;
  return ConvertPieces(lineEnd, end, out, true);
}

std::uint8_t* Conversion::ConvertText(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out) {
  if (stopped()) return out;
  state_.spanBegin = begin;
  const std::uint8_t* from = begin;
  SkipByteOrderMark(from, end, true);
  out = ConvertPieces(from, end, out, false).written;
  state_.spanOffset += static_cast<std::uint64_t>((stopped() ? state_.stop : end) - begin);
  return out;
}

// With `open`, the last text goes on after `end`: it is converted up to where it can be cut, and
// the result says how far.
Conversion::Result Conversion::ConvertPieces(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                                             bool open) {
  // The table serves texts only after a reader with shift state, and holds the pair.
  PairTable* const table = table_ != nullptr && table_->stateful() ? table_.get() : nullptr;
  const Pair pair = table != nullptr ? table->pair : PairOf(in_, out_);
  for (const std::uint8_t* p = begin;;) {
    const auto* zero =
        p < end ? static_cast<const std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p))) : nullptr;
    if (zero == nullptr && open) {
      // The text has begun, even where nothing of it is converted yet or none of it is given.
      textOpen_ = true;
      const std::uint8_t* cut = CutPoint(p, end);
      return cut != nullptr ? pair.Text(state_, p, end, out, table, cut) : Result{p, out};
    }
    out = pair.Text(state_, p, zero != nullptr ? zero : end, out, table, nullptr).written;
    textOpen_ = false;
    if (zero == nullptr || stopped()) return {zero == nullptr ? end : zero, out};
    *out++ = 0;
    p = zero + 1;
  }
}

}  // namespace wenmap
