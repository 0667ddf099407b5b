// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#include "codec/ibmhost.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord IBMHcode(Order) { return CodeWord{}; }
Order IBMHordr(CodeWord) { return kInvalid; }

}  // namespace wenmap
