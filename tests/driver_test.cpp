#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/wenmap.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::Banner;
using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

std::string Usage() {
  return std::string("\n Usage: ") + WENMAP_EXE +
         " <InOp> InFile <OouOp> OutFile <X>\n"
         "\n        <InOp | OutOp> :  [B/I/N/E/T/L/H/P][E/A]"
         "\n\t\tCurrent support -"
         "\n\t\t\t(B)IG5"
         "\n\t\t\t(I)BM 5550"
         "\n\t\t\t(N)SC Internal code"
         "\n\t\t\t(E)UC"
         "\n\t\t\t(T)CA"
         "\n\t\t\tTE(L)egraph"
         "\n\t\t\tIBM (H)OST"
         "\n\t\t\tNSC with (P)rotocol\n"
         "\t\t\t(U)TF-8\n"
         "\n        <X> :   Reformat output file as specified"
         "\n\t\tNF FormatFile - column number in the 1st line"
         "\n\t\t                 input format in the 2nd line"
         "\n\t\t                output format in the 3rd line"
         "\n\t\tNn \"x1 x2 x3\" \"y1 y2 y3\" - n is the number of colum"
         "\n\t\t                x is the column lenth of  input format"
         "\n\t\t                y is the column lenth of output format";
}

const std::string kLetterList = "(use B I N E T L H P U)";

TEST(CommandLine, MalformedCommandLinesPrintTheUsageTextAndTheReason) {
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, "InOp: missing operand"},
      {{"B", "in", "B"}, "OutFile: missing operand"},
      {{"-q", "--strict", "B", "in", "B"}, "OutFile: missing operand"},
      {{"", "in", "B", "out"}, "InOp: unknown code letter '' " + kLetterList},
      {{"Q", "in", "B", "out"}, "InOp: unknown code letter 'Q' " + kLetterList},
      {{"B", "in", "x", "out"}, "OutOp: unknown code letter 'x' " + kLetterList},
      {{"1", "in", "B", "out"}, "InOp: unknown code letter '1' " + kLetterList},
      {{"\x01", "in", "B", "out"}, "InOp: unknown code letter '\\x01' " + kLetterList},
      {{"-", "in", "B", "out"}, "InOp: unknown code letter '-' " + kLetterList},
      {{"-x", "B", "in", "B", "out"}, "-x: unknown option"},
      {{"-q", "--help"}, "--help: unknown option"},  // recognised only as the first argument
      {{"--strict", "--version", "B", "in", "B", "out"}, "--version: unknown option"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 10) << c.reason;
    const bool quiet = !c.args.empty() && c.args[0] == "-q";
    EXPECT_EQ(run.out, (quiet ? "" : Banner()) + Usage()) << c.reason;
    // The usage text ends without a newline: the reason line starts after one.
    EXPECT_EQ(run.err, "\nwenmap: " + c.reason + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file is opened or created";
  }
}

const std::string kOptionsHelp =
    "\n"
    "\n        Options, before <InOp> :"
    "\n\t\t-q, --quiet  no banner, no report of substituted codes, no progress line"
    "\n\t\t--strict     exit with status 3 when any code was substituted"
    "\n\t\t--help       show this text;  --version  show the banner"
    "\n"
    "\n        InFile - is standard input, OutFile - standard output; with the converted"
    "\n        text on standard output the banner and notices go to standard error.\n";

TEST(CommandLine, HelpAndVersionInTheFirstPlaceOnly) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, Usage() + kOptionsHelp},
      {{"--help", "B", "in", "B", "out"}, Usage() + kOptionsHelp},
      {{"--version"}, Banner()},
      {{"--version", "--help"}, Banner()},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "a\n");
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing is converted";
  }
  // Anywhere else it is what its place makes it: here the output file.
  TempDir dir;
  WriteFile(dir / "in", "a\n");
  ASSERT_EQ(RunWenmap({"B", "in", "B", "--help"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "--help"), "a\n");
}

TEST(CommandLine, OptionsBeforeTheLetters) {
  const struct {
    std::vector<std::string> options;
    bool banner, strict;
  } cases[] = {
      {{}, true, false},
      {{"-q"}, false, false},
      {{"--quiet"}, false, false},
      {{"--strict"}, true, true},
      {{"--strict", "-q"}, false, true},
      {{"-q", "-q", "--strict"}, false, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "\xA4\x40\n");
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"B", "in", "P", "out"});
    const auto run = RunWenmap(args, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.banner ? Banner() : "") << args[0];
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(dir / "out"), "\x0E\x44\x21\x0F\n") << args[0];

    std::vector<std::string> argv = {"wenmap"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    testing::internal::CaptureStdout();
    EXPECT_EQ(init(static_cast<int>(pointers.size()), pointers.data()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Strict, c.strict) << args[0];
    EXPECT_EQ(Quiet, !c.banner) << args[0];
    EXPECT_EQ(Fname_I, "in");
    EXPECT_EQ(Fname_O, "out");
  }
}

