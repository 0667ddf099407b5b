// NSC with protocol: characters of the NSC family in a seven-bit ISO/IEC 2022 stream.
#pragma once

#include "engine/codeword.h"
#include "framings/gp_esc.h"

namespace wenmap {

// Reads the input shift state to choose the plane, and ends a pending single shift.
Order NSCPordr(CodeWord code, InputShift& shift);
// Puts the shift bytes to write in front of the character and keeps the output shift state.
CodeWord NSCPcode(Order order, OutputShift& shift);

}  // namespace wenmap
