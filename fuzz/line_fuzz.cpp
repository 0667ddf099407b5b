// Line conversion of any pair: the first two bytes choose the input and output code sets, the
// rest is a sequence of lines converted one after another by one conversion, so the shift state
// carries over as it does in a file. Every line is converted from a heap copy of its exact size
// into exactly the room the conversion promises, so that the sanitizers catch any read past the
// line or write past the room.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "framings/utf8.h"
#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {
namespace {

// Every code of the text is a well-formed sequence.
bool WellFormedUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const int length = utf8::CodeLength(p, end - p);
    if (!utf8::WellFormed(p, length)) return false;
    p += length;
  }
  return true;
}

void CheckLine(Conversion& conversion, std::string_view line) {
  const auto in = std::make_unique<std::uint8_t[]>(line.size());
  std::memcpy(in.get(), line.data(), line.size());
  const std::size_t room = Conversion::Room(line.size());
  const auto out = std::make_unique<std::uint8_t[]>(room);
  const std::uint8_t* end = conversion.ConvertText(in.get(), in.get() + line.size(), out.get());
  Require(end >= out.get() && end <= out.get() + room, "the output fits the room the conversion promises", line);
  const std::string_view converted(reinterpret_cast<const char*>(out.get()), static_cast<std::size_t>(end - out.get()));

  Require(CountZeros(converted) == CountZeros(line), "the output has the zero bytes of the input, no more", line);
  Require(conversion.state().in.heldCount == 0, "no escape byte is held after a line", line);
  if (kCodeSets[conversion.out()].family == Family::Unicode) {
    Require(WellFormedUtf8(converted), "UTF-8 output is well-formed", line);
  }
  const bool standsOut = !conversion.state().in.InSI();
  if (kCodeSets[conversion.out()].closesWithSI && standsOut) {
    Require(!converted.empty() && converted.back() == kSI, "the line ends with SI when the input stands out of SI",
            line);
    Require(conversion.state().out == OutputShift::SI, "the closing SI leaves the output in SI", line);
  }
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  const auto pair = fuzz::PairOf(data, size, 2);
  if (!pair) return 0;
  const int inNo = pair->in, outNo = pair->out;
  Conversion conversion(inNo, outNo);
  std::string_view rest = pair->rest;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    const std::size_t length = newline == std::string_view::npos ? rest.size() : newline + 1;
    fuzz::CheckLine(conversion, rest.substr(0, length));
    rest.remove_prefix(length);
  }
  return 0;
}
