// Column reformatter and reformat option: the option as the command line reads it, the cutting
// and fitting of columns, and whole runs of the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/columns.h"
#include "cli/command_line.h"
#include "cli/file_loop.h"
#include "tests/test_support.h"

namespace wenmap::cli {
namespace {

using namespace std::string_literals;
using Widths = std::vector<int>;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The reformat option after "B in B out", as the command line reads it.
CommandLine ReadOption(const std::vector<std::string>& option) {
  std::vector<std::string> args = {"B", "in", "B", "out"};
  args.insert(args.end(), option.begin(), option.end());
  return ReadCommandLine(args);
}

ColumnLayout Layout(const Widths& in, const Widths& out) {
  ColumnLayout layout;
  for (std::size_t c = 0; c < in.size(); ++c) layout.push_back({in[c], out[c]});
  return layout;
}

struct OptionCase {
  std::vector<std::string> option;
  Widths in, out;
};

void ExpectOption(const OptionCase& c, const CommandLine& line, const std::string& label) {
  ASSERT_FALSE(line.refusal) << label << ": " << line.refusal->reason;
  ASSERT_TRUE(line.settings.columns) << label;
  EXPECT_EQ(*line.settings.columns, Layout(c.in, c.out)) << label;
}

// Accepted forms; the refused ones are in ReformatRun.MalformedOptionsAreRefusedBeforeAnyFileIsOpened.
// A list is numbers separated by any blanks and tabs, up to its first newline.
TEST(ReformatOption, InlineLists) {
  const std::string longList = "1" + std::string(300, ' ') + "\t2";
  std::string ninetyNine;
  for (int c = 1; c <= 99; ++c) ninetyNine += std::to_string(c) + " ";
  Widths oneTo99;
  for (int c = 1; c <= 99; ++c) oneTo99.push_back(c);
  const OptionCase cases[] = {
      {{"N3", "10  20\t30", " 5 5 5 "}, {10, 20, 30}, {5, 5, 5}},
      {{"n3", "1 2 3", "4 5 6"}, {1, 2, 3}, {4, 5, 6}},
      {{"N2", "10 20 30", "1 2 x"}, {10, 20}, {1, 2}},  // extra words ignored
      {{"N0", "", ""}, {}, {}},
      {{"N02", "0 1023", "+1023 00"}, {0, 1023}, {1023, 0}},
      {{"N2", longList, "3 4"}, {1, 2}, {3, 4}},  // a list of any length
      {{"N2", "  1 \t 2\n 3", "3\t\t4\n"}, {1, 2}, {3, 4}},
      {{"N2", "\t10\t 20 \t", "  12  34  "}, {10, 20}, {12, 34}},
      {{"N1", "7\ny", "8"}, {7}, {8}},
      {{"N99", ninetyNine, ninetyNine}, oneTo99, oneTo99},
  };
  for (const auto& c : cases) ExpectOption(c, ReadOption(c.option), c.option[0] + " " + c.option[1]);
}

TEST(ReformatOption, FormatFile) {
  const OptionCase cases[] = {
      {{"NF", "3\n4 4 4\n2 2 2\n"}, {4, 4, 4}, {2, 2, 2}},
      {{"nf", "3 4 4 4 2 2 2"}, {4, 4, 4}, {2, 2, 2}},
      {{"Nf", "\t2\r\n\n  5\v6 7 8 9 x"}, {5, 6}, {7, 8}},  // later words ignored
      {{"nF", "1 0 1023"}, {0}, {1023}},
      {{"NF", "0\n\n\n"}, {}, {}},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    const std::string name = (dir / "format").string();
    WriteFile(name, c.option[1]);
    ExpectOption(c, ReadOption({c.option[0], name}), c.option[0] + " " + c.option[1]);
  }
}

struct ColumnCase {
  std::string line;
  Widths in, out;
  std::string expected;
};

// Converts `line` from BIG5 to BIG5 with the given widths; returns the output line.
std::string Reformat(const std::string& line, const Widths& in, const Widths& out, std::uint64_t lineNumber = 1) {
  const ColumnLayout layout = Layout(in, out);
  ColumnReformatter reformatter(layout, false, stdout);
  std::string result = "unchanged";
  Converter converter("BIG5", "BIG5");
  EXPECT_FALSE(reformatter.Reformat(converter, line, lineNumber, result).stopped);
  return result;
}

TEST(ColumnReformatter, CutsConvertsAndFitsColumns) {
  const ColumnCase cases[] = {
      {"abcdefg\n", {3, 2}, {4, 2}, "abc de\n"},  // the tail and its newline dropped, one appended
      {"abcdefg\n", {}, {}, "\n"},
      {"abcdefg\n", {2, 0, 2}, {2, 3, 2}, "ab   cd\n"},  // an input width of 0 inserts blanks
      {"a\n",
       {2, 3, 2},
       {3, 3, 2},
       "a\n" + std::string(6, ' ') + "\n"},  // columns after the end of the line are blanks
      {"", {1, 1}, {1, 2}, "   \n"},
      // The newline travels in the column that covers it.
      {"abcd\n", {3, 2}, {3, 2}, "abcd\n"},
      {"abcd\n", {3, 2}, {3, 3}, "abcd\n \n"},
      {"abcd\n", {3, 2, 1}, {3, 2, 1}, "abcd\n \n"},
      {"abcd\n", {3, 5}, {3, 2}, "abcd\n"},
      // Double-byte codes: a lead byte before a space, or cut by the end of its column, is an
      // invalid code, A140, and the space stays.
      {"\xa4\x20\xa4\x40\n", {2, 2, 1}, {3, 2, 1}, "\xa1\x40 \xa4\x40\n"},
      {"\xa4\x20\xa4\x40\n", {1, 2, 2}, {2, 3, 2}, "\xa1\x40 \xa1\x40@\n"},
      {"\xa4\x20\xa4\x40\n", {1, 1, 3}, {2, 2, 3}, "\xa1\x40  \xa4\x40\n"},
      // Zero bytes are bytes of the columns and are kept.
      {"a\0b\0\n"s, {2, 3}, {2, 3}, "a\0b\0\n"s},
      {"\0\0\0"s, {1, 2}, {2, 2}, "\0 \0\0\n"s},
  };
  for (const auto& c : cases) EXPECT_EQ(Reformat(c.line, c.in, c.out), c.expected) << c.line;
}

TEST(ColumnReformatter, NoticesColumnsOverTheirWidth) {
  const struct {
    ColumnCase columns;
    std::uint64_t lineNumber;
  } cases[] = {
      {{"abcd\n", {3, 2}, {3, 1}, "abcd\n"}, 1},  // the cut drops the newline, one is appended
      {{"abcde\n", {1, 4}, {1, 0}, "a\n"}, 7},
      {{"a\0bcd"s, {1, 3}, {1, 2}, "a\0b\n"s}, 123456789012},
  };
  for (const auto& [c, lineNumber] : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Reformat(c.line, c.in, c.out, lineNumber), c.expected);
    const std::string column = c.line.substr(static_cast<std::size_t>(c.in[0]), static_cast<std::size_t>(c.in[1]));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Line " + std::to_string(lineNumber) + " Column 2 = " +
                                                          std::to_string(column.size()) +
                                                          " is over output size.\n=" + column + "=\n");
  }
}

