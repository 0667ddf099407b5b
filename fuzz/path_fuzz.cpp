// The compiled path against the general per-character path: the first two bytes choose the pair,
// the third seeds the sizes of the pieces the compiled conversion gets the rest in, each behind
// what the previous call left, as the file loop hands it blocks; the general conversion gets it
// whole. Output bytes, counters and the shift state at the end must be the same.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {
namespace {

// Converts `held` from heap copies of its exact size into exactly the promised room; appends the
// output and keeps in `held` what the conversion left.
void Give(Conversion& conversion, std::string& held, std::string& output, bool last) {
  const auto in = std::make_unique<std::uint8_t[]>(held.size());
  std::memcpy(in.get(), held.data(), held.size());
  const std::size_t room = Conversion::Room(held.size());
  const auto out = std::make_unique<std::uint8_t[]>(room);
  const auto result = conversion.Convert(in.get(), in.get() + held.size(), out.get(), last);
  Require(result.read >= in.get() && result.read <= in.get() + held.size(), "the conversion reads within the span",
          held);
  Require(!last || result.read == in.get() + held.size(), "the last span is converted whole", held);
  Require(result.written >= out.get() && result.written <= out.get() + room, "the output fits the room", held);
  output.append(reinterpret_cast<const char*>(out.get()), static_cast<std::size_t>(result.written - out.get()));
  held.erase(0, static_cast<std::size_t>(result.read - in.get()));
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  const auto pair = fuzz::PairOf(data, size, 3);
  if (!pair) return 0;
  const int inNo = pair->in, outNo = pair->out;
  const std::string_view input = pair->rest;

  Conversion general(inNo, outNo, Conversion::Path::General);
  std::string generalHeld(input), generalOutput;
  fuzz::Give(general, generalHeld, generalOutput, true);

  Conversion compiled(inNo, outNo, Conversion::Path::Compiled);
  std::string held, output;
  unsigned pieces = data[2] | 1u;
  for (std::size_t at = 0; at < input.size();) {
    pieces = pieces * 1103515245u + 12345u;
    const std::size_t piece = (pieces >> 16) % 67;
    held.append(input.substr(at, piece));
    at += piece;
    fuzz::Give(compiled, held, output, false);
  }
  fuzz::Give(compiled, held, output, true);

  fuzz::Require(output == generalOutput, "both paths give the same bytes", input);
  fuzz::Require(compiled.invalid() == general.invalid() && compiled.unmapped() == general.unmapped(),
                "both paths count the same substitutions", input);
  fuzz::Require(compiled.state().in == general.state().in && compiled.state().out == general.state().out,
                "both paths end in the same shift state", input);
  return 0;
}
