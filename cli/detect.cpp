// --detect and AUTO: the files read, wenmap::detect asked, its answer printed or used.
#include "cli/detect.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "cli/console.h"
#include "cli/file_loop.h"
#include "cli/files.h"

namespace wenmap::cli {

namespace {

constexpr int kOpenInputStatus = 1;

// A confidence or a score as the messages show it.
std::string TwoDecimals(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The first `prefix` bytes of `fp` (and one more, so that a cut is seen), or nullopt after the
// read error's message.
std::optional<std::string> ReadPrefix(std::FILE* fp, const std::string& name, std::size_t prefix) {
  std::string data(prefix + 1, '\0');
  const std::size_t got = std::fread(data.data(), 1, data.size(), fp);
  if (std::ferror(fp)) {
    Complain("\n\nRead %s error !\n", name, std::strerror(errno));
    return std::nullopt;
  }
  data.resize(got);
  return data;
}

// Detects the code set of file `name`; the status of a file that cannot be read, else 0.
int DetectFile(const std::string& name, Detection& detection) {
  std::FILE* fp = OpenInput(name);
  if (fp == nullptr) return kOpenInputStatus;
  const std::optional<std::string> data = ReadPrefix(fp, name, kDetectPrefix);
  if (fp != stdin) std::fclose(fp);
  if (!data) return kReadStatus;
  detection = detect(*data);
  return 0;
}

std::string Evidence(const DetectCandidate& candidate) {
  return "\n  " + std::string(candidate.name) + ": " + std::to_string(candidate.characters) + " characters, " +
         std::to_string(candidate.invalid) + " invalid codes, " + std::to_string(candidate.unplaced) +
         " characters without a place, score " + TwoDecimals(candidate.score);
}

bool IsOption(const std::string& arg) { return arg.size() >= 2 && arg[0] == '-'; }

bool IsAuto(const std::string& operand) {
  return operand.size() == 4 && std::equal(operand.begin(), operand.end(), "AUTO",
                                           [](char a, char b) { return upper_ascii(a) == b; });
}

// The positions of the operands in `args` (options stand anywhere before "--").
std::vector<std::size_t> OperandPositions(const std::vector<std::string>& args) {
  std::vector<std::size_t> positions;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded || !IsOption(args[i])) {
      positions.push_back(i);
    } else if (args[i] == "--") {
      optionsEnded = true;
    }
  }
  return positions;
}

// Copies standard input into a temporary file and puts that in its place, so that it can be
// read once for detection and again for the conversion. False after a message on failure.
bool SpoolStandardInput() {
  std::FILE* spool = std::tmpfile();
  if (spool == nullptr) {
    Complain("\n\nRead %s error !\n", "-", std::strerror(errno));
    return false;
  }
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) std::fwrite(buffer, 1, got, spool);
  const bool read = !std::ferror(stdin);
  const int readError = errno;
  const bool spooled = std::fflush(spool) == 0 && std::fseek(spool, 0, SEEK_SET) == 0 &&
                       dup2(fileno(spool), STDIN_FILENO) >= 0;
  std::fclose(spool);
  std::clearerr(stdin);
  if (!read || !spooled) Complain("\n\nRead %s error !\n", "-", std::strerror(read ? errno : readError));
  return read && spooled;
}

// The line --detect prints for a file (and with `verbose` the evidence), without its newline; a
// control byte in the file's name is shown as \xNN, so that each file keeps one line.
std::string DetectionLine(const std::string& file, const Detection& detection, bool verbose) {
  std::string line = Shown(file) + ": ";
  if (detection.verdict == DetectVerdict::unknown) {
    line += "unknown";
  } else {
    line += detection.name;
    if (detection.verdict == DetectVerdict::named) line += " " + TwoDecimals(detection.confidence);
  }
  if (const DetectCandidate* second = detection.close_second()) {
    line += ", or " + std::string(second->name) + " " + TwoDecimals(second->confidence);
  }
  if (verbose) {
    for (const DetectCandidate& candidate : detection.candidates) line += Evidence(candidate);
  }
  return line;
}

}  // namespace

bool IsDetectRequest(const std::vector<std::string>& args) {
  const auto end = std::find(args.begin(), args.end(), "--");
  const auto has = [&](std::string_view word) { return std::find(args.begin(), end, word) != end; };
  // --help, --version and --list answer whatever else the command line holds.
  for (const std::string_view answered : {"-h", "--help", "-V", "--version", "-l", "--list"}) {
    if (has(answered)) return false;
  }
  return has("--detect");
}

