// The order areas that the code sets of a family share.
#pragma once

#include "core/codeword.h"

namespace wenmap {

// Characters: 0 ... 5400 frequently used, from 5401 less frequently used, up to 13052 in the
// IBM family (BIG5, IBM 5550, IBM host) and 13050 in the NSC family.
inline constexpr Order kLastFrequent = 5400;
inline constexpr Order kFirstLessFrequent = 5401;
inline constexpr Order kIbmLastLessFrequent = 13052;

}  // namespace wenmap