// The reformatter takes its line numbers from the file loop: a second conversion in the same
// process numbers its notices from 1 again.
TEST(ColumnReformatter, EachConversionNumbersItsLinesFromOne) {
  const TempDir dir;
  WriteFile(dir / "in", "abc\nx\nabcd\n");
  Settings settings;
  settings.inputSet = settings.outputSet = code_sets()[0];
  settings.inputName = (dir / "in").string();
  settings.outputName = (dir / "out").string();
  settings.columns = Layout({3}, {2});
  const std::string notices = "Line 1 Column 1 = 3 is over output size.\n=abc=\n"
                              "Line 3 Column 1 = 3 is over output size.\n=abc=\n";
  for (int run = 1; run <= 2; ++run) {
    std::FILE* input = std::fopen(settings.inputName.c_str(), "r");
    std::FILE* output = std::fopen(settings.outputName.c_str(), "w");
    ASSERT_TRUE(input != nullptr && output != nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConvertFile(settings, input, output), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), notices) << "conversion " << run;
    std::fclose(output);
    std::fclose(input);
    EXPECT_EQ(ReadFile(dir / "out"), "ab\nx\nab\n");
  }
}

struct ExeCase {
  std::string inCode, outCode, input;
  Widths in, out;
  std::string expected, notices;
};

// Runs each case once with a format file in three lines and once with inline lists.
void ExpectRuns(const ExeCase& c) {
  std::string count = std::to_string(c.in.size()), inList, outList;
  for (const int w : c.in) inList += std::to_string(w) + " ";
  for (const int w : c.out) outList += "\t" + std::to_string(w);
  const TempDir dir;
  WriteFile(dir / "in", c.input);
  WriteFile(dir / "format", count + "\n" + inList + "\n" + outList + "\n");
  for (const auto& option : {std::vector<std::string>{"NF", "format"}, {"N" + count, inList, outList}}) {
    std::vector<std::string> args = {c.inCode, "in", c.outCode, "out"};
    args.insert(args.end(), option.begin(), option.end());
    const test::RunResult run = test::RunWenmap(args, dir.path());
    EXPECT_EQ(run.status, 0) << option[0] << run.err;
    EXPECT_EQ(test::AfterBanner(run.out), c.notices) << option[0];
    EXPECT_EQ(ReadFile(dir / "out"), c.expected) << option[0];
  }
}

