// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#include "codec/tca.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord TCAcode(Order) { return CodeWord{}; }
Order TCAorder(CodeWord) { return kInvalid; }

}  // namespace wenmap
