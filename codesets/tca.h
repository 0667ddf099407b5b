// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#pragma once

#include "engine/codeword.h"

namespace wenmap {

CodeWord TCAcode(Order tca);
Order TCAorder(CodeWord tca);

}  // namespace wenmap
