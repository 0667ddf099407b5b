// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#include "codec/euc.h"

namespace wenmap {

// Placeholder until this code set is implemented.
CodeWord EUCcode(Order) { return CodeWord{}; }
Order EUCorder(CodeWord) { return kInvalid; }

}  // namespace wenmap
