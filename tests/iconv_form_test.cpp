// The iconv form of the command line through the real executable: code sets by -f and -t under
// every name, standard input and output, -o, several files each from the initial shift state,
// and malformed command lines answered with one line and a pointer to --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

// The files every case finds in its directory. h1.host ends in its double-byte run, without SI.
struct Files {
  TempDir dir;
  Files() {
    WriteFile(dir / "a.big5", "\xA4\xA4\xA4\xE5 one\n");
    WriteFile(dir / "b.big5", "x\xA3\xE2y\n\xA4\x40");
    WriteFile(dir / "h1.host", "a\x0E\x4C\x41");
    WriteFile(dir / "h2.host", "ab\n");
  }
};

// The positional form's output for one file, with the policy of `args`: what the iconv form
// must give for that file.
std::string Positional(const Files& files, const std::vector<std::string>& args, const std::string& in,
                       const std::string& file, const std::string& out) {
  std::vector<std::string> positional = {"-q", in, file, out, "-"};
  for (const std::string policy : {"-c", "--stop"}) {
    if (std::find(args.begin(), args.end(), policy) != args.end()) positional.push_back(policy);
  }
  const auto run = RunWenmap(positional, files.dir.path());
  EXPECT_EQ(run.err, "") << file;
  return run.out;
}

// Conversions: the output is that of the positional form for each input in turn, the shift
// state starting afresh at each file; the report of each file names it.
TEST(IconvForm, ConvertsEachInputInTurnIntoOneOutput) {
  const std::string invalidInB = "wenmap: b.big5: 1 invalid code (first at line 1, byte 2: A3 E2)\n";
  const struct {
    std::vector<std::string> args;
    std::string redirections;
    std::vector<std::pair<char, std::string>> inputs;  // code letter and file, in order
    char outputCode;
    std::string output;  // "-" for standard output, or a file
    int status;
    std::string err;
  } cases[] = {
      {{"-f", "BIG5", "-t", "UTF-8", "a.big5"}, "", {{'B', "a.big5"}}, 'U', "-", 0, ""},
      {{"-f", "big5", "-t", "utf8"}, "<a.big5", {{'B', "a.big5"}}, 'U', "-", 0, ""},
      {{"-f", "BIG5", "-t", "EUC", "-"}, "<a.big5", {{'B', "a.big5"}}, 'E', "-", 0, ""},
      {{"-fb", "-teuctw", "-o", "out", "a.big5"}, "", {{'B', "a.big5"}}, 'E', "out", 0, ""},
      {{"--from-code=CP950", "--to-code", "EUC-TW", "--output=out", "a.big5"}, "", {{'B', "a.big5"}}, 'E', "out", 0, ""},
      {{"-qf", "BIG-5", "-t", "IBM948", "a.big5"}, "", {{'B', "a.big5"}}, 'I', "-", 0, ""},
      {{"-f", "B", "-t", "U", "a.big5", "b.big5", "a.big5"}, "", {{'B', "a.big5"}, {'B', "b.big5"}, {'B', "a.big5"}},
       'U', "-", 0, invalidInB},
      {{"-f", "B", "-t", "U", "b.big5", "-"}, "<a.big5", {{'B', "b.big5"}, {'B', "a.big5"}}, 'U', "-", 0, invalidInB},
      {{"-s", "-f", "B", "-t", "U", "b.big5"}, "", {{'B', "b.big5"}}, 'U', "-", 0, ""},
      {{"--silent", "--strict", "-f", "B", "-t", "U", "b.big5"}, "", {{'B', "b.big5"}}, 'U', "-", 3, ""},
      {{"-c", "-f", "B", "-t", "U", "b.big5"}, "", {{'B', "b.big5"}}, 'U', "-", 0, invalidInB},
      // --stop ends the whole run: the files after the one it stopped in are not converted.
      {{"--stop", "-f", "B", "-t", "U", "b.big5", "a.big5"}, "", {{'B', "b.big5"}}, 'U', "-", 3, invalidInB},
      // --strict's status does not: every file is converted.
      {{"--strict", "-f", "B", "-t", "U", "b.big5", "a.big5"}, "", {{'B', "b.big5"}, {'B', "a.big5"}}, 'U', "-", 3,
       invalidInB},
      {{"-f", "B", "-t", "U", "-v", "b.big5"}, "", {{'B', "b.big5"}}, 'U', "-", 0,
       "wenmap: b.big5:1:2: A3 E2: invalid code\n" + invalidInB},
      // The first file ends in a double-byte run: the second starts in single bytes all the same.
      {{"-f", "IBM937", "-t", "UTF-8", "h1.host", "h2.host"}, "", {{'H', "h1.host"}, {'H', "h2.host"}}, 'U', "-", 0,
       "wenmap: IBM937: read as IBMHOST: its double-byte codes, with ASCII outside them, not EBCDIC\n"},
      {{"-q", "-f", "CP937", "-t", "U", "h1.host", "h2.host"}, "", {{'H', "h1.host"}, {'H', "h2.host"}}, 'U', "-", 0, ""},
      {{"-f", "B", "-t", "iso-2022-cn", "a.big5"}, "", {{'B', "a.big5"}}, 'P', "-", 0,
       "wenmap: iso-2022-cn: read as NSCP, which reads ISO-2022-CN and writes its own seven-bit form\n"},
      // A file that cannot be opened is reported; the others are converted, status 1.
      {{"-f", "B", "-t", "U", "-o", "out", "missing", "a.big5"}, "", {{'B', "a.big5"}}, 'U', "out", 1,
       "\n\nOpen input file missing error !\nwenmap: missing: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    Files files;
    std::string expected;
    for (const auto& [letter, file] : c.inputs) {
      expected += Positional(files, c.args, std::string(1, letter), file, std::string(1, c.outputCode));
    }
    const auto run = RunWenmap(c.args, files.dir.path(), c.redirections.empty() ? "</dev/null" : c.redirections);
    const std::string label = c.args[0] + " " + c.args[1] + " " + c.args[2] + " ...";
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.err, c.err) << label;
    EXPECT_EQ(c.output == "-" ? run.out : ReadFile(files.dir / c.output), expected) << label;
    if (c.output != "-") {
      EXPECT_EQ(run.out, "") << label;
    }
  }
}

