// The program's own words: the banner, the usage and help texts, the list of code sets, the
// reason lines after messages, and the stream each goes to.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/command_line.h"

namespace wenmap::cli {

// Standard output, or standard error when the converted text goes to standard output, so that
// nothing but the converted text reaches it: the stream of the banner, the usage text and the
// reformatter's notices.
std::FILE* ConsoleOf(const Settings& settings);

// True when `name` stands for standard output: "-", or a path to the file open as descriptor 1.
bool IsStandardOutput(const std::string& name);

// The bytes of a code as a string.
inline std::string_view Text(const CodeBytes& code) {
  return {reinterpret_cast<const char*>(code.data.data()), code.size};
}

// Bytes as two upper-case hexadecimal digits each, separated by blanks: "A1 40".
inline std::string Hex(std::string_view bytes) {
  return hex({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// `word` for a reason line: control bytes as \xNN, so that the line stays one line of text.
std::string Shown(std::string_view word);

// Writes "wenmap: NAME: REASON" and a newline on standard error.
void Reason(const std::string& name, const std::string& reason);

// Writes a message of the program (a format with one %s, given `name`) on standard error,
// then the reason line.
void Complain(const char* message, const std::string& name, const std::string& reason);

std::string BannerText();
// The usage text of a malformed command line, `program` as the system passed it.
std::string UsageText(std::string_view program);
// --help.
std::string HelpText(std::string_view program);
// --list: one line per code set.
std::string CodeSetList();

// Prints a refused command line: the usage text on `console` when it has one, then the
// program's message and the reason line on standard error.
void PrintRefusal(const Refusal& refusal, std::string_view program, std::FILE* console);

}  // namespace wenmap::cli
