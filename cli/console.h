// Where the program's own words go: the banner, the usage text and the reformatter's notices
// on the console stream, the messages and the reason line after each on standard error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace wenmap {

// Standard output, or standard error when the converted text goes to standard output, so that
// nothing but the converted text reaches it.
extern std::FILE* Console;

// True when `name` stands for standard output: "-", or a path to the file open as descriptor 1.
bool IsStandardOutput(const std::string& name);

// `word` for a reason line: control bytes as \xNN, so that the line stays one line of text.
std::string Shown(std::string_view word);

// Writes "wenmap: NAME: REASON" and a newline on standard error.
void Reason(const std::string& name, const std::string& reason);

// Writes a message of the program (a format with one %s, given `name`) on standard error,
// then the reason line.
void Complain(const char* message, const std::string& name, const std::string& reason);

}  // namespace wenmap
