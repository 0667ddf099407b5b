// Start-up, command line, reformat option and the program.
#include "cli/wenmap.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/registry.h"

namespace wenmap {

std::int16_t Cnt_I = 0, Cnt_O = 0;
std::string Fname_I, Fname_O;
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

}  // namespace

std::int16_t Abort(int /*argc*/, char** argv) {
  std::printf("\n Usage: %s <InOp> InFile <OouOp> OutFile <X>\n", argv[0] ? argv[0] : "");
  std::printf("\n        <InOp | OutOp> :  [B/I/N/E/T/L/H/P][E/A]");
  std::printf("\n\t\tCurrent support -");
  std::printf("\n\t\t\t(B)IG5");
  std::printf("\n\t\t\t(I)BM 5550");
  std::printf("\n\t\t\t(N)SC Internal code");
  std::printf("\n\t\t\t(E)UC");
  std::printf("\n\t\t\t(T)CA");
  std::printf("\n\t\t\tTE(L)egraph");
  std::printf("\n\t\t\tIBM (H)OST");
  std::printf("\n\t\t\tNSC with (P)rotocol\n");
  std::printf("\n        <X> :   Reformat output file as specified");
  std::printf("\n\t\tNF FormatFile - column number in the 1st line");
  std::printf("\n\t\t                 input format in the 2nd line");
  std::printf("\n\t\t                output format in the 3rd line");
  std::printf("\n\t\tNn \"x1 x2 x3\" \"y1 y2 y3\" - n is the number of colum");
  std::printf("\n\t\t                x is the column lenth of  input format");
  std::printf("\n\t\t                y is the column lenth of output format");
  return kUsageStatus;
}

std::int16_t init(int argc, char** argv) {
  std::printf("%s", kBanner);
  Funcp = nullptr;
  if (argc < 5) return Abort(argc, argv);
  Cnt_I = CodeSetOfLetter(argv[1]);
  Cnt_O = CodeSetOfLetter(argv[3]);
  if (Cnt_I < 0 || Cnt_O < 0) return Abort(argc, argv);
  Fname_I = argv[2];
  Fname_O = argv[4];
  arr_cnt = static_cast<std::int16_t>(argc - 5);
  if (arr_cnt == 0) return 0;
  return ReadReformatOption(argc, argv);
}

