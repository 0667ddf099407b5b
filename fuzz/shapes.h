// Long inputs of the shapes that strain a stream: lines of any length dense in shifts for the
// shift framings, made from a few fuzz bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "wenmap/framing.hpp"

namespace wenmap::fuzz {

enum class Shape : unsigned char {
  repeated,    // the material over and over
  shortRuns,   // short double-byte runs between short ASCII fields, no line end
  oneShift,    // one shift into double bytes, then nothing but pairs
  denseShifts, // a shift, a designation or a single shift every few bytes
};
inline constexpr int kShapeCount = 4;

// `length` bytes of `shape` in the bytes of `framing`: the pairs and ASCII fields take their bytes
// from `material` in turn (its bytes carried into the ranges the framing reads as pairs), the
// lengths of the runs and fields and the choice of shifts from `seeds`. Framings without shifts
// get the same bytes, with their own reading of them.
std::string ShapedInput(Shape shape, Framing framing, std::string_view material, std::size_t length, Seeds& seeds);

}  // namespace wenmap::fuzz
