// Start-up, command line, reformat option, file loop and column reformatter.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/conversion.h"

namespace wenmap {

inline const std::uint8_t* ByteData(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// A per-line routine: converts `line` (which may hold zero bytes) into `out`; 0 on success.
using LineRoutine = std::int16_t (*)(Conversion& conversion, const std::string& line, std::string& out);

// Run settings, fixed once init returns.
extern std::int16_t Cnt_I, Cnt_O;
extern std::string Fname_I, Fname_O;
extern bool Stdout_O;  // the output is standard output ("-", or the file open as descriptor 1)
// Options before the code letters: no banner and no report; a substitution fails the run.
extern bool Quiet, Strict;
// The routine every line goes through; none: the input is converted a block at a time.
extern LineRoutine Funcp;
extern const char* const BINET;

// Reformat columns: widths of column c in entry c, from 1; entry 0 is 0.
inline constexpr int kMaxColumns = 99;
extern std::int16_t arr_cnt;
extern std::array<std::int16_t, kMaxColumns + 1> arr_I, arr_O;

// Prints the banner and reads the command line. Returns 0, or the exit status of a failure
// (10 usage, 9 format file, -9 width numbers) after printing its message and reason.
std::int16_t init(int argc, char** argv);
// Prints the usage text on the console stream; returns its exit status, 10.
std::int16_t Abort(int argc, char** argv);
// --help: the usage text and the options on standard output; --version: the banner. Return 0.
int Help(const char* program);
int Version();

// Converts a text that may hold zero bytes (see Conversion::ConvertText) and appends it to `out`.
void AlterText(Conversion& conversion, const std::string& text, std::string& out);

// Reformat option and column reformatter.
std::int16_t ReadReformatOption(int argc, char** argv);
// The column reformatter: cuts the line into the input columns, converts each as a text of its
// own and fits it to its output width.
std::int16_t AlterColumns(Conversion& conversion, const std::string& line, std::string& out);
// Copies s into t (room for strlen(s) + 1) up to its first newline, each run of blanks and tabs
// as one blank, none at either end; returns the length of the copy.
int str_cpy(char* t, const char* s);
// Position of the first occurrence of t in s, or -1.
int index(const char* s, const char* t);

inline constexpr int kSubstitutedStatus = 3;  // --strict: codes were substituted
inline constexpr int kLineRoutineStatus = 4;
inline constexpr int kWriteStatus = 5;
inline constexpr int kReadStatus = 6;

// Converts fp_I into fp_O from set Cnt_I to set Cnt_O, with the progress line and the report of
// substitutions. Returns the exit status: 0, 3 (--strict), 4, 5 or 6.
int ConvertFile(std::FILE* fp_I, std::FILE* fp_O);

// The whole program: returns its exit status.
int Main(int argc, char** argv);

}  // namespace wenmap
