// Entry of the wenmap command: the command line read, then the files opened and converted.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/detect.h"
#include "cli/file_loop.h"
#include "cli/files.h"

namespace wenmap::cli {
namespace {

constexpr int kOpenInputStatus = 1;
constexpr int kOpenOutputStatus = 2;
constexpr std::size_t kStreamBuffer = 1 << 16;

// --help, --version and --list, on standard output.
int Answer(Request request, const char* program) {
  const std::string text = request == Request::Help      ? HelpText(program)
                           : request == Request::Version ? BannerText()
                                                         : CodeSetList();
  std::fputs(text.c_str(), stdout);
  return 0;
}

// The positional form: one input into one output; a failed input open leaves the output untouched.
int ConvertOne(const Settings& settings) {
  std::FILE* input = OpenInput(settings.inputName);
  if (input == nullptr) return kOpenInputStatus;
  std::FILE* output = OpenOutput(settings.outputName, settings.toStandardOutput, settings.inputNames);
  if (output == nullptr) {
    std::fclose(input);
    return kOpenOutputStatus;
  }
  std::setvbuf(output, nullptr, _IOFBF, kStreamBuffer);
  int status = ConvertFile(settings, input, output);
  // Status 0 only when every byte reached the file: the final flush and close are checked too.
  if (std::fclose(output) != 0 && status == 0) {
    WriteError(settings.outputName, errno);
    status = kWriteStatus;
  }
  std::fclose(input);
  return status;
}

// Whether a run over several inputs goes on to the next after one that ended with `status`:
// after an input that cannot be read and after --strict's status, as iconv goes on, but not once
// the output has failed, memory ran out or --stop stopped.
bool GoesOn(int status, Policy policy) {
  return status == 0 || status == kOpenInputStatus || status == kReadStatus ||
         (status == kSubstitutedStatus && policy != Policy::stop);
}

// The iconv form: every input in turn into the one output, which is opened with the first input
// that opens. The status is the first failure's, or 0.
int ConvertEach(const Settings& settings) {
  std::FILE* output = nullptr;
  int status = 0;
  for (const std::string& name : settings.inputNames) {
    int fileStatus = kOpenInputStatus;
    std::FILE* input = OpenInput(name);
    if (input != nullptr && output == nullptr) {
      output = OpenOutput(settings.outputName, settings.toStandardOutput, settings.inputNames);
      if (output == nullptr) fileStatus = kOpenOutputStatus;
      if (output != nullptr) std::setvbuf(output, nullptr, _IOFBF, kStreamBuffer);
    }
    if (input != nullptr && output != nullptr) {
      Settings each = settings;
      each.inputName = name;
      fileStatus = ConvertFile(each, input, output);
    }
    if (input != nullptr && input != stdin) std::fclose(input);
    if (status == 0) status = fileStatus;
    if (!GoesOn(fileStatus, settings.policy)) break;
  }
  if (output != nullptr && std::fclose(output) != 0 && status == 0) {
    WriteError(settings.outputName, errno);
    status = kWriteStatus;
  }
  return status;
}

// Opens the files and converts; the exit status. Standard input or output that the program was
// started without can be neither read nor written: refused before any file is opened.
int Convert(const Settings& settings, ClosedStandardStreams closed) {
  if (settings.toStandardOutput && closed.output) {
    WriteError(settings.outputName, EBADF);
    return kWriteStatus;
  }
  if (closed.input && std::ranges::find(settings.inputNames, "-") != settings.inputNames.end()) {
    ReadError("-", EBADF);
    return kReadStatus;
  }
  return settings.form == Form::Iconv ? ConvertEach(settings) : ConvertOne(settings);
}

int Main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const ClosedStandardStreams closed = OpenStandardDescriptors();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsDetectRequest(args)) return RunDetect(args);
  if (const std::optional<int> status = ResolveAutoInput(args)) return *status;
  const CommandLine line = ReadCommandLine(args);
  if (line.request != Request::Convert) return Answer(line.request, program);
  const Settings& settings = line.settings;
  std::FILE* console = ConsoleOf(settings);
  // The banner belongs to the program's own form; iconv's form is silent, as iconv is.
  if (!settings.quiet && settings.form == Form::Positional) std::fputs(BannerText().c_str(), console);
  if (line.refusal) {
    PrintRefusal(*line.refusal, program, console);
    return line.refusal->status;
  }
  std::fflush(console);
  if (!settings.quiet) {
    for (const NameNoteLine& note : settings.notes) Reason(note.name, note.note);
  }
  return Convert(settings, closed);
}

}  // namespace
}  // namespace wenmap::cli

int main(int argc, char** argv) {
  try {
    return wenmap::cli::Main(argc, argv);
  } catch (const std::bad_alloc&) {
    // A conversion reports it with the file's name; this is for whatever comes before or after.
    wenmap::cli::Reason("wenmap", "out of memory");
    return wenmap::cli::kMemoryStatus;
  }
}
