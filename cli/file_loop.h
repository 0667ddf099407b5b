// The file loop: the input converted into the output, with the progress line and the report.
#pragma once

#include <cstdio>

#include "cli/command_line.h"

namespace wenmap::cli {

inline constexpr int kSubstitutedStatus = 3;  // --strict or --stop: a code could not be converted
inline constexpr int kWriteStatus = 5;
inline constexpr int kReadStatus = 6;
inline constexpr int kMemoryStatus = 7;  // out of memory: "wenmap: NAME: out of memory"

// Converts `input` into `output` as `settings` say, with the progress line and the report of
// substitutions. Returns the exit status: 0, 3, 5, 6 or 7.
int ConvertFile(const Settings& settings, std::FILE* input, std::FILE* output);

}  // namespace wenmap::cli