TEST(ReformatRun, BigFiveColumns) {
  // Seven lines; column 2 of line 7 comes to 12 bytes, a zero byte among them, against a width of 10.
  std::string input, expected;
  for (int n = 1; n <= 6; ++n) {
    input += "ab" + std::string(static_cast<std::size_t>(n), 'x') + "\n";
    expected += "ab" + std::string(static_cast<std::size_t>(n), 'x') + "\n" + std::string(9u - n, ' ') + "\n";
  }
  const std::string column = "\xa4\x40\xa4\x41" + "12\0\xa1\x40xyz"s;
  input += "ab" + column + "tail dropped\n";
  expected += "ab" + column.substr(0, 10) + "\n";
  ExpectRuns({"B",
              "b",
              input,
              {2, 12},
              {2, 10},
              expected,
              "Line 7 Column 2 = 12 is over output size.\n=" + column + "=\n"});
}

TEST(ReformatRun, EucWidthsCountOutputBytes) {
  // BIG5 A440 and C940 are EUC-TW C4A1 and 8EA2A1A1 (as glibc's iconv gives them).
  ExpectRuns({"B", "E", "\xa4\x40\xc9\x40" "a\n", {2, 2, 2}, {2, 3, 2}, "\xc4\xa1\x8e\xa2\xa1" "a\n",
              "Line 1 Column 2 = 4 is over output size.\n=\x8e\xa2\xa1\xa1=\n"});
}

TEST(ReformatRun, IbmHostShiftStateCarriesAcrossColumns) {
  const ExeCase cases[] = {
      // BIG5 input never leaves SI: no column is closed, the next column writes the shift it needs,
      // its blanks filled in after it raw. An invalid BIG5 code becomes the double-byte space 4040,
      // and so does a lead byte cut short by the end of its column or by the newline.
      {"B", "H", "\xa3\xe2" "a\xa3" "\xe2\n", {2, 2, 2}, {3, 6, 4},
       "\x0e\x40\x40" "\x0f" "a\x0e\x40\x40 " "\x40\x40\x0f\n", ""},
      // IBM host input (4C41 and 4C42, orders 0 and 1): a column that ends inside SO is closed by SI, written as SI SI while the
      // output stands in SO; the next column reopens SO, its blanks filled in after it raw.
      {"H", "H", "\x0e\x4c\x41\x4c\x42\x0f" "ab\n", {3, 3, 3}, {5, 5, 5},
       "\x0e\x4c\x41\x0f\x0f" "\x0e\x4c\x42  " "\x0f" "ab\n " "\n", ""},
  };
  for (const auto& c : cases) ExpectRuns(c);
}

TEST(ReformatRun, LongLinesAreWhole) {
  const std::string line = std::string(1500, 'x') + "\n";
  ExpectRuns({"B", "B", line + line, {1000, 501}, {1000, 501}, line + line, ""});
}

