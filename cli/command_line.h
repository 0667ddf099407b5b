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

// The two forms of the command line: IN-CODE IN-FILE OUT-CODE OUT-FILE, or iconv's
// -f IN-CODE -t OUT-CODE [-o OUT-FILE] [IN-FILE]...
enum class Form { Positional, Iconv };

// A note on the name by which a code set was named, said before the run: "wenmap: NAME: NOTE".
struct NameNoteLine {
  std::string name, note;
  friend bool operator==(const NameNoteLine&, const NameNoteLine&) = default;
};

// Everything a conversion run needs to know, fixed once the command line is read.
struct Settings {
  CodeSetInfo inputSet{}, outputSet{};
  Form form = Form::Positional;
  std::string inputName, outputName;  // as typed, the input the one being converted; "-" is standard input or output
  // The inputs in the order they are converted, each from the initial shift state: the one
  // input of the positional form, the files of the iconv form ("-" when it names none).
  std::vector<std::string> inputNames;
  bool toStandardOutput = false;        // the output is standard output ("-", or the file open as it)
  bool quiet = false;                   // no banner, report, progress line or column notices
  bool strict = false;                  // a substituted code makes the status 3
  bool verbose = false;                 // a line for each code that could not be converted
  Policy policy = Policy::substitute;   // for a code that cannot be converted
  std::optional<ColumnLayout> columns;  // the reformat option
  std::vector<NameNoteLine> notes;      // on the names of the code sets
};

// What the command line asks for.
enum class Request { Convert, Help, Version, List };

// A command line that is refused: what to print, and the exit status.
struct Refusal {
  int status = 0;
  bool usage = false;    // the usage text comes first
  bool tryHelp = false;  // the reason line is followed by "Try 'wenmap --help' ..." (iconv form)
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
// -f, -t or -o (or their long forms) make it the iconv form.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace wenmap::cli
