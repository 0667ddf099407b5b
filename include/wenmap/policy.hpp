// What a conversion does with a code it cannot convert: shared by the public interfaces and the
// engine, which acts on it code by code.
#pragma once

namespace wenmap {

// What happens to a code that is not valid in the input set, or to a character without a
// counterpart in the output set.
enum class Policy {
  substitute,  // the output set's substitute is written in its place
  skip,        // nothing is written for it
  // The conversion stops in front of it: nothing of it is written, and every later call returns
  // the stop again until reset(). The code is counted (Result::invalid or unmapped gives its
  // offset in the stream and its bytes); read counts the bytes of the call in front of it, or of
  // the shifts that lead to it (0 when it lies in input an earlier call gave and the converter
  // held). The output is left as it stands, not returned to its initial shift state.
  stop,
};

}  // namespace wenmap
