// IBM host double-byte code: rows of 188 cells, second bytes 0x41-0x7F and 0x81-0xFD.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

CodeWord IBMHcode(Order IHost);
Order IBMHordr(CodeWord IHost);

}  // namespace wenmap
