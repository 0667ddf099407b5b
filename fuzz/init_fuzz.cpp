// Reading any command line and any format file, up to where the files would be opened.
// Input layout: the first byte modulo 12 is the number of arguments after the program name; they
// follow as zero-terminated strings; the remaining bytes are the format file. A non-empty argument
// after one that reads NF (in any case) is replaced by the name of that file. When the command
// line asks for the reformatter, the format file's bytes are also converted as a line with the
// widths it set.
// It runs in a scratch directory of its own: give it corpus and input paths that are absolute.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/columns.h"
#include "cli/command_line.h"
#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {
namespace {

constexpr std::size_t kMaxArguments = 11;  // three options and seven operands, and one more
constexpr const char* kFormatFile = "format";

std::string scratch;  // the directory it runs in, removed at exit

// Runs in a directory of its own, so that file names from the fuzzer reach nothing else.
void EnterScratchDirectory() {
  scratch = (std::filesystem::temp_directory_path() / "wenmap-init-fuzz-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr || chdir(scratch.c_str()) != 0) Fail("scratch directory");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
}

// Reading the command line prints nothing; should it print, the fuzzer's standard output is
// kept clean of it.
void SilenceOutput() {
  if (std::getenv("WENMAP_FUZZ_VERBOSE") != nullptr) return;
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, STDOUT_FILENO) < 0) Fail("redirection");
}

bool IsNF(const std::string& x) { return x.size() == 2 && (x[0] == 'N' || x[0] == 'n') && (x[1] == 'F' || x[1] == 'f'); }

// Whether `name` was typed: as an argument, as an option's value joined to it ("-oNAME",
// "--output=NAME"), or as the standard stream that the iconv form takes when none is named.
bool Named(const std::vector<std::string>& args, const std::string& name, bool iconvForm) {
  if (iconvForm && name == "-") return true;
  for (const std::string& arg : args) {
    if (arg == name || (iconvForm && arg.starts_with("-") && arg.size() > name.size() && arg.ends_with(name))) return true;
  }
  return false;
}

bool IsCodeSet(const CodeSetInfo& set) {
  for (const CodeSetInfo& known : code_sets()) {
    if (known.name == set.name) return true;
  }
  return false;
}

void CheckLayout(const cli::ColumnLayout& layout) {
  Require(layout.size() <= cli::kMaxColumns, "the column count is 0 ... 99");
  for (const cli::ColumnWidths& column : layout) {
    Require(column.input >= 0 && column.input <= cli::kMaxWidth && column.output >= 0 &&
                column.output <= cli::kMaxWidth,
            "every width is 0 ... 1023");
  }
}

// One line through the reformatter with the widths the command line set.
void CheckReformattedLine(const cli::Settings& settings, std::string_view line) {
  std::string out;
  Converter converter(settings.inputSet.name, settings.outputSet.name);
  cli::ColumnReformatter reformatter(*settings.columns, settings.outputSet.framing == Framing::utf8, nullptr);
  Require(!reformatter.Reformat(converter, line, 1, out).stopped, "the reformatter stops only when told to", line);
  std::size_t widths = 1;  // the newline it may append
  for (const cli::ColumnWidths& column : *settings.columns) widths += static_cast<std::size_t>(column.output);
  Require(out.size() <= widths, "a reformatted line is at most the output widths and a newline", line);
  Require(!out.empty() && out.back() == '\n', "a reformatted line ends with a newline", line);
  Require(CountZeros(out) <= CountZeros(line), "the reformatter adds no zero byte", line);
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wenmap::fuzz::EnterScratchDirectory();
  wenmap::fuzz::SilenceOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  using namespace wenmap::fuzz;
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t wanted = data[0] % (kMaxArguments + 1);
  std::vector<std::string> args;
  while (args.size() < wanted) {
    const std::size_t zero = rest.find('\0');
    if (zero == std::string_view::npos) break;
    args.emplace_back(rest.substr(0, zero));
    rest.remove_prefix(zero + 1);
  }
  const std::string_view formatBytes = rest;
  for (std::size_t n = 0; n + 1 < args.size(); ++n) {
    if (IsNF(args[n]) && !args[n + 1].empty()) {
      std::FILE* file = std::fopen(kFormatFile, "wb");
      if (file == nullptr) Fail("format file");
      std::fwrite(formatBytes.data(), 1, formatBytes.size(), file);
      std::fclose(file);
      args[n + 1] = kFormatFile;
    }
  }

  const cli::CommandLine line = cli::ReadCommandLine(args);
  const cli::Settings& settings = line.settings;
  if (line.refusal) {
    const int status = line.refusal->status;
    Require(line.request == cli::Request::Convert, "only a conversion is refused");
    Require(status == cli::kFormatFileStatus || status == cli::kUsageStatus || status == cli::kNumberStatus,
            "a refusal has status 9, 10 or -9");
    Require(!line.refusal->reason.empty(), "a refusal gives its reason");
  } else if (line.request == cli::Request::Convert) {
    Require(IsCodeSet(settings.inputSet) && IsCodeSet(settings.outputSet), "the code sets are known ones");
    const bool iconvForm = settings.form == cli::Form::Iconv;
    Require(Named(args, settings.inputName, iconvForm) && Named(args, settings.outputName, iconvForm),
            "the file names are copied whole");
    Require(settings.outputName != "-" || settings.toStandardOutput, "the output - is standard output");
    if (settings.columns) {
      CheckLayout(*settings.columns);
      CheckReformattedLine(settings, formatBytes);
    }
  }
  std::remove(kFormatFile);
  return 0;
}
