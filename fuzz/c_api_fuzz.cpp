// The C interface against the engine: the first two bytes choose the pair, the third seeds the
// places the input is cut at and the room each call gets for its output, and its top two bits
// choose the flags (none, skip with records, stop, records). The pieces go through
// wenmap_convert, called again while output waits; the engine converts the input whole, as the
// executable converts a file. Output bytes, counts, records and a stop must be the same.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "fuzz/fuzz_support.h"
#include "wenmap/wenmap.h"

namespace wenmap::fuzz {
namespace {

struct Seeds {
  unsigned state;
  unsigned Next(unsigned bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % bound;
  }
};

std::string WholeByEngine(std::string_view input, Conversion& conversion) {
  std::string output(Conversion::Room(input.size()), '\0');
  const auto* begin = reinterpret_cast<const std::uint8_t*>(input.data());
  auto* target = reinterpret_cast<std::uint8_t*>(output.data());
  const Conversion::Result result = conversion.Convert(begin, begin + input.size(), target, true);
  output.resize(static_cast<std::size_t>(result.written - target));
  return output;
}

// Gives `n` bytes at `piece` (none when null) in calls with room of 0 to 31 bytes, each room a
// heap block of its exact size, until the descriptor takes them all and has no output waiting, or
// stops; returns the last status.
int Give(wenmap_t* cd, const char* piece, std::size_t n, bool last, Seeds& seeds, std::string& output,
         std::string_view input) {
  const char* in = piece;
  std::size_t inleft = n;
  int status;
  do {
    const std::size_t room = seeds.Next(32);
    const auto block = std::make_unique<char[]>(room + 1);
    char* out = block.get();
    std::size_t outleft = room;
    status = wenmap_convert(cd, piece != nullptr ? &in : nullptr, &inleft, &out, &outleft, last);
    Require(out + outleft == block.get() + room, "the output pointer and count move together", input);
    Require(in + inleft == piece + n, "the input pointer and count move together", input);
    output.append(block.get(), out);
  } while (status == WENMAP_OUTPUT_FULL);
  if (status == WENMAP_STOPPED_INVALID || status == WENMAP_STOPPED_UNMAPPED) return status;
  Require(status == WENMAP_INPUT_EMPTY, "every call ends with its input taken", input);
  Require(inleft == 0, "the input is taken whole", input);
  return status;
}

constexpr int kFlags[4] = {0, WENMAP_SKIP | WENMAP_RECORD, WENMAP_STOP, WENMAP_RECORD};

Policy PolicyOf(int flags) {
  return (flags & WENMAP_SKIP) != 0 ? Policy::skip
         : (flags & WENMAP_STOP) != 0 ? Policy::stop
                                      : Policy::substitute;
}

bool SameRecords(wenmap_t* cd, const std::vector<SubstitutionRecord>& expected) {
  std::vector<wenmap_record_t> records(expected.size() + 1);
  if (wenmap_take_records(cd, records.data(), records.size()) != expected.size()) return false;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const SubstitutionRecord& e = expected[n];
    const bool same = records[n].offset == e.offset && (records[n].unmapped != 0) == e.unmapped &&
                      std::memcmp(records[n].code, e.code.Byte.data(), records[n].length) == 0;
    if (!same) return false;
  }
  return true;
}

bool SameTally(const wenmap_tally_t& tally, const SubstitutionCount& count) {
  if (tally.count != count.count) return false;
  if (count.count == 0) return true;
  return tally.first_offset == count.firstOffset && tally.first_length >= 1 &&
         std::memcmp(tally.first, count.firstCode.Byte.data(), tally.first_length) == 0;
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  const auto pair = fuzz::PairOf(data, size, 3);
  if (!pair) return 0;
  const int inNo = pair->in, outNo = pair->out;
  const std::string_view input = pair->rest;

  const int flags = fuzz::kFlags[data[2] >> 6];
  Conversion whole(inNo, outNo, Conversion::Path::Compiled, fuzz::PolicyOf(flags), (flags & WENMAP_RECORD) != 0);
  const std::string expected = fuzz::WholeByEngine(input, whole);

  const char from[2] = {kCodeSets[inNo].letter, 0}, to[2] = {kCodeSets[outNo].letter, 0};
  wenmap_t* cd = wenmap_open_flags(from, to, flags);
  fuzz::Require(cd != nullptr, "the descriptor opens by letter", input);
  fuzz::Seeds seeds{data[2] | 1u};
  std::string output;
  int status = WENMAP_INPUT_EMPTY;
  for (std::size_t at = 0; at < input.size() && status == WENMAP_INPUT_EMPTY;) {
    const std::size_t piece = std::min<std::size_t>(seeds.Next(67), input.size() - at);
    // Each piece from a heap copy of its exact size, so that a read past it is found.
    const auto copy = std::make_unique<char[]>(piece);
    std::memcpy(copy.get(), input.data() + at, piece);
    status = fuzz::Give(cd, copy.get(), piece, false, seeds, output, input);
    at += piece;
  }
  if (status == WENMAP_INPUT_EMPTY) status = fuzz::Give(cd, nullptr, 0, true, seeds, output, input);

  fuzz::Require(output == expected, "the pieces give the bytes of the whole", input);
  fuzz::Require((status != WENMAP_INPUT_EMPTY) == whole.stopped(), "the pieces stop where the whole stops", input);
  fuzz::Require(fuzz::SameRecords(cd, whole.TakeRecords()), "the pieces record what the whole records", input);
  wenmap_counts_t counts;
  wenmap_counts(cd, &counts);
  fuzz::Require(fuzz::SameTally(counts.invalid, whole.invalid()) && fuzz::SameTally(counts.unmapped, whole.unmapped()),
                "the pieces count what the whole counts", input);
  wenmap_close(cd);
  return 0;
}
