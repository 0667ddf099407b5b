// IBM 5550: rows of 188 cells, second bytes 0x40-0x7E and 0x80-0xFC.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

CodeWord IBMcode(Order ibm);
Order IBMorder(CodeWord ibm);

}  // namespace wenmap
