// BIG5: 157 cells per lead byte, trail bytes 0x40-0x7E and 0xA1-0xFE.
#pragma once

#include "core/codeword.h"

namespace wenmap {

namespace big5 {

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace big5

}  // namespace wenmap
