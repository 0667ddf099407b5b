// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

CodeWord TCAcode(Order tca);
Order TCAorder(CodeWord tca);

}  // namespace wenmap
