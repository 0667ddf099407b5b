// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#include "codec/tel.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord TELcode(Order) { return CodeWord{}; }
Order TELorder(CodeWord) { return kInvalid; }

}  // namespace wenmap
