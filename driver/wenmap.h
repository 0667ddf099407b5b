// Start-up, command line, reformat option, line loop and column reformatter.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace wenmap {

// A per-line routine: converts `line` (which may hold zero bytes) into `out`; 0 on success.
using LineRoutine = std::int16_t (*)(const std::string& line, std::string& out, std::int16_t inNo,
                                     std::int16_t outNo);

// Run settings, fixed once init returns.
extern std::int16_t Cnt_I, Cnt_O;
extern std::string Fname_I, Fname_O;
extern bool Stdout_O;  // the output is standard output ("-", or the file open as descriptor 1)
// Options before the code letters: no banner and no report; a substitution fails the run.
extern bool Quiet, Strict;
extern LineRoutine Funcp;
extern const char* const BINET;

// Reformat columns: widths of column c in entry c, from 1; entry 0 is 0.
inline constexpr int kMaxColumns = 99;
extern std::int16_t arr_cnt;
extern std::array<std::int16_t, kMaxColumns + 1> arr_I, arr_O;

// Line buffers.
extern std::string str_I, str_O;

// Prints the banner and reads the command line. Returns 0, or the exit status of a failure
// (10 usage, 9 format file, -9 width numbers) after printing its message and reason.
std::int16_t init(int argc, char** argv);
// Prints the usage text on the console stream; returns its exit status, 10.
std::int16_t Abort(int argc, char** argv);
// --help: the usage text and the options on standard output; --version: the banner. Return 0.
int Help(const char* program);
int Version();

// Converts a text that may hold zero bytes and is followed by one (as a std::string is): each run
// between zero bytes by its own call of Alter, each zero byte copied unchanged. Appends to `out`.
std::int16_t AlterText(const std::string& text, std::string& out, std::int16_t inNo, std::int16_t outNo);
// The plain per-line routine.
std::int16_t AlterLine(const std::string& line, std::string& out, std::int16_t inNo, std::int16_t outNo);

// Reformat option and column reformatter.
std::int16_t ReadReformatOption(int argc, char** argv);
std::int16_t _Alter(const std::string& line, std::string& out, std::int16_t inNo, std::int16_t outNo);
// Copies s into t (room for strlen(s) + 1) up to its first newline, each run of blanks and tabs
// as one blank, none at either end; returns the length of the copy.
int str_cpy(char* t, const char* s);
// Position of the first occurrence of t in s, or -1.
int index(const char* s, const char* t);

// Converts every line of fp_I into fp_O. Returns the exit status: 0, 4, 5 or 6.
int ConvertFile(std::FILE* fp_I, std::FILE* fp_O);

// The whole program: returns its exit status.
int Main(int argc, char** argv);

}  // namespace wenmap
