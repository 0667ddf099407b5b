// Opening the input and output, standard input and output included, with the reason of a failure.
#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/console.h"

namespace wenmap::cli {

namespace {

// Opens the files of a run and words the messages for open, read and write failures. Each opener
// prints its own message and returns nullptr, so a caller only picks an exit status.
// OpenStandardDescriptors has to run before any other open, because it relies on descriptor
// numbers being handed out lowest first. OpenOutput compares the output with the inputs before
// opening it, since opening truncates.
constexpr const char* kOpenInputError = "\n\nOpen input file %s error !\n";
constexpr const char* kOpenOutputError = "\n\nOpen output file %s error !\n";

// True when the input `name` ("-": standard input) and the file `other` describes are the same
// regular file.
bool IsSameRegularFile(const std::string& name, const struct stat& other) {
  struct stat input {};
  const bool exists = name == "-" ? fstat(STDIN_FILENO, &input) == 0 : stat(name.c_str(), &input) == 0;
  // Device and inode together identify a file, so another path, a hard link or a symbolic link to
  // it still matches.
  return exists && S_ISREG(input.st_mode) && input.st_dev == other.st_dev && input.st_ino == other.st_ino;
}

}  // namespace

ClosedStandardStreams OpenStandardDescriptors() {
  ClosedStandardStreams closed;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Only EBADF means closed. Going upwards from 0 keeps every lower descriptor filled, so the
    // lowest free one is `fd`.
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open gives the lowest free descriptor: the closed one.
    open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    closed.input = closed.input || fd == STDIN_FILENO;
    closed.output = closed.output || fd == STDOUT_FILENO;
  }
  return closed;
}

std::FILE* OpenInput(const std::string& name) {
  std::FILE* fp = name == "-" ? stdin : std::fopen(name.c_str(), "r");
  if (fp == nullptr) {
    Complain(kOpenInputError, name, std::strerror(errno));
    return nullptr;
  }
  struct stat file {};
  // On Linux fopen in mode "r" succeeds on a directory and only reading fails, hence this check.
  if (fstat(fileno(fp), &file) == 0 && S_ISDIR(file.st_mode)) {
    Complain(kOpenInputError, name, "is a directory");
    std::fclose(fp);
    return nullptr;
  }
  return fp;
}

std::FILE* OpenOutput(const std::string& name, bool toStdout, const std::vector<std::string>& inputNames) {
  struct stat output {};
  const bool exists = toStdout ? fstat(STDOUT_FILENO, &output) == 0 : stat(name.c_str(), &output) == 0;
  const auto isOutput = [&](const std::string& input) { return IsSameRegularFile(input, output); };
  // An output that does not exist yet cannot be one of the inputs.
  if (exists && std::any_of(inputNames.begin(), inputNames.end(), isOutput)) {
    Complain(kOpenOutputError, name, "is the input file");
    return nullptr;
  }
  std::FILE* fp = toStdout ? stdout : std::fopen(name.c_str(), "w");
  if (fp == nullptr) Complain(kOpenOutputError, name, std::strerror(errno));
  return fp;
}

bool IsRegularFile(std::FILE* fp) {
  struct stat file {};
  return fstat(fileno(fp), &file) == 0 && S_ISREG(file.st_mode);
}

std::uint64_t RegularFileSize(std::FILE* fp) {
  struct stat file {};
  // A pipe or terminal gives 0, which also keeps Progress from showing a line.
  return fstat(fileno(fp), &file) == 0 && S_ISREG(file.st_mode) ? static_cast<std::uint64_t>(file.st_size) : 0;
}

void ReadError(const std::string& name, int error) { Complain("\n\nRead %s error !\n", name, std::strerror(error)); }

void WriteError(const std::string& name, int error) {
  if (error != EPIPE) Complain("\n\nWrite %s error !\n", name, std::strerror(error));
}

}  // namespace wenmap::cli
