// The command line read into values: the settings of a run, or what to print instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wenmap/wenmap.hpp"

namespace wenmap::cli {

// One column of the reformat option: its input and its output width, in bytes.
struct ColumnWidths {
  int input = 0, output = 0;
  friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};
using ColumnLayout = std::vector<ColumnWidths>;

inline constexpr int kMaxColumns = 99;
inline constexpr int kMaxWidth = 1023;

// Everything a conversion run needs to know, fixed once the command line is read.
struct Settings {
  CodeSetInfo inputSet{}, outputSet{};
  std::string inputName, outputName;  // as typed; "-" is standard input or output
  bool toStandardOutput = false;      // the output is standard output ("-", or the file open as it)
  bool quiet = false;                 // no banner, report, progress line or column notices
  bool strict = false;                // a substituted code makes the status 3
  bool verbose = false;               // a line for each code that could not be converted
  Policy policy = Policy::substitute;  // for a code that cannot be converted
  std::optional<ColumnLayout> columns;  // the reformat option
};

// What the command line asks for.
enum class Request { Convert, Help, Version, List };

// A command line that is refused: what to print, and the exit status.
struct Refusal {
  int status = 0;
  bool usage = false;   // the usage text comes first
  std::string message;  // the program's own message, such as "\n\nInput Number is not correct !\n", or ""
  std::string name, reason;  // the reason line, "wenmap: NAME: REASON"
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

struct CommandLine {
  Request request = Request::Convert;
  Settings settings;               // with a refusal, as far as it was read (-q and the output count)
  std::optional<Refusal> refusal;  // only with Request::Convert
};

inline constexpr int kUsageStatus = 10;
inline constexpr int kFormatFileStatus = 9;
inline constexpr int kNumberStatus = -9;

// Reads the command line (the format file of the reformat option included); prints nothing.
// Options stand anywhere before "--"; --help, --version and --list answer whatever else is there.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace wenmap::cli
