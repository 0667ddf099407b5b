// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#pragma once

#include "core/codeword.h"

namespace wenmap {

namespace ibmhost {

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace ibmhost

}  // namespace wenmap
