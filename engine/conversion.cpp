// A conversion run: the pair's routines chosen once, spans cut into texts where the result
// depends on them.
#include "engine/conversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/compiled_pair.h"
#include "engine/pair.h"

namespace wenmap {

namespace {

struct PairRoutines {
  std::uint8_t* (*text)(RunState& st, const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                        const OutputTable* table);
  const CompiledPair* (*compile)();
  const OutputTable* (*compileOutputs)();
};

template <std::size_t... Pair>
constexpr std::array<PairRoutines, sizeof...(Pair)> MakePairRoutines(std::index_sequence<Pair...>) {
  return {{{wenmap::Pair<Pair / kCodeSetCount, Pair % kCodeSetCount>::Text,
            CompilePair<Pair / kCodeSetCount, Pair % kCodeSetCount>,
            CompileOutputs<Pair / kCodeSetCount, Pair % kCodeSetCount>}...}};
}

// Indexed by input set * kCodeSetCount + output set.
constexpr auto kPairRoutines = MakePairRoutines(std::make_index_sequence<kCodeSetCount * kCodeSetCount>{});

int CodeLength(CodeWord code) {
  int length = 1;
  while (length < 4 && code.Byte[length] != 0) ++length;
  return length;
}

}  // namespace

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
  if (recording) records.push_back({offset, taken, &kind == &unmapped});
}

Conversion::Conversion(int in, int out, Path path, SubstitutePolicy policy, bool record) : in_(in), out_(out) {
  if (in < 0 || in >= kCodeSetCount || out < 0 || out >= kCodeSetCount) {
    throw std::invalid_argument("no such code set");
  }
  state_.policy = policy;
  state_.recording = record;
  if (path == Path::Compiled && policy == SubstitutePolicy::Write) {
    compiled_ = kPairRoutines[in * kCodeSetCount + out].compile();
    orders_ = kPairRoutines[in * kCodeSetCount + out].compileOutputs();
  }
}

Conversion::Result Conversion::Convert(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                                       bool last) {
  if (stopped()) return {begin, out};
  state_.spanBegin = begin;
  const std::uint8_t* from = begin;
  if (!SkipByteOrderMark(from, end, last)) return {begin, out};
  Result result{from, out};
  if (compiled_ != nullptr) {
    result = ConvertCompiled(*compiled_, state_, from, end, out, last);
  } else if (orders_ != nullptr && !kCodeSets[out_].closesWithSI) {
    result = ConvertWholeLines(from, end, out, last);
  } else {
    result = ConvertLines(from, end, out, last);
  }
  if (stopped()) result.read = state_.stop;
  state_.spanOffset += static_cast<std::uint64_t>(result.read - begin);
  return result;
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
// take the line end as a byte of a code, but never a byte after it.
Conversion::Result Conversion::ConvertLines(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out,
                                            bool last) {
  const std::uint8_t* p = begin;
  while (p < end && !stopped()) {
    const auto* newline = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (newline == nullptr && !last) break;
    const std::uint8_t* lineEnd = newline != nullptr ? newline + 1 : end;
    out = ConvertPieces(p, lineEnd, out);
    p = lineEnd;
  }
  return {p, out};
}

// With an output that does not close texts, line ends are boundaries only for the file: the lines
// up to the last line end in the span are converted as one text (between zero bytes), since no
// reader takes a line end into a code or an escape sequence past it.
Conversion::Result Conversion::ConvertWholeLines(const std::uint8_t* begin, const std::uint8_t* end,
                                                 std::uint8_t* out, bool last) {
  const std::uint8_t* lineEnd = end;
  if (!last) {
    const auto lastNewline = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), '\n');
    if (lastNewline.base() == begin) return {begin, out};  // none
    lineEnd = lastNewline.base();  // just past it
  }
  return {lineEnd, ConvertPieces(begin, lineEnd, out)};
}

std::uint8_t* Conversion::ConvertText(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out) {
  if (stopped()) return out;
  state_.spanBegin = begin;
  const std::uint8_t* from = begin;
  SkipByteOrderMark(from, end, true);
  out = ConvertPieces(from, end, out);
  state_.spanOffset += static_cast<std::uint64_t>((stopped() ? state_.stop : end) - begin);
  return out;
}

std::uint8_t* Conversion::ConvertPieces(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out) {
  const auto text = kPairRoutines[in_ * kCodeSetCount + out_].text;
  for (const std::uint8_t* p = begin;;) {
    const auto* zero =
        p < end ? static_cast<const std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p))) : nullptr;
    out = text(state_, p, zero != nullptr ? zero : end, out, orders_);
    if (zero == nullptr || stopped()) return out;
    *out++ = 0;
    p = zero + 1;
  }
}

}  // namespace wenmap
