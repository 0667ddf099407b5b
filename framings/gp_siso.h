// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#pragma once

#include "engine/codeword.h"
#include "framings/gp_esc.h"

namespace wenmap {

CodeWord GetSISO(InputCursor& in, InputShift& shift);
void PutSISO(CodeWord word, std::uint8_t*& out, OutputShift& shift);

}  // namespace wenmap
