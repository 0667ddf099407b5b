// Entry of the wenmap command: the command line read, then the files opened and converted.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/detect.h"
#include "cli/file_loop.h"
#include "cli/files.h"
#include "cli/wenmap.h"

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

// Opens the files and converts; the exit status.
int Convert(const Settings& settings, bool standardOutputClosed) {
  if (settings.toStandardOutput && standardOutputClosed) {
    WriteError(settings.outputName, EBADF);
    return kWriteStatus;
  }
  std::FILE* input = OpenInput(settings.inputName);
  if (input == nullptr) return kOpenInputStatus;
  std::FILE* output = OpenOutput(settings.outputName, settings.toStandardOutput, input);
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

int Main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const bool standardOutputClosed = OpenStandardDescriptors();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsDetectRequest(args)) return RunDetect(args);
  if (const std::optional<int> status = ResolveAutoInput(args)) return *status;
  const CommandLine line = ReadCommandLine(args);
  if (line.request != Request::Convert) return Answer(line.request, program);
  std::FILE* console = ConsoleOf(line.settings);
  if (!line.settings.quiet) std::fputs(BannerText().c_str(), console);
  if (line.refusal) {
    PrintRefusal(*line.refusal, program, console);
    return line.refusal->status;
  }
  std::fflush(console);
  return Convert(line.settings, standardOutputClosed);
}

}  // namespace
}  // namespace wenmap::cli

int main(int argc, char** argv) { return wenmap::cli::Main(argc, argv); }
