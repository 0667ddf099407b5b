// NSC internal code: CNS 11643 plane 1 in the high form, plane 2 with a low second byte.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

CodeWord NSCcode(Order nsc);
Order NSCorder(CodeWord nsc);

}  // namespace wenmap
