// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#pragma once

#include "engine/codeword.h"

namespace wenmap {

CodeWord GetSISO(const std::uint8_t** s);
void PutSISO(CodeWord word, std::uint8_t** stream);

}  // namespace wenmap
