// NSC with protocol: characters of the NSC family in a seven-bit ISO/IEC 2022 stream.
#include "codec/nscp.h"

namespace wenmap {

// Placeholder until this code set is implemented.
Order NSCPordr(CodeWord) { return kInvalid; }
CodeWord NSCPcode(Order) { return CodeWord{}; }

}  // namespace wenmap
