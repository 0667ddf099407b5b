// NSC with protocol: characters of the NSC family in a seven-bit ISO/IEC 2022 stream.
#pragma once

#include "core/codeword.h"
#include "framings/shift_state.h"

namespace wenmap {

namespace nscp {

// Reads the input shift state to choose the plane, and ends a pending single shift.
Order ToOrder(CodeWord code, InputShift& shift);
// The code word that iso2022::Write frames: the set that holds the character, named by the shift
// that reaches it, and its bytes.
CodeWord FromOrder(Order order);

}  // namespace nscp

}  // namespace wenmap
