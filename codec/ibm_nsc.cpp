// Order transforms between the IBM family and the NSC family.
#include "codec/ibm_nsc.h"

namespace wenmap {

// Placeholder until this code set is implemented.
Order IBM2NSC(Order) { return kFirstSymbol; }
Order NSC2IBM(Order) { return kFirstSymbol; }

}  // namespace wenmap
