// The command line: options, code sets, file names and the reformat option, read into values.
#include "cli/command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>

#include "cli/code_set_names.h"
#include "cli/console.h"

namespace wenmap::cli {

namespace {

enum class Flag { Quiet, Strict, Skip, Stop, Verbose, List, Help, Version, From, To, Output };

// The options, one row each: its letter (0: none), its word and whether it takes a value
// ("-f BIG5", "-fBIG5", "--from-code=BIG5", "--from-code BIG5").
struct Option {
  Flag flag;
  char letter;
  const char* word;
  bool takesValue = false;
};
constexpr Option kOptions[] = {
    {Flag::Quiet, 'q', "--quiet"},
    {Flag::Quiet, 's', "--silent"},
    {Flag::Strict, 0, "--strict"},
    {Flag::Skip, 'c', "--skip"},
    {Flag::Stop, 0, "--stop"},
    {Flag::Verbose, 'v', "--verbose"},
    {Flag::List, 'l', "--list"},
    {Flag::Help, 'h', "--help"},
    {Flag::Version, 'V', "--version"},
    {Flag::From, 'f', "--from-code", true},
    {Flag::To, 't', "--to-code", true},
    {Flag::Output, 'o', "--output", true},
};

// The arguments sorted into options and operands.
struct Arguments {
  std::vector<Flag> flags;  // in order
  std::map<Flag, std::string> values;  // of the options that take one: the last given
  std::vector<std::string> operands;
  std::string unknown;  // the first argument that looks like an option and is none
  std::string valueless;  // the first option that takes a value and has none

