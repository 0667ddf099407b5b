// Start-up with any command line and any format file, up to where the files would be opened.
// Input layout: the first byte modulo 12 is the number of arguments after the program name; they
// follow as zero-terminated strings; the remaining bytes are the format file. When X (the fifth
// argument after the leading options) begins with NF, a non-empty argument after it is replaced
// by the name of that file. When init selects the reformatter, the format file's bytes are also
// converted as a line with the widths it set.
// It runs in a scratch directory of its own: give it corpus and input paths that are absolute.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.h"
#include "cli/wenmap.h"
#include "engine/registry.h"
#include "fuzz/fuzz_support.h"

namespace wenmap::fuzz {
namespace {

constexpr int kMaxArguments = 11;  // three options and seven operands, and one more
constexpr std::int16_t kMaxWidth = 1023;
constexpr const char* kFormatFile = "format";

int quiet = -1;          // /dev/null
int realStderr = -1;     // the fuzzer's own standard error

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

// Standard output goes to /dev/null for good; standard error only while init runs, and the
// sanitizers report to the real one.
void SilenceOutput() {
  if (std::getenv("WENMAP_FUZZ_VERBOSE") != nullptr) return;
  quiet = open("/dev/null", O_WRONLY);
  realStderr = dup(STDERR_FILENO);
  if (quiet < 0 || realStderr < 0 || dup2(quiet, STDOUT_FILENO) < 0) Fail("redirection");
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realStderr)));
}

void RedirectStderr(bool toNull) {
  if (quiet < 0) return;
  std::fflush(stderr);
  dup2(toNull ? quiet : realStderr, STDERR_FILENO);
}

// Program-start values of everything init writes.
void ResetRunSettings() {
  Cnt_I = Cnt_O = 0;
  Fname_I.clear();
  Fname_O.clear();
  Funcp = nullptr;
  Quiet = Strict = Stdout_O = false;
  Console = stdout;
  arr_cnt = 0;
  arr_I.fill(0);
  arr_O.fill(0);
}

// The number of leading options: -q, --quiet and --strict.
std::size_t LeadingOptions(const std::vector<std::string>& args, bool& quiet, bool& strict) {
  std::size_t n = 0;
  quiet = strict = false;
  for (; n + 1 < args.size(); ++n) {
    const std::string& arg = args[n + 1];
    if (arg == "-q" || arg == "--quiet") {
      quiet = true;
    } else if (arg == "--strict") {
      strict = true;
    } else {
      break;
    }
  }
  return n;
}

bool BeginsWithNF(const std::string& x) {
  return x.size() >= 2 && (x[0] == 'N' || x[0] == 'n') && (x[1] == 'F' || x[1] == 'f');
}

void CheckWidths() {
  Require(arr_cnt >= 0 && arr_cnt <= kMaxColumns, "the column count is 0 ... 99");
  Require(arr_I[0] == 0 && arr_O[0] == 0, "entry 0 of the width tables is 0");
  for (int c = 1; c <= kMaxColumns; ++c) {
    Require(arr_I[c] >= 0 && arr_I[c] <= kMaxWidth && arr_O[c] >= 0 && arr_O[c] <= kMaxWidth,
            "every width is 0 ... 1023");
    Require(c <= arr_cnt || (arr_I[c] == 0 && arr_O[c] == 0), "widths after the last column are 0");
  }
}

// One line through the reformatter with the widths init set.
void CheckReformattedLine(std::string_view bytes) {
  const std::string line(bytes);
  std::string out;
  Conversion conversion(Cnt_I, Cnt_O);
  Require(Funcp(conversion, line, out) == 0, "the reformatter converts every pair", line);
  std::size_t widths = 1;  // the newline it may append
  for (int c = 1; c <= arr_cnt; ++c) widths += static_cast<std::size_t>(arr_O[c]);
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
  const int wanted = data[0] % (kMaxArguments + 1);
  std::vector<std::string> args = {"wenmap"};
  while (static_cast<int>(args.size()) <= wanted) {
    const std::size_t zero = rest.find('\0');
    if (zero == std::string_view::npos) break;
    args.emplace_back(rest.substr(0, zero));
    rest.remove_prefix(zero + 1);
  }
  const std::string_view formatBytes = rest;
  bool quiet = false, strict = false;
  const std::size_t k = LeadingOptions(args, quiet, strict);  // operand n is args[k + n]
  if (args.size() > k + 6 && BeginsWithNF(args[k + 5]) && !args[k + 6].empty()) {
    std::FILE* file = std::fopen(kFormatFile, "wb");
    if (file == nullptr) Fail("format file");
    std::fwrite(formatBytes.data(), 1, formatBytes.size(), file);
    std::fclose(file);
    args[k + 6] = kFormatFile;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  ResetRunSettings();
  // Standard error is silenced during init and the reformatted line: the console stream may be
  // standard error (when the output is "-").
  RedirectStderr(true);
  const std::int16_t status = init(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  RedirectStderr(false);

  Require(status == 0 || status == 9 || status == 10 || status == -9, "init returns 0, 9, 10 or -9");
  if (status == 0) {
    Require(Cnt_I >= 0 && Cnt_I < kCodeSetCount && Cnt_O >= 0 && Cnt_O < kCodeSetCount, "code-set numbers are registered ones");
    Require(Fname_I == args[k + 2] && Fname_O == args[k + 4], "the file names are copied whole");
    Require(Quiet == quiet && Strict == strict, "the leading options are read");
    Require(Fname_O != "-" || Stdout_O, "the output - is standard output");
    Require(Console == (Stdout_O ? stderr : stdout), "the console is standard error with the output on it");
    if (Funcp == AlterColumns) {
      CheckWidths();
      RedirectStderr(true);
      CheckReformattedLine(formatBytes);
      RedirectStderr(false);
    }
  }
  std::remove(kFormatFile);
  return 0;
}