namespace {

constexpr int kOpenInputStatus = 1;
constexpr int kOpenOutputStatus = 2;
constexpr std::size_t kStreamBuffer = 1 << 16;

// True when `name` exists and is the file open as `fp`.
bool IsSameFile(std::FILE* fp, const std::string& name) {
  struct stat open {}, named {};
  return fstat(fileno(fp), &open) == 0 && stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

void WriteError() { std::fprintf(stderr, "\n\nWrite %s error !\n", Fname_O.c_str()); }

int Main(int argc, char** argv) {
  const std::int16_t status = init(argc, argv);
  std::fflush(stdout);
  if (status != 0) return status;

  std::FILE* fp_I = std::fopen(Fname_I.c_str(), "r");
  if (fp_I == nullptr) {
    std::fprintf(stderr, "\n\nOpen input file %s error !\n", Fname_I.c_str());
    return kOpenInputStatus;
  }
  // Refuse to empty the input by opening it as the output.
  std::FILE* fp_O = IsSameFile(fp_I, Fname_O) ? nullptr : std::fopen(Fname_O.c_str(), "w");
  if (fp_O == nullptr) {
    std::fprintf(stderr, "\n\nOpen output file %s error !\n", Fname_O.c_str());
    std::fclose(fp_I);
    return kOpenOutputStatus;
  }
  std::setvbuf(fp_I, nullptr, _IOFBF, kStreamBuffer);
  std::setvbuf(fp_O, nullptr, _IOFBF, kStreamBuffer);

  int err_no = ConvertFile(fp_I, fp_O);
  // Status 0 only when every byte reached the file: the final flush and close are checked too.
  if (std::fclose(fp_O) != 0 && err_no == 0) {
    WriteError();
    err_no = kWriteStatus;
  }
  std::fclose(fp_I);
  return err_no;
}

namespace {

constexpr int kFormatFileStatus = 9;
constexpr int kNumberStatus = -9;
constexpr long kMaxWidth = 1023;

constexpr const char* kInputNumberError = "\n\nInput Number is not correct !\n";
constexpr const char* kOutputNumberError = "\n\nOutput Number is not correct !\n";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool CountFits(long count) { return count >= 0 && count <= kMaxColumns; }
bool WidthFits(long width) { return width >= 0 && width <= kMaxWidth; }

std::int16_t NumberError(const char* message) {
  std::fputs(message, stderr);
  return kNumberStatus;
}

using WidthTable = std::array<std::int16_t, kMaxColumns + 1>;

// Numbers are read as long ("%ld" takes what "%d" takes) so that a huge number is refused
// instead of wrapping into range. A missing or non-numeric number leaves the value as it was.
void ScanNumber(std::FILE* fp, long& value) {
  long number = 0;
  if (std::fscanf(fp, "%ld", &number) == 1) value = number;
}

void ScanNumber(const char* text, long& value) {
  long number = 0;
  if (std::sscanf(text, "%ld", &number) == 1) value = number;
}

std::int16_t ReadFileWidths(std::FILE* fp, WidthTable& table, const char* message) {
  for (int c = 1; c <= arr_cnt; ++c) {
    long width = table[c];
    ScanNumber(fp, width);
    if (!WidthFits(width)) return NumberError(message);
    table[c] = static_cast<std::int16_t>(width);
  }
  return 0;
}

// "NF" form: the column count, the input widths and the output widths from a file.
std::int16_t ReadFormatFile(int argc, char** argv) {
  if (argc < 7) return Abort(argc, argv);
  std::FILE* fp = std::fopen(argv[6], "r");
  if (fp == nullptr) {
    std::fprintf(stderr, "\n\nOpen format file %s error !\n", argv[6]);
    return kFormatFileStatus;
  }
  long count = arr_cnt;
  ScanNumber(fp, count);
  std::int16_t status = CountFits(count) ? 0 : NumberError(kInputNumberError);
  if (status == 0) {
    arr_cnt = static_cast<std::int16_t>(count);
    status = ReadFileWidths(fp, arr_I, kInputNumberError);
  }
  if (status == 0) status = ReadFileWidths(fp, arr_O, kOutputNumberError);
  std::fclose(fp);
  return status;
}

// One inline list: numbers separated by blanks or tabs; extra numbers are ignored.
std::int16_t ReadWidthList(const char* list, WidthTable& table, const char* message) {
  std::string buf(std::strlen(list) + 1, '\0');
  str_cpy(buf.data(), list);
  std::size_t k = 0;
  int j = 0;
  for (int c = 1; c <= arr_cnt; ++c) {
    k += static_cast<std::size_t>(j);
    long width = table[c];
    ScanNumber(buf.c_str() + k, width);
    if (!WidthFits(width)) return NumberError(message);
    table[c] = static_cast<std::int16_t>(width);
    if (c < arr_cnt) {
      j = index(buf.c_str() + k, " ");  // the next number starts after this blank
      if (j < 0) return NumberError(message);
      ++k;
    }
  }
  return 0;
}

// "N<count>" form: the count after the N, the input widths in argument 6, the output widths in 7.
std::int16_t ReadInlineLists(int argc, char** argv) {
  if (argc < 8) return Abort(argc, argv);
  // strtol takes the digits as atoi does, but a count too big for a long is clamped, not undefined.
  const long count = std::strtol(argv[5] + 1, nullptr, 10);
  if (!CountFits(count)) return NumberError(kInputNumberError);
  arr_cnt = static_cast<std::int16_t>(count);
  const std::int16_t status = ReadWidthList(argv[6], arr_I, kInputNumberError);
  return status != 0 ? status : ReadWidthList(argv[7], arr_O, kOutputNumberError);
}

}  // namespace

std::int16_t ReadReformatOption(int argc, char** argv) {
  const char* x = argv[5];
  if (UpperAscii(x[0]) != 'N') return 0;
  Funcp = AlterColumns;
  arr_I.fill(0);
  arr_O.fill(0);
  const char form = UpperAscii(x[1]);
  if (form == 'F') return ReadFormatFile(argc, argv);
  if (IsDigit(form)) return ReadInlineLists(argc, argv);
  // No widths given: the columns counted from the arguments, all of width 0.
  return CountFits(arr_cnt) ? 0 : NumberError(kInputNumberError);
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