  bool Has(Flag flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
  bool IconvForm() const { return Has(Flag::From) || Has(Flag::To) || Has(Flag::Output); }
  void Unknown(const std::string& arg) {
    if (unknown.empty()) unknown = arg;
  }
  // Notes `option` with its value, or `shown` as lacking one when there is none.
  void Take(const Option& option, const std::optional<std::string>& value, const std::string& shown) {
    flags.push_back(option.flag);
    if (!option.takesValue) return;
    if (value) {
      values[option.flag] = *value;
    } else if (valueless.empty()) {
      valueless = shown;
    }
  }
};

const Option* OptionOfWord(std::string_view word) {
  for (const Option& option : kOptions) {
    if (word == option.word) return &option;
  }
  return nullptr;
}

const Option* OptionOfLetter(char letter) {
  for (const Option& option : kOptions) {
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// Options stand anywhere before "--", and letters may be joined ("-qc", "-cfBIG5"); everything
// else, "-" included, is an operand. An option's value is the rest of its argument or the next one.
Arguments SortArguments(const std::vector<std::string>& args) {
  Arguments sorted;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto next = [&]() -> std::optional<std::string> {
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      sorted.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      const Option* option = OptionOfWord(std::string_view(arg).substr(0, equals));
      if (option == nullptr || (equals != std::string::npos && !option->takesValue)) {
        sorted.Unknown(arg);
      } else {
        const std::optional<std::string> value = equals != std::string::npos ? arg.substr(equals + 1)
                                                 : option->takesValue           ? next()
                                                                                : std::nullopt;
        sorted.Take(*option, value, option->word);
      }
    } else {
      for (std::size_t at = 1; at < arg.size(); ++at) {
        const Option* option = OptionOfLetter(arg[at]);
        if (option == nullptr) {
          sorted.Unknown(arg);
          continue;
        }
        if (!option->takesValue) {
          sorted.Take(*option, std::nullopt, arg);
          continue;
        }
        const std::optional<std::string> value = at + 1 < arg.size() ? arg.substr(at + 1) : next();
        sorted.Take(*option, value, std::string{'-', arg[at]});
        break;
      }
    }
  }
  return sorted;
}

// The first of --help, --version and --list, or Request::Convert.
Request RequestOf(const Arguments& sorted) {
  for (const Flag flag : sorted.flags) {
    if (flag == Flag::Help) return Request::Help;
    if (flag == Flag::Version) return Request::Version;
    if (flag == Flag::List) return Request::List;
  }
  return Request::Convert;
}

Refusal UsageRefusal(const std::string& name, const std::string& reason) {
  return {.status = kUsageStatus, .usage = true, .message = "", .name = name, .reason = reason};
}

// A refused count or width: the program's message and the reason; `name` is the option or the
// format file it came from.
Refusal NumberRefusal(const char* message, const std::string& name, const std::string& reason) {
  return {.status = kNumberStatus, .usage = false, .message = message, .name = name, .reason = reason};
}

constexpr const char* kInputNumberError = "\n\nInput Number is not correct !\n";
constexpr const char* kOutputNumberError = "\n\nOutput Number is not correct !\n";

// A format file that cannot be read: its message and reason, status 9.
Refusal FormatFileRefusal(const std::string& name, const std::string& reason) {
  return {.status = kFormatFileStatus,
          .usage = false,
          .message = "\n\nOpen format file " + name + " error !\n",
          .name = name,
          .reason = reason};
}

// The value of `text` when it is a decimal number (an optional sign and digits, nothing else);
// a number too big for a long comes out as the largest (or smallest) long.
std::optional<long> Number(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return text[0] == '-' ? LONG_MIN : LONG_MAX;
  if (error != std::errc{}) return std::nullopt;
  return value;
}

// One count or width: `what` ("count" or "width") is its kind in the reason, `max` its largest value.
struct NumberKind {
  const char* what;
  long max;
};
constexpr NumberKind kCount = {"count", kMaxColumns};
constexpr NumberKind kWidth = {"width", kMaxWidth};

// The widths of one side: the member of ColumnWidths, its message and its word in a reason.
struct WidthSide {
  int ColumnWidths::*width;
  const char* message;
  const char* side;
};
constexpr WidthSide kInputSide = {&ColumnWidths::input, kInputNumberError, "input"};
constexpr WidthSide kOutputSide = {&ColumnWidths::output, kOutputNumberError, "output"};

// Reads `text` into `value`; the refusal when it is no number of the kind.
std::optional<Refusal> TakeNumber(std::string_view text, NumberKind kind, int& value, const char* message,
                                  const std::string& name) {
  const std::optional<long> number = Number(text);
  const std::string what = kind.what;
  if (!number) return NumberRefusal(message, name, what + " '" + Shown(text) + "' is not a number");
  if (*number < 0 || *number > kind.max) {
    return NumberRefusal(message, name, what + " must be 0 to " + std::to_string(kind.max));
  }
  value = static_cast<int>(*number);
  return std::nullopt;
}

Refusal MissingWidth(const WidthSide& side, std::size_t column, const std::string& name) {
  return NumberRefusal(side.message, name, std::string(side.side) + " width " + std::to_string(column) + " is missing");
}

// Fills one side of `layout` from `words`; words after the last column are ignored.
std::optional<Refusal> TakeWidths(const std::vector<std::string>& words, const WidthSide& side, ColumnLayout& layout,
                                  const std::string& name) {
  for (std::size_t c = 0; c < layout.size(); ++c) {
    if (c >= words.size()) return MissingWidth(side, c + 1, name);
    if (auto refused = TakeNumber(words[c], kWidth, layout[c].*side.width, side.message, name)) return refused;
  }
  return std::nullopt;
}

// The words of a format file (bytes between white space), at most `count` of them. Of a word
// longer than any number only the start is kept, with "..." after it, so that it is no number.
// False on a read error.
bool ReadWords(std::FILE* fp, std::size_t count, std::vector<std::string>& words) {
  constexpr std::size_t kLongest = 40;
  while (words.size() < count) {
    int c = std::getc(fp);
    while (c != EOF && std::isspace(c)) c = std::getc(fp);
    if (c == EOF) return !std::ferror(fp);
    std::string word;
    for (; c != EOF && !std::isspace(c); c = std::getc(fp)) {
      if (word.size() == kLongest) {
        word += "...";
        break;
      }
      word.push_back(static_cast<char>(c));
    }
    words.push_back(word);
  }
  return true;
}

// The numbers of a format file: the column count, the input widths and the output widths.
std::optional<Refusal> ReadFormatNumbers(std::FILE* fp, const std::string& name, ColumnLayout& layout) {
  std::vector<std::string> words;
  if (!ReadWords(fp, 1, words)) return FormatFileRefusal(name, std::strerror(errno));
  if (words.empty()) return NumberRefusal(kInputNumberError, name, "missing count");
  int count = 0;
  if (auto refused = TakeNumber(words[0], kCount, count, kInputNumberError, name)) return refused;
  layout.assign(static_cast<std::size_t>(count), {});
  for (const WidthSide& side : {kInputSide, kOutputSide}) {
    words.clear();
    if (!ReadWords(fp, layout.size(), words)) return FormatFileRefusal(name, std::strerror(errno));
    if (auto refused = TakeWidths(words, side, layout, name)) return refused;
  }
  return std::nullopt;
}

// "NF" form: the column count, the input widths and the output widths from a file, as numbers
// separated by white space; numbers after the last output width are ignored.
std::optional<Refusal> ReadFormatFile(const std::string& name, ColumnLayout& layout) {
  std::FILE* fp = std::fopen(name.c_str(), "r");
  if (fp == nullptr) return FormatFileRefusal(name, std::strerror(errno));
  struct stat file {};
  const bool directory = fstat(fileno(fp), &file) == 0 && S_ISDIR(file.st_mode);
  auto refused = directory ? FormatFileRefusal(name, "is a directory") : ReadFormatNumbers(fp, name, layout);
  std::fclose(fp);
  return refused;
}

// The words of an inline width list up to its first newline, separated by blanks and tabs.
std::vector<std::string> ListWords(std::string_view list) {
  list = list.substr(0, list.find('\n'));
  std::vector<std::string> words;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find_first_of(" \t", start), list.size());
    if (end > start) words.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// "N<count>" form: the count after the N, then the input and the output width lists.
std::optional<Refusal> ReadInlineLists(const std::string& option, const std::string& inputs,
                                       const std::string& outputs, ColumnLayout& layout) {
  int count = 0;
  if (auto refused = TakeNumber(std::string_view(option).substr(1), kCount, count, kInputNumberError, option)) {
    return refused;
  }
  layout.assign(static_cast<std::size_t>(count), {});
  if (auto refused = TakeWidths(ListWords(inputs), kInputSide, layout, option)) return refused;
  return TakeWidths(ListWords(outputs), kOutputSide, layout, option);
}

bool IsFormatFileForm(std::string_view x) { return x.size() == 2 && upper_ascii(x[0]) == 'N' && upper_ascii(x[1]) == 'F'; }
bool IsInlineForm(std::string_view x) {
  return x.size() >= 2 && upper_ascii(x[0]) == 'N' && std::isdigit(static_cast<unsigned char>(x[1]));
}

// The reformat option and its operands, operands[4] on; what follows them is refused.
std::optional<Refusal> ReadReformatOption(const std::vector<std::string>& operands, ColumnLayout& layout) {
  const std::string& x = operands[4];
  const bool formatFile = IsFormatFileForm(x);
  if (!formatFile && !IsInlineForm(x)) {
    return UsageRefusal(x, "extra operand, not a reformat option (NF, or N and the column count)");
  }
  if (!formatFile) {
    int count = 0;  // the count is checked before the lists are looked for
    if (auto refused = TakeNumber(std::string_view(x).substr(1), kCount, count, kInputNumberError, x)) return refused;
  }
  const std::size_t used = formatFile ? 6 : 7;
  if (operands.size() < used) return UsageRefusal(x, formatFile ? "missing format file" : "missing width list");
  if (operands.size() > used) return UsageRefusal(operands[used], "extra operand");
  return formatFile ? ReadFormatFile(operands[5], layout) : ReadInlineLists(x, operands[5], operands[6], layout);
}

// The code set an operand names, with the note on its name; the refusal when it names none.
std::optional<Refusal> TakeCodeSet(const std::string& operand, CodeSetInfo& set, Settings& settings) {
  const CodeSetInfo* found = find_code_set(operand);
  if (found != nullptr) {
    set = *found;
    if (const NameNote* note = NoteOnUse(operand)) settings.notes.push_back({Shown(operand), std::string(note->note)});
    return std::nullopt;
  }
  const std::string_view nearest = NearestCodeSetName(operand);
  const std::string reason = nearest.empty()
                                 ? "unknown code set (wenmap --list shows them)"
                                 : "unknown code set; did you mean " + std::string(nearest) + "? (wenmap --list)";
  return UsageRefusal(operand.empty() ? "''" : Shown(operand), reason);
}

std::optional<Refusal> ReadOperands(const std::vector<std::string>& operands, Settings& settings) {
  static constexpr const char* kNames[] = {"InOp", "InFile", "OutOp", "OutFile"};
  if (operands.size() < 4) return UsageRefusal(kNames[operands.size()], "missing operand");
  if (auto refused = TakeCodeSet(operands[0], settings.inputSet, settings)) return refused;
  if (auto refused = TakeCodeSet(operands[2], settings.outputSet, settings)) return refused;
  settings.inputName = operands[1];
  settings.inputNames = {operands[1]};
  settings.outputName = operands[3];
  if (operands.size() == 4) return std::nullopt;
  ColumnLayout layout;
  if (auto refused = ReadReformatOption(operands, layout)) return refused;
  settings.columns = std::move(layout);
  return std::nullopt;
}

// The iconv form: the two code sets from -f and -t, the output from -o (standard output without
// it), every operand an input file (standard input without one).
std::optional<Refusal> ReadIconvForm(const Arguments& sorted, Settings& settings) {
  for (const auto& [flag, option, what] : {std::tuple{Flag::From, "-f", "the input code set"},
                                           std::tuple{Flag::To, "-t", "the output code set"}}) {
    if (!sorted.values.contains(flag)) return UsageRefusal(option, std::string("option missing (") + what + ")");
  }
  if (auto refused = TakeCodeSet(sorted.values.at(Flag::From), settings.inputSet, settings)) return refused;
  if (auto refused = TakeCodeSet(sorted.values.at(Flag::To), settings.outputSet, settings)) return refused;
  settings.inputNames = sorted.operands.empty() ? std::vector<std::string>{"-"} : sorted.operands;
  settings.inputName = settings.inputNames.front();
  return std::nullopt;
}

// A refusal of the iconv form: the reason line and "Try 'wenmap --help'", not the usage text.
std::optional<Refusal> WithoutUsage(std::optional<Refusal> refusal) {
  if (refusal && refusal->usage) {
    refusal->usage = false;
    refusal->tryHelp = true;
  }
  return refusal;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  const Arguments sorted = SortArguments(args);
  CommandLine line;
  line.request = RequestOf(sorted);
  if (line.request != Request::Convert) return line;
  Settings& settings = line.settings;
  settings.form = sorted.IconvForm() ? Form::Iconv : Form::Positional;
  settings.quiet = sorted.Has(Flag::Quiet);
  settings.strict = sorted.Has(Flag::Strict);
  settings.verbose = sorted.Has(Flag::Verbose);
  settings.policy = sorted.Has(Flag::Stop)   ? Policy::stop
                    : sorted.Has(Flag::Skip) ? Policy::skip
                                             : Policy::substitute;
  if (settings.form == Form::Iconv) {
    settings.outputName = sorted.values.contains(Flag::Output) ? sorted.values.at(Flag::Output) : "-";
    settings.toStandardOutput = IsStandardOutput(settings.outputName);
  } else {
    settings.toStandardOutput = sorted.operands.size() >= 4 && IsStandardOutput(sorted.operands[3]);
  }
  if (!sorted.unknown.empty()) {
    line.refusal = UsageRefusal(Shown(sorted.unknown), "unknown option");
  } else if (!sorted.valueless.empty()) {
    line.refusal = UsageRefusal(sorted.valueless, "missing value");
  } else if (sorted.Has(Flag::Skip) && sorted.Has(Flag::Stop)) {
    line.refusal = UsageRefusal("--stop", "cannot go with --skip");
  } else {
    line.refusal =
        settings.form == Form::Iconv ? ReadIconvForm(sorted, settings) : ReadOperands(sorted.operands, settings);
  }
  if (settings.form == Form::Iconv) line.refusal = WithoutUsage(line.refusal);
  return line;
}

}  // namespace wenmap::cli