TEST(ReformatRun, NoColumnsAtAll) {
  const TempDir dir;
  WriteFile(dir / "in", "abc\n\xa4\x40\n");
  struct Case {
    std::vector<std::string> option;
    std::string expected;
  } const cases[] = {
      {{"N0", "", ""}, "\n\n"},
      {{"n00", "1 2", "3"}, "\n\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"B", "in", "B", "out"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const test::RunResult run = test::RunWenmap(args, dir.path());
    EXPECT_EQ(run.status, 0) << c.option[0];
    EXPECT_EQ(ReadFile(dir / "out"), c.expected) << c.option[0];
  }
}

const std::string kInputError = "\n\nInput Number is not correct !\n";
const std::string kOutputError = "\n\nOutput Number is not correct !\n";

// Each refusal: the program's message (or the usage text), the reason after it, and no file opened.
TEST(ReformatRun, MalformedOptionsAreRefusedBeforeAnyFileIsOpened) {
  const std::string input = kInputError + "wenmap: ", output = kOutputError + "wenmap: ";
  const std::string formatFile = "\n\nOpen format file fmt error !\nwenmap: fmt: ";
  const std::string notAnOption = ": extra operand, not a reformat option (NF, or N and the column count)\n";
  std::string zeros;  // the start of an endless word, as the reason shows it
  for (int i = 0; i < 40; ++i) zeros += "\\x00";
  struct Case {
    std::vector<std::string> option;
    std::optional<std::string> format;  // the contents of the file "fmt"; none: a directory of that name
    int status;
    std::string err;
  } const cases[] = {
      // Format files.
      {{"NF", "missing"}, "", 9, "\n\nOpen format file missing error !\nwenmap: missing: No such file or directory\n"},
      {{"NF", "fmt"}, std::nullopt, 9, formatFile + "is a directory\n"},
      {{"NF", "fmt"}, "", 247, input + "fmt: missing count\n"},
      {{"NF", "fmt"}, " \n\t\n", 247, input + "fmt: missing count\n"},
      {{"NF", "fmt"}, "abc", 247, input + "fmt: count 'abc' is not a number\n"},
      {{"NF", "fmt"}, "2x 1 1 1 1", 247, input + "fmt: count '2x' is not a number\n"},
      {{"NF", "fmt"}, "100", 247, input + "fmt: count must be 0 to 99\n"},
      {{"NF", "fmt"}, "-1", 247, input + "fmt: count must be 0 to 99\n"},
      {{"NF", "fmt"}, "2\n5\n", 247, input + "fmt: input width 2 is missing\n"},
      {{"NF", "fmt"}, "2 3 x 1 1", 247, input + "fmt: width 'x' is not a number\n"},
      {{"NF", "fmt"}, "1 1024 1", 247, input + "fmt: width must be 0 to 1023\n"},
      {{"NF", "fmt"}, "1 1", 247, output + "fmt: output width 1 is missing\n"},
      {{"NF", "fmt"}, "1 1 4294967296", 247, output + "fmt: width must be 0 to 1023\n"},
      {{"NF", "fmt"}, "1 1 1e3", 247, output + "fmt: width '1e3' is not a number\n"},
      {{"NF", "fmt"}, "1 1 +-1", 247, output + "fmt: width '+-1' is not a number\n"},
      {{"NF", "fmt"}, "\0\0\0"s, 247, input + "fmt: count '\\x00\\x00\\x00' is not a number\n"},
      {{"NF", "/dev/zero"}, "", 247, kInputError + "wenmap: /dev/zero: count '" + zeros + "...' is not a number\n"},
      {{"NF"}, "", 10, "\nwenmap: NF: missing format file\n"},
      {{"NF", "fmt", "1 2"}, "1 1 1", 10, "\nwenmap: 1 2: extra operand\n"},
      // A fifth operand that is no reformat option (NF, or N and a digit).
      {{"abc"}, "", 10, "\nwenmap: abc" + notAnOption},
      {{"F3", "1", "2"}, "", 10, "\nwenmap: F3" + notAnOption},
      {{""}, "", 10, "\nwenmap: " + notAnOption},
      {{"nFxyz", "fmt"}, "1 1 1", 10, "\nwenmap: nFxyz" + notAnOption},
      {{"notes.txt"}, "", 10, "\nwenmap: notes.txt" + notAnOption},
      {{"N", "4", "6"}, "", 10, "\nwenmap: N" + notAnOption},
      {{"Nx", "4", "6"}, "", 10, "\nwenmap: Nx" + notAnOption},
      {{"NX", "a", "b"}, "", 10, "\nwenmap: NX" + notAnOption},
      {{"N 2", "1 2", "3 4"}, "", 10, "\nwenmap: N 2" + notAnOption},
      {{"N-5", "1", "2"}, "", 10, "\nwenmap: N-5" + notAnOption},
      // The count after N.
      {{"N3x", "1 2 3", "4 5 6"}, "", 247, input + "N3x: count '3x' is not a number\n"},
      {{"N100", "1", "1"}, "", 247, input + "N100: count must be 0 to 99\n"},
      {{"N99999999999999999999", "1", "1"}, "", 247, input + "N99999999999999999999: count must be 0 to 99\n"},
      {{"N3"}, "", 10, "\nwenmap: N3: missing width list\n"},
      {{"N2", "1 2"}, "", 10, "\nwenmap: N2: missing width list\n"},
      {{"N0", ""}, "", 10, "\nwenmap: N0: missing width list\n"},
      {{"N1", "1", "1", "x"}, "", 10, "\nwenmap: x: extra operand\n"},
      // The width lists.
      {{"N2", "a b", "c d"}, "", 247, input + "N2: width 'a' is not a number\n"},
      {{"N2", "1 2x", "3 4"}, "", 247, input + "N2: width '2x' is not a number\n"},
      {{"N2", "1 2", "3 d"}, "", 247, output + "N2: width 'd' is not a number\n"},
      {{"N3", "1 2", "1 2 3"}, "", 247, input + "N3: input width 3 is missing\n"},
      {{"N3", "1 2 3", "1 2"}, "", 247, output + "N3: output width 3 is missing\n"},
      {{"N2", "", "1 2"}, "", 247, input + "N2: input width 1 is missing\n"},
      {{"N2", "1 -1", "1 1"}, "", 247, input + "N2: width must be 0 to 1023\n"},
      {{"N1", "1", "2000"}, "", 247, output + "N1: width must be 0 to 1023\n"},
      {{"N1", "1", "99999999999999999999999"}, "", 247, output + "N1: width must be 0 to 1023\n"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    if (c.format) {
      WriteFile(dir / "fmt", *c.format);
    } else {
      std::filesystem::create_directory(dir / "fmt");
    }
    std::vector<std::string> args = {"B", "in", "B", "out"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const test::RunResult run = test::RunWenmap(args, dir.path());
    const std::string label = c.option[0] + " " + c.format.value_or("(directory)");
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.err, c.err) << label;
    EXPECT_EQ(run.status == 10, run.out.find("Usage:") != std::string::npos) << label;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << label;
  }
}

// A column of UTF-8 output is never cut inside a character: it ends before the character that
// would be cut and is filled with blanks. BIG5 A440 A441 are U+4E00 U+4E59, three bytes each.
TEST(ReformatRun, Utf8ColumnsEndBeforeACharacterThatWouldBeCut) {
  const std::string one = "\xE4\xB8\x80", two = "\xE4\xB9\x99";
  const struct {
    std::string input;
    int inWidth, outWidth;
    std::string column;
  } cases[] = {
      {"\xA4\x40\xA4\x41", 4, 6, one + two},  {"\xA4\x40\xA4\x41", 4, 5, one + "  "},
      {"\xA4\x40\xA4\x41", 4, 4, one + " "},  {"\xA4\x40\xA4\x41", 4, 3, one},
      {"\xA4\x40\xA4\x41", 4, 2, "  "},       {"\xA4\x40\xA4\x41", 4, 1, " "},
      {"\xA4\x40\xA4\x41", 4, 0, ""},         {"a\xA4\x40" "b", 4, 3, "a  "},
      {"ab\xA4\x40", 4, 4, "ab  "},             {"\xA3\xE2", 2, 2, "  "},  // U+FFFD, three bytes
  };
  for (const auto& c : cases) {
    const TempDir dir;
    WriteFile(dir / "in", c.input + "\n");
    const auto run = test::RunWenmap({"-q", "B", "in", "U", "out", "N1", std::to_string(c.inWidth),
                                      std::to_string(c.outWidth)},
                                     dir.path());
    EXPECT_EQ(run.status, 0) << test::Hex(c.input) << " to " << c.outWidth;
    EXPECT_EQ(ReadFile(dir / "out"), c.column + "\n") << test::Hex(c.input) << " to " << c.outWidth;
  }
}

// The example table cut to narrower UTF-8 columns comes out well-formed, as iconv reads it.
TEST(ReformatRun, TheExampleTableInNarrowUtf8ColumnsIsWellFormed) {
  const TempDir dir;
  const std::string table = std::string(WENMAP_SOURCE_DIR) + "/examples/table.big5";
  ASSERT_EQ(test::RunWenmap({"-q", "B", table, "U", "t", "N2", "4 8", "6 8"}, dir.path()).status, 0);
  const std::vector<std::string> lines = test::ReadLines(dir / "t");
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 14u) << line;
  EXPECT_EQ(lines[0], "0001  \xE5\xA4\xA9\xE5\x9C\xB0  ") << "two characters, then blanks";
  const auto iconv = test::RunShell("iconv -f UTF-8 -t UTF-8 " + test::Quote((dir / "t").string()) + " >/dev/null");
  EXPECT_EQ(iconv.status, 0) << iconv.err;
}

// -q silences the notices of columns over their width, and nothing else changes.
TEST(ReformatRun, QuietSilencesTheNotices) {
  const TempDir dir;
  WriteFile(dir / "in", "abcdef\n");
  for (const bool quiet : {false, true}) {
    std::vector<std::string> args = {"B", "in", "B", "out", "N1", "6", "3"};
    if (quiet) args.push_back("-q");
    const auto run = test::RunWenmap(args, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, quiet ? "" : test::Banner() + "Line 1 Column 1 = 6 is over output size.\n=abcdef=\n");
    EXPECT_EQ(ReadFile(dir / "out"), "abc\n");
  }
}

}  // namespace
}  // namespace wenmap::cli
