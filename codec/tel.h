// Telegraph code: telegraph numbers laid out in rows of 94 cells.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

CodeWord TELcode(Order tel);
Order TELorder(CodeWord tel);

}  // namespace wenmap