// A malformed command line of the iconv form: one line that says why, a pointer to --help,
// status 10, no usage text and no file created.
TEST(IconvForm, MalformedCommandLinesGetOneLineAndAPointerToHelp) {
  const std::string unknownSet = ": unknown code set (wenmap --list shows them)";
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"-f", "B"}, "-t: option missing (the output code set)"},
      {{"-t", "U", "a.big5"}, "-f: option missing (the input code set)"},
      {{"-o", "out", "a.big5"}, "-f: option missing (the input code set)"},
      {{"-f", "B", "-t"}, "-t: missing value"},
      {{"a.big5", "--from-code"}, "--from-code: missing value"},
      {{"-f", "B", "-t", "U", "-o"}, "-o: missing value"},
      {{"-f", "big5x", "-t", "U", "a.big5"}, "big5x: unknown code set; did you mean BIG5? (wenmap --list)"},
      {{"-f", "B", "-t", "euctw2"}, "euctw2: unknown code set; did you mean EUC-TW? (wenmap --list)"},
      {{"-f", "B", "-t", "latin1"}, "latin1" + unknownSet},
      {{"-f", "", "-t", "U"}, "''" + unknownSet},
      {{"-f", "B", "-t", "U", "-x", "a.big5"}, "-x: unknown option"},
      {{"-f", "B", "-t", "U", "--output"}, "--output: missing value"},
      {{"--quiet=yes", "-f", "B", "-t", "U"}, "--quiet=yes: unknown option"},
      {{"-c", "-f", "B", "-t", "U", "--stop"}, "--stop: cannot go with --skip"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 10) << c.reason;
    EXPECT_EQ(run.out, "") << c.reason;
    EXPECT_EQ(run.err, "wenmap: " + c.reason + "\nTry 'wenmap --help' for more information.\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.reason << ": no file is opened or created";
  }
}

// Failures of a run in the iconv form: their status, message and reason, and the files left.
TEST(IconvForm, FailuresHaveTheirStatusAndLeaveTheInputsAlone) {
  const std::string openInput = "\n\nOpen input file missing error !\nwenmap: missing: No such file or directory\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string redirections;
    int status;
    std::string err;
    bool outputCreated;
  } cases[] = {
      {"every input missing", {"-f", "B", "-t", "U", "-o", "out", "missing"}, "", 1, openInput, false},
      {"the output is an input", {"-f", "B", "-t", "U", "-o", "a.big5", "b.big5", "a.big5"}, "", 2,
       "\n\nOpen output file a.big5 error !\nwenmap: a.big5: is the input file\n", false},
      {"the output is standard input", {"-f", "B", "-t", "U", "-o", "a.big5"}, "<a.big5", 2,
       "\n\nOpen output file a.big5 error !\nwenmap: a.big5: is the input file\n", false},
      {"standard input closed", {"-f", "B", "-t", "U", "-o", "out"}, "<&-", 6,
       "\n\nRead - error !\nwenmap: -: Bad file descriptor\n", false},
      {"standard input closed, named", {"-f", "B", "-t", "U", "-o", "out", "a.big5", "-"}, "<&-", 6,
       "\n\nRead - error !\nwenmap: -: Bad file descriptor\n", false},
      {"standard output closed", {"-f", "B", "-t", "U", "a.big5"}, ">&-", 5,
       "\n\nWrite - error !\nwenmap: -: Bad file descriptor\n", false},
      {"the output on a full device", {"-f", "B", "-t", "U", "-o", "/dev/full", "a.big5"}, "", 5,
       "\n\nWrite /dev/full error !\nwenmap: /dev/full: No space left on device\n", false},
  };
  for (const auto& c : cases) {
    Files files;
    const auto run = RunWenmap(c.args, files.dir.path(), c.redirections.empty() ? "</dev/null" : c.redirections);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(std::filesystem::exists(files.dir / "out"), c.outputCreated) << c.what;
    EXPECT_EQ(ReadFile(files.dir / "a.big5"), "\xA4\xA4\xA4\xE5 one\n") << c.what << ": the input is untouched";
  }
}

}  // namespace
}  // namespace wenmap
