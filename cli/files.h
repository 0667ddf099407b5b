// Opening the input and output, standard input and output included, with the reason of a failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wenmap::cli {

// Which of standard input and output the program was started without.
struct ClosedStandardStreams {
  bool input = false, output = false;
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file opened
// later takes its place and receives what is meant for standard input, output or error.
// Returns which of standard input and output were closed: they can then be neither read nor written.
ClosedStandardStreams OpenStandardDescriptors();

// Opens the input for reading: the named file, or standard input for "-". A directory is refused.
// nullptr, after the message and its reason, when it cannot be read.
std::FILE* OpenInput(const std::string& name);

// Opens the output: standard output when `toStdout`, else the named file, emptied or created.
// The regular file of any of the inputs (by name, "-" for standard input) is refused, so that no
// input is ever emptied. nullptr, after the message and its reason, when it cannot be written.
std::FILE* OpenOutput(const std::string& name, bool toStdout, const std::vector<std::string>& inputNames);

// Whether the file open as `fp` is a regular file, and its size if so (else 0).
bool IsRegularFile(std::FILE* fp);
std::uint64_t RegularFileSize(std::FILE* fp);

// The message for a failed read of the input `name`, with the reason `error` (an errno value).
void ReadError(const std::string& name, int error);

// The message for a failed write of the output, with the reason `error` (an errno value). A
// closed pipe gets none: its reader has gone, as with a program killed by SIGPIPE.
void WriteError(const std::string& name, int error);

}  // namespace wenmap::cli
