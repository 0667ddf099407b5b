// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

CodeWord BIG5code(Order b5);
Order BIG5ordr(CodeWord b5);

}  // namespace wenmap
