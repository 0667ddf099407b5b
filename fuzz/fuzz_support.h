// Helpers shared by the fuzz targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/codeword.h"

namespace wenmap::fuzz {

// Whether a code set takes part: all of them, or those whose letters WENMAP_FUZZ_SETS lists
// (for instance BNET), to fuzz some sets alone.
bool Selected(int codeSet);

std::size_t CountZeros(std::string_view bytes);

// What a fuzz input names in its first two bytes: the input and output code sets; and the bytes
// after its first `header` bytes. Nothing when it is shorter than that, or names a set that does
// not take part.
struct PairInput {
  int in;
  int out;
  std::string_view rest;
};
std::optional<PairInput> PairOf(const std::uint8_t* data, std::size_t size, std::size_t header);

// A pseudo-random sequence, the same for the same seed.
struct Seeds {
  unsigned state;
  unsigned Next(unsigned bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % bound;
  }
  // Below `bound`, which may pass the 15 bits of one step.
  std::size_t Below(std::size_t bound) {
    const std::size_t wide = std::size_t{Next(1u << 15)} << 15 | Next(1u << 15);
    return bound == 0 ? 0 : wide % bound;
  }
};

// Reports a broken rule with the bytes involved and aborts, which the fuzzer records as a finding.
[[noreturn]] void Fail(const char* rule, std::string_view bytes = {});

inline void Require(bool holds, const char* rule, std::string_view bytes = {}) {
  if (!holds) Fail(rule, bytes);
}

}  // namespace wenmap::fuzz
