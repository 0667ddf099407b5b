// SO/SI reader and writer: double-byte runs opened by SO (0x0E) and closed by SI (0x0F).
#include "codec/gp_siso.h"

#include "codec/gp_esc.h"

namespace wenmap {

// Placeholder until this framing is implemented.
CodeWord GetSISO(const std::uint8_t** s) { return Bytes(*(*s)++); }
void PutSISO(CodeWord word, std::uint8_t** stream) { *(*stream)++ = word.Byte[0]; }

}  // namespace wenmap
