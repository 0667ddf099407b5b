// Row layouts of the double-byte code sets: a code is a row byte followed by a second byte, and every
// row holds the same cells 0, 1, 2, ... whose second bytes form a few runs of consecutive bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/codeword.h"
#include "framings/plain.h"

namespace wenmap {

// The cells from firstCell on have the second bytes firstByte ... lastByte.
struct CellRun {
  int firstCell;
  std::uint8_t firstByte;
  std::uint8_t lastByte;
};

// The runs of a row, in cell order, the first starting at cell 0.
template <std::size_t N>
struct RowLayout {
  std::array<CellRun, N> runs;

  constexpr int Cells() const {
    const CellRun& last = runs.back();
    return last.firstCell + (last.lastByte - last.firstByte) + 1;
  }

  constexpr std::uint8_t ByteOfCell(int t) const {
    std::size_t run = N - 1;
    while (runs[run].firstCell > t) --run;
    return static_cast<std::uint8_t>(runs[run].firstByte + (t - runs[run].firstCell));
  }

  // Cell of a second byte, or -1 when the byte is no second byte of this layout.
  constexpr int CellOfByte(std::uint8_t second) const {
    for (const CellRun& run : runs) {
      if (second >= run.firstByte && second <= run.lastByte) return run.firstCell + (second - run.firstByte);
    }
    return -1;
  }

  constexpr bool IsSecondByte(std::uint8_t second) const { return CellOfByte(second) >= 0; }

  // Its second bytes below 0x80.
  constexpr LaterBytes LowSecondBytes() const {
    LaterBytes bytes;
    for (const CellRun& run : runs) {
      if (run.firstByte >= 0x80) continue;
      bytes = bytes | LaterByteRange(run.firstByte, run.lastByte < 0x80 ? run.lastByte : 0x7F);
    }
    return bytes;
  }

  // The code at position p (never negative) of an area whose first row is firstRow.
  constexpr CodeWord Encode(std::uint8_t firstRow, int p) const {
    return Bytes(static_cast<std::uint8_t>(firstRow + p / Cells()), ByteOfCell(p % Cells()));
  }

  // Position of a code in the area whose first row is firstRow, counted row by row; the code's
  // second byte must be one of this layout.
  constexpr int Position(std::uint8_t firstRow, CodeWord code) const {
    return Cells() * (code.Byte[0] - firstRow) + CellOfByte(code.Byte[1]);
  }
};

}  // namespace wenmap
