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
#include "fuzz/c_api_support.h"
#include "fuzz/fuzz_support.h"
#include "wenmap/wenmap.h"

namespace wenmap::fuzz {
namespace {

std::string WholeByEngine(std::string_view input, Conversion& conversion) {
  std::string output(Conversion::Room(input.size()), '\0');
  const auto* begin = reinterpret_cast<const std::uint8_t*>(input.data());
  auto* target = reinterpret_cast<std::uint8_t*>(output.data());
  const Conversion::Result result = conversion.Convert(begin, begin + input.size(), target, true);
  output.resize(static_cast<std::size_t>(result.written - target));
  return output;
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

  wenmap_t* cd = wenmap_open_flags(kCodeSets[inNo].name, kCodeSets[outNo].name, flags);
  fuzz::Require(cd != nullptr, "the descriptor opens by name", input);
  fuzz::Seeds seeds{data[2] | 1u};
  const auto room = [&seeds] { return std::size_t{seeds.Next(32)}; };
  std::string output;
  int status = WENMAP_INPUT_EMPTY;
  for (std::size_t at = 0; at < input.size() && status == WENMAP_INPUT_EMPTY;) {
    const std::size_t piece = std::min<std::size_t>(seeds.Next(67), input.size() - at);
    // Each piece from a heap copy of its exact size, so that a read past it is found.
    const auto copy = std::make_unique<char[]>(piece);
    std::memcpy(copy.get(), input.data() + at, piece);
    status = fuzz::Give(cd, copy.get(), piece, false, room, output, input);
    at += piece;
  }
  if (status == WENMAP_INPUT_EMPTY) status = fuzz::Give(cd, nullptr, 0, true, room, output, input);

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
