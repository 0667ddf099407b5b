// NSC internal code: CNS 11643 plane 1 in the high form, plane 2 with a low second byte.
#include "codec/nsc.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord NSCcode(Order) { return CodeWord{}; }
Order NSCorder(CodeWord) { return kInvalid; }

}  // namespace wenmap
