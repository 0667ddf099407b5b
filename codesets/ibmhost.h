// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#pragma once

#include "core/codeword.h"

namespace wenmap {

namespace ibmhost {

CodeWord FromOrder(Order IHost);
Order ToOrder(CodeWord IHost);
}  // namespace ibmhost

}  // namespace wenmap
