// BIG5-HKSCS: Big5 with the Hong Kong Supplementary Character Set (HKSCS-2008) in 8740-A0FE,
// C6A1-C8FE and FA40-FEFE, as glibc's BIG5-HKSCS reads and writes it.
#pragma once

#include "codesets/big5.h"
#include "core/codeword.h"

namespace wenmap::big5hkscs {

// BIG5's layout: trail bytes below 0x80.
inline constexpr LaterBytes kLaterBytes = big5::kLaterBytes;

// A code that reads as in BIG5 has BIG5's order; one of the extension, or that reads otherwise, the
// scalar order of its character (or of CharacterPair of its two).
Order ToOrder(CodeWord code);
CodeWord FromOrder(Order order);

// Whether its table writes the character: those of its extension and of the codes it reads
// otherwise than BIG5.
bool WritesScalar(std::uint32_t scalar);

// Whether a code is that of a letter that a mark can follow (8866 Ê, 88A7 ê).
bool TakesMark(CodeWord code);
// The code of a letter followed by a mark: `base` is the code of the letter alone, `mark` the
// order of the character after it; the zero CodeWord where the two have no code together.
CodeWord WithMark(CodeWord base, Order mark);

}  // namespace wenmap::big5hkscs
