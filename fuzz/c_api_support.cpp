// Helpers of the fuzz targets that drive the C interface.
#include "fuzz/c_api_support.h"

#include <memory>

#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {

int Give(wenmap_t* cd, const char* piece, std::size_t n, bool last, const std::function<std::size_t()>& nextRoom,
         std::string& output, std::string_view input, ConvertCall convert) {
  const char* in = piece;
  std::size_t inleft = n;
  int status;
  do {
    // Room and block are new on each turn, while in and inleft carry over, so a repeated call goes
    // on where the last one left the input.
    const std::size_t room = nextRoom();
    const auto block = std::make_unique<char[]>(room + 1);
    char* out = block.get();
    std::size_t outleft = room;
    status = convert(cd, piece != nullptr ? &in : nullptr, &inleft, &out, &outleft, last);
    // With room 10 and 4 bytes written, out is block + 4 and outleft is 6; the append below takes
    // out as the end of the output.
    Require(out + outleft == block.get() + room, "the output pointer and count move together", input);
    Require(in + inleft == piece + n, "the input pointer and count move together", input);
    output.append(block.get(), out);
  } while (status == WENMAP_OUTPUT_FULL);
  // A stop may leave input untaken, so it returns before the checks below, which would abort on
  // it.
  if (status == WENMAP_STOPPED_INVALID || status == WENMAP_STOPPED_UNMAPPED) return status;
  Require(status == WENMAP_INPUT_EMPTY, "every call ends with its input taken", input);
  Require(inleft == 0, "the input is taken whole", input);
  return status;
}

}  // namespace wenmap::fuzz
