// Start-up, command line, reformat option and the program.
#include "cli/wenmap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/console.h"
#include "cli/files.h"
#include "engine/registry.h"

namespace wenmap {

std::int16_t Cnt_I = 0, Cnt_O = 0;
std::string Fname_I, Fname_O;
bool Stdout_O = false;
bool Quiet = false, Strict = false;
LineRoutine Funcp = nullptr;
const char* const BINET = kCodeLetters.data();
std::int16_t arr_cnt = 0;
std::array<std::int16_t, kMaxColumns + 1> arr_I{}, arr_O{};

namespace {

constexpr int kUsageStatus = 10;

constexpr const char* kBanner =
    "\n\tWenmap  Version 1.02  Chinese code converter of the Wenmap developers"
    "\n\tCopyright (c) 2026 the Wenmap developers\n";

// Code-set number of a code letter (its first character, either case), or -1.
std::int16_t CodeSetOfLetter(const char* letter) {
  char c = letter[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  return static_cast<std::int16_t>(wenmap::CodeSetOfLetter(c));
}

// The code letters for a reason line: "B I N E T L H P".
std::string LetterList() {
  std::string list;
  for (int n = 0; n < kCodeSetCount; ++n) {
    if (n > 0) list += ' ';
    list += BINET[n];
  }
  return list;
}

void PrintUsage(std::FILE* stream, const char* program) {
  std::fprintf(stream, "\n Usage: %s <InOp> InFile <OouOp> OutFile <X>\n", program);
  std::fputs("\n        <InOp | OutOp> :  [B/I/N/E/T/L/H/P][E/A]", stream);
  std::fputs("\n\t\tCurrent support -", stream);
  std::fputs("\n\t\t\t(B)IG5", stream);
  std::fputs("\n\t\t\t(I)BM 5550", stream);
  std::fputs("\n\t\t\t(N)SC Internal code", stream);
  std::fputs("\n\t\t\t(E)UC", stream);
  std::fputs("\n\t\t\t(T)CA", stream);
  std::fputs("\n\t\t\tTE(L)egraph", stream);
  std::fputs("\n\t\t\tIBM (H)OST", stream);
  std::fputs("\n\t\t\tNSC with (P)rotocol\n", stream);
  std::fputs("\t\t\t(U)TF-8\n", stream);
  std::fputs("\n        <X> :   Reformat output file as specified", stream);
  std::fputs("\n\t\tNF FormatFile - column number in the 1st line", stream);
  std::fputs("\n\t\t                 input format in the 2nd line", stream);
  std::fputs("\n\t\t                output format in the 3rd line", stream);
  std::fputs("\n\t\tNn \"x1 x2 x3\" \"y1 y2 y3\" - n is the number of colum", stream);
  std::fputs("\n\t\t                x is the column lenth of  input format", stream);
  std::fputs("\n\t\t                y is the column lenth of output format", stream);
}

constexpr const char* kOptionsHelp =
    "\n"
    "\n        Options, before <InOp> :"
    "\n\t\t-q, --quiet  no banner, no report of substituted codes, no progress line"
    "\n\t\t--strict     exit with status 3 when any code was substituted"
    "\n\t\t--help       show this text;  --version  show the banner"
    "\n"
    "\n        InFile - is standard input, OutFile - standard output; with the converted"
    "\n        text on standard output the banner and notices go to standard error.\n";

// The usage text, then the reason on standard error: the status of a malformed command line.
// The usage text ends without a newline; one in front of the reason keeps it a line of its own.
std::int16_t Usage(int argc, char** argv, const std::string& name, const std::string& reason) {
  Abort(argc, argv);
  std::fflush(Console);
  std::fputc('\n', stderr);
  Reason(name, reason);
  return kUsageStatus;
}

// Reads the options before InOp into Quiet and Strict; returns the position of the first
// argument that is not one of them.
int ReadLeadingOptions(int argc, char** argv) {
  Quiet = Strict = false;
  int next = 1;
  for (; next < argc; ++next) {
    const std::string_view arg = argv[next];
    if (arg == "-q" || arg == "--quiet") {
      Quiet = true;
    } else if (arg == "--strict") {
      Strict = true;
    } else {
      break;
    }
  }
  return next;
}

bool LooksLikeOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

}  // namespace

std::int16_t Abort(int /*argc*/, char** argv) {
  PrintUsage(Console, argv[0] != nullptr ? argv[0] : "");
  return kUsageStatus;
}

int Help(const char* program) {
  PrintUsage(stdout, program);
  std::fputs(kOptionsHelp, stdout);
  return 0;
}

int Version() {
  std::fputs(kBanner, stdout);
  return 0;
}

std::int16_t init(int argc, char** argv) {
  Funcp = nullptr;
  const int first = ReadLeadingOptions(argc, argv);  // 1 ... argc, or 1 when argc is 0
  // The arguments without the options, so that the operands keep their positions from 1.
  std::vector<char*> args = {argv[0]};
  args.insert(args.end(), argv + first, argv + std::max(argc, first));
  const int count = static_cast<int>(args.size());

  Stdout_O = count >= 5 && IsStandardOutput(args[4]);
  Console = Stdout_O ? stderr : stdout;
  if (!Quiet) std::fputs(kBanner, Console);

  if (first < argc && LooksLikeOption(argv[first])) return Usage(count, args.data(), argv[first], "unknown option");
  static constexpr const char* kOperands[] = {"InOp", "InFile", "OutOp", "OutFile"};
  if (count < 5) return Usage(count, args.data(), kOperands[count - 1], "missing operand");
  for (const int position : {1, 3}) {
    if (CodeSetOfLetter(args[position]) < 0) {
      const std::string_view letter(args[position], args[position][0] == '\0' ? 0 : 1);
      return Usage(count, args.data(), kOperands[position - 1],
                   "unknown code letter '" + Shown(letter) + "' (use " + LetterList() + ")");
    }
  }
  Cnt_I = CodeSetOfLetter(args[1]);
  Cnt_O = CodeSetOfLetter(args[3]);
  Fname_I = args[2];
  Fname_O = args[4];
  arr_cnt = static_cast<std::int16_t>(count - 5);
  if (arr_cnt == 0) return 0;
  return ReadReformatOption(count, args.data());
}

namespace {

constexpr int kOpenInputStatus = 1;
constexpr int kOpenOutputStatus = 2;
constexpr std::size_t kStreamBuffer = 1 << 16;

}  // namespace

int Main(int argc, char** argv) {
  // Recognised only in the first place, so that no file name changes meaning.
  if (argc > 1 && std::string_view(argv[1]) == "--help") return Help(argv[0]);
  if (argc > 1 && std::string_view(argv[1]) == "--version") return Version();
  OpenStandardDescriptors();
  const std::int16_t status = init(argc, argv);
  std::fflush(Console);
  if (status != 0) return status;

  std::FILE* fp_I = OpenInput(Fname_I);
  if (fp_I == nullptr) return kOpenInputStatus;
  std::FILE* fp_O = OpenOutput(Fname_O, Stdout_O, fp_I);
  if (fp_O == nullptr) {
    std::fclose(fp_I);
    return kOpenOutputStatus;
  }
  std::setvbuf(fp_O, nullptr, _IOFBF, kStreamBuffer);

  int err_no = ConvertFile(fp_I, fp_O);
  // Status 0 only when every byte reached the file: the final flush and close are checked too.
  if (std::fclose(fp_O) != 0 && err_no == 0) {
    WriteError(Fname_O, errno);
    err_no = kWriteStatus;
  }
  std::fclose(fp_I);
  return err_no;
}

namespace {

constexpr int kFormatFileStatus = 9;
constexpr int kNumberStatus = -9;
constexpr long kMaxWidth = 1023;

constexpr const char* kFormatFileError = "\n\nOpen format file %s error !\n";
constexpr const char* kInputNumberError = "\n\nInput Number is not correct !\n";
constexpr const char* kOutputNumberError = "\n\nOutput Number is not correct !\n";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// A refused count or width: the program's message and the reason; `name` is the option or the
// format file it came from.
std::int16_t NumberError(const char* message, const std::string& name, const std::string& reason) {
  std::fputs(message, stderr);
  Reason(name, reason);
  return kNumberStatus;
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

// Reads `text` into `value`; 0, or the -9 status after the messages when it is no number of the kind.
std::int16_t TakeNumber(std::string_view text, NumberKind kind, std::int16_t& value, const char* message,
                        const std::string& name) {
  const std::optional<long> number = Number(text);
  const std::string what = kind.what;
  if (!number) return NumberError(message, name, what + " '" + Shown(text) + "' is not a number");
  if (*number < 0 || *number > kind.max) {
    return NumberError(message, name, what + " must be 0 to " + std::to_string(kind.max));
  }
  value = static_cast<std::int16_t>(*number);
  return 0;
}

using WidthTable = std::array<std::int16_t, kMaxColumns + 1>;

// The widths of one side: the table, its message and its word in a reason.
struct WidthSide {
  WidthTable& table;
  const char* message;
  const char* side;
};

std::int16_t MissingWidth(const WidthSide& widths, int c, const std::string& name) {
  return NumberError(widths.message, name, std::string(widths.side) + " width " + std::to_string(c) + " is missing");
}

// The next word of a format file (bytes between white space), or "" at its end. Of a word
// longer than any number only the start is kept, with "..." after it, so that it is no number.
std::string NextWord(std::FILE* fp) {
  constexpr std::size_t kLongest = 40;
  int c = std::getc(fp);
  while (c != EOF && std::isspace(c)) c = std::getc(fp);
  std::string word;
  for (; c != EOF && !std::isspace(c); c = std::getc(fp)) {
    if (word.size() == kLongest) return word + "...";
    word.push_back(static_cast<char>(c));
  }
  return word;
}

// A format file that cannot be read: its message and reason, status 9.
std::int16_t FormatFileError(const std::string& name, const std::string& reason) {
  Complain(kFormatFileError, name, reason);
  return kFormatFileStatus;
}

// The next word of the file into `word`, "" when it has no more; 0, or status 9 on a read error.
std::int16_t ReadWord(std::FILE* fp, const std::string& name, std::string& word) {
  word = NextWord(fp);
  return word.empty() && std::ferror(fp) ? FormatFileError(name, std::strerror(errno)) : 0;
}

std::int16_t ReadFileWidths(std::FILE* fp, const WidthSide& widths, const std::string& name) {
  std::string word;
  for (int c = 1; c <= arr_cnt; ++c) {
    std::int16_t status = ReadWord(fp, name, word);
    if (status == 0) {
      status = word.empty() ? MissingWidth(widths, c, name)
                            : TakeNumber(word, kWidth, widths.table[c], widths.message, name);
    }
    if (status != 0) return status;
  }
  return 0;
}

std::int16_t ReadFormatNumbers(std::FILE* fp, const std::string& name) {
  std::string word;
  std::int16_t status = ReadWord(fp, name, word);
  if (status == 0) {
    status = word.empty() ? NumberError(kInputNumberError, name, "missing count")
                          : TakeNumber(word, kCount, arr_cnt, kInputNumberError, name);
  }
  if (status == 0) status = ReadFileWidths(fp, {arr_I, kInputNumberError, "input"}, name);
  if (status == 0) status = ReadFileWidths(fp, {arr_O, kOutputNumberError, "output"}, name);
  return status;
}

// "NF" form: the column count, the input widths and the output widths from a file, as numbers
// separated by white space; numbers after the last output width are ignored.
std::int16_t ReadFormatFile(int argc, char** argv) {
  if (argc < 7) return Usage(argc, argv, argv[5], "missing format file");
  const std::string name = argv[6];
  std::FILE* fp = std::fopen(name.c_str(), "r");
  if (fp == nullptr) return FormatFileError(name, std::strerror(errno));
  struct stat file {};
  const bool directory = fstat(fileno(fp), &file) == 0 && S_ISDIR(file.st_mode);
  const std::int16_t status = directory ? FormatFileError(name, "is a directory") : ReadFormatNumbers(fp, name);
  std::fclose(fp);
  return status;
}

// One inline list: numbers separated by blanks or tabs; extra numbers are ignored.
std::int16_t ReadWidthList(const char* list, const WidthSide& widths, const std::string& name) {
  std::string buf(std::strlen(list) + 1, '\0');
  const int length = str_cpy(buf.data(), list);
  int k = 0;  // start of the number of column c
  for (int c = 1; c <= arr_cnt; ++c) {
    if (k >= length) return MissingWidth(widths, c, name);
    const int blank = index(buf.c_str() + k, " ");  // the next number starts after this blank
    const int size = blank < 0 ? length - k : blank;
    const std::string_view word(buf.data() + k, static_cast<std::size_t>(size));
    if (const std::int16_t status = TakeNumber(word, kWidth, widths.table[c], widths.message, name)) return status;
    k += size + 1;
  }
  return 0;
}

// "N<count>" form: the count after the N, the input widths in argument 6, the output widths in 7.
std::int16_t ReadInlineLists(int argc, char** argv) {
  const std::string option = argv[5];
  const std::string_view count = std::string_view(option).substr(1);
  if (count.empty()) return NumberError(kInputNumberError, option, "missing count");
  if (const std::int16_t status = TakeNumber(count, kCount, arr_cnt, kInputNumberError, option)) return status;
  if (argc < 8) return Usage(argc, argv, option, "missing width list");
  const std::int16_t status = ReadWidthList(argv[6], {arr_I, kInputNumberError, "input"}, option);
  return status != 0 ? status : ReadWidthList(argv[7], {arr_O, kOutputNumberError, "output"}, option);
}

}  // namespace

std::int16_t ReadReformatOption(int argc, char** argv) {
  const char* x = argv[5];
  if (UpperAscii(x[0]) != 'N') return 0;
  Funcp = AlterColumns;
  arr_I.fill(0);
  arr_O.fill(0);
  if (UpperAscii(x[1]) == 'F') return ReadFormatFile(argc, argv);
  return ReadInlineLists(argc, argv);
}

int str_cpy(char* t, const char* s) {
  int j = 0;
  char last = ' ';
  for (; *s != '\0' && *s != '\n'; ++s) {
    const bool blank = *s == ' ' || *s == '\t';
    if (blank && last == ' ') continue;
    last = blank ? ' ' : *s;
    t[j++] = last;
  }
  if (j > 0 && last == ' ') --j;
  t[j] = '\0';
  return j;
}

int index(const char* s, const char* t) {
  for (int i = 0; s[i] != '\0'; ++i) {
    int n = 0;
    while (t[n] != '\0' && s[i + n] == t[n]) ++n;
    if (t[n] == '\0') return i;
  }
  return -1;
}

}  // namespace wenmap
