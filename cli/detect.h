// --detect, which names the code set of each file, and AUTO as IN-CODE, which converts a file in
// the code set detected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wenmap/wenmap.hpp"

namespace wenmap::cli {

// The status of a run in which some file's code set was unknown.
inline constexpr int kUnknownStatus = 11;

// Whether the arguments ask for --detect.
bool IsDetectRequest(const std::vector<std::string>& args);

// --detect [-v] FILE... ("-" is standard input): one line per file on standard output; the
// exit status.
int RunDetect(const std::vector<std::string>& args);

// AUTO (in any case) as IN-CODE: detects the code set of IN-FILE and puts its name in place of
// AUTO, saying on standard error which it is; --force, which only AUTO takes, is taken out of
// `args`. When the set is unknown (and not --force), or IN-FILE cannot be read, the status to end
// with. Standard input is first copied into a temporary file, which then stands in for it.
std::optional<int> ResolveAutoInput(std::vector<std::string>& args);

}  // namespace wenmap::cli