int RunDetect(const std::vector<std::string>& args) {
  bool verbose = false;
  std::vector<std::string> files;
  for (const std::size_t i : OperandPositions(args)) files.push_back(args[i]);
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-v" || arg == "--verbose") {
      verbose = true;
    } else if (IsOption(arg) && arg != "--detect" && arg != "-q" && arg != "--quiet") {
      Reason(Shown(arg), "unknown option with --detect");
      return kUsageStatus;
    }
  }
  if (files.empty()) {
    Reason("--detect", "missing file operand");
    return kUsageStatus;
  }
  int status = 0;
  for (const std::string& file : files) {
    Detection detection;
    if (const int failed = DetectFile(file, detection)) {
      status = failed;
      continue;
    }
    std::printf("%s\n", DetectionLine(file, detection, verbose).c_str());
    if (detection.verdict == DetectVerdict::unknown && status == 0) status = kUnknownStatus;
  }
  return std::fflush(stdout) == 0 ? status : kWriteStatus;
}

namespace {

// Where AUTO stands and which input it is for. In the positional form AUTO is the first operand and
// the input the second; in iconv's form AUTO is the value of -f (-fAUTO, --from-code=AUTO), and
// the input its one file operand, or standard input when none is named.
struct AutoInput {
  std::size_t at;       // the argument holding AUTO
  std::size_t prefix;   // the characters before AUTO in it ("-f", "--from-code=", or none)
  std::string file;     // the input to detect
  bool several = false;  // iconv's form with more than one input
};

// The value of option -f in `arg` (and the next argument), as the command-line reader takes it.
std::optional<std::size_t> FromCodeValue(const std::vector<std::string>& args, std::size_t& i) {
  const std::string& arg = args[i];
  if ((arg == "-f" || arg == "--from-code") && i + 1 < args.size()) return ++i, 0;
  if (arg.starts_with("--from-code=")) return std::string_view("--from-code=").size();
  if (arg.starts_with("-f") && arg.size() > 2 && arg[1] != '-') return 2;
  return std::nullopt;
}

std::optional<AutoInput> FindAutoInput(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::optional<std::size_t> prefix = FromCodeValue(args, i);
    if (!prefix) continue;
    if (!IsAuto(args[i].substr(*prefix))) return std::nullopt;
    // In iconv's form the operands are the files; -t and -o take a value each.
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
      const std::string& arg = args[k];
      if (!optionsEnded && arg == "--") {
        optionsEnded = true;
      } else if (!optionsEnded && (arg == "-f" || arg == "-t" || arg == "-o" || arg == "--from-code" ||
                                   arg == "--to-code" || arg == "--output")) {
        ++k;
      } else if (optionsEnded || !IsOption(arg)) {
        files.push_back(arg);
      }
    }
    return AutoInput{i, *prefix, files.empty() ? "-" : files.front(), files.size() > 1};
  }
  const std::vector<std::size_t> positions = OperandPositions(args);
  if (positions.size() < 2 || !IsAuto(args[positions[0]])) return std::nullopt;
  return AutoInput{positions[0], 0, args[positions[1]]};
}

}  // namespace

std::optional<int> ResolveAutoInput(std::vector<std::string>& args) {
  // --force belongs to AUTO alone: without AUTO the reader refuses it.
  std::vector<std::string> rest = args;
  const auto end = std::find(rest.begin(), rest.end(), "--");
  const bool force = std::find(rest.begin(), end, "--force") != end;
  if (force) rest.erase(std::find(rest.begin(), end, "--force"));
  const std::optional<AutoInput> input = FindAutoInput(rest);
  if (!input) return std::nullopt;
  args = std::move(rest);
  if (input->several) {
    Reason("AUTO", "detects the code set of one input file only; name one file");
    return kUsageStatus;
  }
  const std::string& file = input->file;
  if (file == "-" && !SpoolStandardInput()) return kReadStatus;
  Detection detection;
  if (const int failed = DetectFile(file, detection)) return failed;
  if (file == "-") std::rewind(stdin);
  if (detection.verdict == DetectVerdict::unknown && (!force || detection.candidates.empty())) {
    Reason(file, "code set unknown, nothing converted (--force converts in the likeliest)");
    return kUnknownStatus;
  }
  const bool guessed = detection.verdict == DetectVerdict::unknown;
  const DetectCandidate* best = guessed ? &detection.candidates.front() : nullptr;
  const std::string name(guessed ? best->name : detection.name);
  const double confidence = guessed ? best->confidence : detection.confidence;
  // ASCII is read as UTF-8, which passes it unchanged as every set does.
  args[input->at].replace(input->prefix, std::string::npos, detection.verdict == DetectVerdict::ascii ? "UTF-8" : name);
  Reason(file, "read as " + name + " (" + TwoDecimals(confidence) + (guessed ? ", forced)" : ")"));
  return std::nullopt;
}

}  // namespace wenmap::cli
