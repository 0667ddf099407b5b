// NSC with protocol: characters of the NSC family in a seven-bit ISO/IEC 2022 stream.
#pragma once

#include "core/codeword.h"
#include "framings/shift_state.h"

namespace wenmap {

namespace nscp {

// Reads the input shift state to choose the plane, and ends a pending single shift.
Order ToOrder(CodeWord code, InputShift& shift);
// Puts the shift bytes to write in front of the character and keeps the output shift state.
CodeWord FromOrder(Order order, OutputShift& shift);

}  // namespace nscp

}  // namespace wenmap
