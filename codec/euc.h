// EUC (EUC-TW): CNS 11643 plane 1 in two bytes, plane 2 as 0x8E 0xA2 row cell.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

CodeWord EUCcode(Order euc);
Order EUCorder(CodeWord euc);

}  // namespace wenmap