// A process can be started without even its own name.
TEST(CommandLine, NoArgumentsAtAll) {
  char* argv[] = {nullptr};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(init(0, argv), 10);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Usage:  <InOp> InFile"), std::string::npos);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nwenmap: InOp: missing operand\n");
}

TEST(CommandLine, OnlyTheFirstCharacterOfACodeLetterCountsInEitherCase) {
  for (const char* letter : {"b", "B", "BE", "BA", "Bxyz"}) {
    TempDir dir;
    WriteFile(dir / "in", "\xA4\x40\n");
    const auto run = RunWenmap({letter, "in", "p", "out"}, dir.path());
    EXPECT_EQ(run.status, 0) << letter;
    EXPECT_EQ(run.out, Banner());
    EXPECT_EQ(ReadFile(dir / "out"), "\x0E\x44\x21\x0F\n") << letter;  // B in, P out
  }
}

TEST(CommandLine, LetterOfEveryCodeSet) {
  std::vector<std::string> letters = {"B", "I", "N", "E", "T", "L", "H", "P"};
  for (std::size_t n = 0; n < letters.size(); ++n) {
    char* argv[] = {const_cast<char*>("wenmap"), letters[n].data(), const_cast<char*>("in"), letters[7 - n].data(),
                    const_cast<char*>("out")};
    testing::internal::CaptureStdout();
    EXPECT_EQ(init(5, argv), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Cnt_I, static_cast<std::int16_t>(n));
    EXPECT_EQ(Cnt_O, static_cast<std::int16_t>(7 - n));
    EXPECT_EQ(Funcp, nullptr);
    EXPECT_EQ(arr_cnt, 0);
  }
}

