// TCA: rows of 188 cells whose second bytes skip the ASCII punctuation.
#pragma once

#include "core/codeword.h"

namespace wenmap {

namespace tca {

CodeWord FromOrder(Order order);
Order ToOrder(CodeWord code);

}  // namespace tca

}  // namespace wenmap
