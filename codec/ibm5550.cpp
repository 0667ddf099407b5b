// IBM 5550: rows of 188 cells, second bytes 0x40-0x7E and 0x80-0xFC.
#include "codec/ibm5550.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord IBMcode(Order) { return CodeWord{}; }
Order IBMorder(CodeWord) { return kInvalid; }

}  // namespace wenmap
