// Order transforms between the IBM family and the NSC family.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

Order IBM2NSC(Order order);
Order NSC2IBM(Order order);

}  // namespace wenmap