TEST(Driver, ConvertsEveryLineAndKeepsLineEndsAsTheyAre) {
  const std::pair<std::string, std::string> files[] = {
      {"", ""},
      {"\n\n\n", "\n\n\n"},
      {"one\r\ntwo\x1A three", "one\r\ntwo\x1A three"},  // no CR or held-Z handling
      {"\xA4\x40\xA3\xE1\n\xC9\x40", "\xA4\x40\xA1\x40\n\xC9\x40"},  // last line without newline
  };
  for (const auto& [input, output] : files) {
    TempDir dir;
    WriteFile(dir / "in", input);
    const auto run = RunWenmap({"-q", "B", "in", "B", "out"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(dir / "out"), output);
  }
}

// Lines of any length are whole: no character is split at a fixed buffer size.
TEST(Driver, LongLinesAreConvertedWhole) {
  std::string line = "x";
  for (int i = 0; i < 3000; ++i) line += "\xA4\x40";
  line += "\n";
  TempDir dir;
  WriteFile(dir / "in", line + line);
  ASSERT_EQ(RunWenmap({"B", "in", "P", "out"}, dir.path()).status, 0);
  std::string expected = "x\x0E";
  for (int i = 0; i < 3000; ++i) expected += "\x44\x21";
  expected += "\x0F\n";
  EXPECT_EQ(ReadFile(dir / "out"), expected + expected);
}

TEST(Driver, ZeroBytesAndTheRestOfTheLineAreKept) {
  TempDir dir;
  WriteFile(dir / "in", std::string("a\0\xA4\x40\0\n\0", 7));
  ASSERT_EQ(RunWenmap({"B", "in", "B", "out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "out"), std::string("a\0\xA4\x40\0\n\0", 7));
}

TEST(Driver, LongFileNamesAreAccepted) {
  TempDir dir;
  const std::string name(200, 'n');
  WriteFile(dir / name, "\xA4\x40\n");
  ASSERT_EQ(RunWenmap({"B", name, "B", name + ".out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / (name + ".out")), "\xA4\x40\n");
}

// Every two-byte code through the program, one per line: a code of the BIG5 areas (trail byte
// 40-7E or A1-FE; symbols A140-A3E0, frequently used A440-C67E, less frequently used C940-F9D5)
// comes back unchanged, any other becomes A140.
TEST(Driver, Big5ToBig5KeepsValidCodesAndReplacesTheRest) {
  std::string input, expected;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x20; trail <= 0xFF; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const int value = lead << 8 | trail;
      const bool validTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
      const bool inArea = (value >= 0xA140 && value <= 0xA3E0) || (value >= 0xA440 && value <= 0xC67E) ||
                          (value >= 0xC940 && value <= 0xF9D5);
      input += code + "\n";
      expected += (validTrail && inArea ? code : std::string("\xA1\x40")) + "\n";
    }
  }
  TempDir dir;
  WriteFile(dir / "in", input);
  ASSERT_EQ(RunWenmap({"B", "in", "B", "out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "out"), expected);
}

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
  std::string redirections;
  int status;
  std::string message, reason;
  bool outputCreated;
};

// Each failure: its status, the program's message and the reason line after it.
TEST(Driver, FailuresHaveTheirStatusMessageAndReason) {
  const std::string openInput = "\n\nOpen input file %s error !\n", openOutput = "\n\nOpen output file %s error !\n";
  const FailureCase cases[] = {
      {"missing input", {"B", "missing", "B", "out"}, "", 1, openInput, "No such file or directory", false},
      {"input is a directory", {"B", "dir", "B", "out"}, "", 1, openInput, "is a directory", false},
      {"standard input is a directory", {"B", "-", "B", "out"}, "<dir", 1, openInput, "is a directory", false},
      {"output in a missing directory", {"B", "in", "B", "nodir/out"}, "", 2, openOutput, "No such file or directory",
       false},
      {"output is a directory", {"B", "in", "B", "dir"}, "", 2, openOutput, "Is a directory", false},
      {"output is the input", {"B", "in", "B", "in"}, "", 2, openOutput, "is the input file", false},
      {"standard output is the input", {"B", "in", "B", "-"}, ">>in", 2, openOutput, "is the input file", false},
      {"standard input is the output", {"B", "-", "B", "in"}, "<in", 2, openOutput, "is the input file", false},
      {"output on a full device", {"B", "in", "B", "/dev/full"}, "", 5, "\n\nWrite %s error !\n",
       "No space left on device", false},
      {"standard input not open for reading", {"B", "-", "B", "out"}, "0>>in", 6, "\n\nRead %s error !\n",
       "Bad file descriptor", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "\xA4\x40 line\n");
    std::filesystem::create_directory(dir / "dir");
    const auto run = RunWenmap(c.args, dir.path(), c.redirections.empty() ? "</dev/null" : c.redirections);
    const std::string name = c.status == 1 || c.status == 6 ? c.args[1] : c.args[3];
    std::string message(c.message);
    message.replace(message.find("%s"), 2, name);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, (c.args[3] == "-" ? Banner() : "") + message + "wenmap: " + name + ": " + c.reason + "\n")
        << c.what;
    EXPECT_EQ(run.out, c.args[3] == "-" ? "" : Banner()) << c.what;
    EXPECT_EQ(std::filesystem::exists(dir / "out"), c.outputCreated) << c.what;
    EXPECT_EQ(ReadFile(dir / "in"), "\xA4\x40 line\n") << c.what << ": the input is untouched";
  }
}

TEST(Driver, AMissingInputLeavesTheOutputUntouched) {
  TempDir dir;
  WriteFile(dir / "out", "precious");
  EXPECT_EQ(RunWenmap({"B", "missing", "B", "out"}, dir.path()).status, 1);
  EXPECT_EQ(ReadFile(dir / "out"), "precious");
}

TEST(Driver, InputAndOutputTheSameFileIsRefused) {
  TempDir dir;
  WriteFile(dir / "in", "\xA4\x40\n");
  std::filesystem::create_hard_link(dir / "in", dir / "link");
  for (const std::string output : {"./in", "link"}) {
    const auto run = RunWenmap({"B", "in", "B", output}, dir.path());
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_EQ(run.err, "\n\nOpen output file " + output + " error !\nwenmap: " + output + ": is the input file\n");
    EXPECT_EQ(ReadFile(dir / "in"), "\xA4\x40\n") << "the file is untouched";
  }
}

std::int16_t FailOnSecondLine(Conversion&, const std::string& line, std::string& out) {
  out = "[" + line + "]";
  return line == "two\n" ? 1 : 0;
}

// A failing per-line routine ends the run: earlier lines are written, the failing one is not.
TEST(Driver, AFailingLineRoutineEndsTheRunWithStatus4) {
  TempDir dir;
  WriteFile(dir / "in", "one\ntwo\nthree\n");
  std::FILE* in = std::fopen((dir / "in").c_str(), "r");
  std::FILE* out = std::fopen((dir / "out").c_str(), "w");
  Funcp = FailOnSecondLine;
  EXPECT_EQ(ConvertFile(in, out), 4);
  Funcp = nullptr;
  std::fclose(out);
  std::fclose(in);
  EXPECT_EQ(ReadFile(dir / "out"), "[one\n]");
}

}  // namespace
}  // namespace wenmap
