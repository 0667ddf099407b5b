// Helpers of the fuzz targets that drive the C interface.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "wenmap/wenmap.h"

namespace wenmap::fuzz {

// wenmap_convert, or a caller's wrapper of it.
using ConvertCall = int (*)(wenmap_t* cd, const char** in, std::size_t* inleft, char** out, std::size_t* outleft,
                            int last);

// Gives `n` bytes at `piece` (none when null) to `cd` through `convert`, in calls whose room
// `nextRoom` sizes, each room a heap block of its exact size, until the descriptor takes them all
// and has no output waiting, or stops; appends the output and returns the last status. Checks
// that the pointers and counts move together and that the input is taken whole unless it stops;
// `input` is shown with a broken rule.
int Give(wenmap_t* cd, const char* piece, std::size_t n, bool last, const std::function<std::size_t()>& nextRoom,
         std::string& output, std::string_view input, ConvertCall convert = wenmap_convert);

}  // namespace wenmap::fuzz
