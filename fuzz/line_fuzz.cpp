// Line conversion of any pair: the first two bytes choose the input and output code sets, the
// rest is a sequence of lines converted one after another, so the shift state carries over as it
// does in a file. Every line goes through AlterText, as the driver converts it, and once more
// piece by piece through Alter with buffers of exactly the promised size, so that the sanitizers
// catch any read past a piece or write past AlterRoom.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "framings/gp_esc.h"
#include "engine/alter.h"
#include "cli/wenmap.h"
#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {
namespace {

constexpr std::uint8_t kSI = 0x0F;
constexpr std::uint8_t kSentinel = 0xA5;

bool EndsWithSI(std::string_view bytes) { return !bytes.empty() && bytes.back() == kSI; }

bool ClosesWithSI(std::int16_t outNo) { return outNo == kIbmHost || outNo == kNscProtocol; }

// Converts one zero-free piece through Alter in heap buffers of the exact size: the piece and its
// terminating zero in, AlterRoom bytes out. Returns the converted bytes.
std::string AlterExactly(std::string_view piece, std::int16_t inNo, std::int16_t outNo) {
  const auto in = std::make_unique<std::uint8_t[]>(piece.size() + 1);
  std::memcpy(in.get(), piece.data(), piece.size());
  in[piece.size()] = 0;
  const std::size_t room = AlterRoom(piece.size());
  const auto out = std::make_unique<std::uint8_t[]>(room);
  std::memset(out.get(), kSentinel, room);

  Require(Alter(in.get(), out.get(), inNo, outNo) == 0, "Alter converts every pair", piece);
  const std::string_view written(reinterpret_cast<const char*>(out.get()), room);
  // Alter stores bytes in order and its terminating zero last, so the zero it stores is the only
  // one in the buffer unless a writer stored another.
  Require(CountZeros(written) == 1, "Alter stores no zero byte before its terminating zero", piece);
  const std::string converted(reinterpret_cast<const char*>(out.get()));
  Require(Ctrl_cnt == 0, "no escape byte is held when Alter returns", piece);
  Require(!ClosesWithSI(outNo) || SIf != FlagOff || EndsWithSI(converted),
          "the text ends with SI when the input stands out of SI", piece);
  return converted;
}

void CheckLine(std::string_view line, std::int16_t inNo, std::int16_t outNo) {
  const ShiftState before = SaveShiftState();
  std::string converted;
  Require(AlterText(std::string(line), converted, inNo, outNo) == 0, "AlterText converts every pair", line);
  const ShiftState after = SaveShiftState();

  Require(CountZeros(converted) == CountZeros(line), "the output has the zero bytes of the input, no more", line);
  Require(Ctrl_cnt == 0, "no escape byte is held after a line", line);
  Require(!ClosesWithSI(outNo) || SIf != FlagOff || EndsWithSI(converted),
          "the line ends with SI when the input stands out of SI", line);

  // The same line again from the same state, piece by piece between its zero bytes.
  RestoreShiftState(before);
  std::string pieces;
  std::size_t room = 0;
  for (std::string_view rest = line;;) {
    const std::size_t zero = rest.find('\0');
    const std::string_view piece = rest.substr(0, zero);
    pieces += AlterExactly(piece, inNo, outNo);
    room += AlterRoom(piece.size()) - 1;  // without the terminating zero
    if (zero == std::string_view::npos) break;
    pieces += '\0';
    ++room;
    rest.remove_prefix(zero + 1);
  }
  Require(converted.size() <= room, "the output fits the room AlterRoom promises", line);
  Require(pieces == converted, "AlterText converts the pieces between zero bytes as Alter does", line);
  Require(SaveShiftState() == after, "AlterText leaves the shift state as Alter does", line);
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  if (size < 2) return 0;
  const auto inNo = static_cast<std::int16_t>(data[0] % kCodeSets);
  const auto outNo = static_cast<std::int16_t>(data[1] % kCodeSets);
  if (!fuzz::Selected(inNo) || !fuzz::Selected(outNo)) return 0;
  ResetShiftState();
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    const std::size_t length = newline == std::string_view::npos ? rest.size() : newline + 1;
    fuzz::CheckLine(rest.substr(0, length), inNo, outNo);
    rest.remove_prefix(length);
  }
  return 0;
}
