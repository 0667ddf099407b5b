// The report of substitutions: its text, and lines and bytes from offsets in the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/report.h"
#include "tests/test_support.h"

namespace wenmap::cli {
namespace {

TEST(ReportText, CountsPlacesAndBytesOfEachKind) {
  const Substitutions none, twoInvalid = {2, {3, 17}, "\xFF\xFE"}, oneInvalid = {1, {1, 1}, "\x80"},
                            fifteenUnmapped = {15, {1, 5}, "\xA1\x41"}, oneUnmapped = {1, {9, 2}, "\x8E\xA2\xA1\xA1"};
  const struct {
    Substitutions invalid, unmapped;
    std::string text;
  } cases[] = {
      {none, none, ""},
      {twoInvalid, fifteenUnmapped,
       "2 invalid codes (first at line 3, byte 17: FF FE); 15 characters without a counterpart in telegraph code "
       "(first at line 1, byte 5: A1 41)"},
      {oneInvalid, none, "1 invalid code (first at line 1, byte 1: 80)"},
      {none, oneUnmapped, "1 character without a counterpart in telegraph code (first at line 9, byte 2: 8E A2 A1 A1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportText(c.invalid, c.unmapped, "telegraph code"), c.text);
}

// The lines of -v name the places as compilers do, so that editors and grep find them.
TEST(FailureLine, PlaceBytesAndKind) {
  const struct {
    std::string name;
    Position place;
    std::string bytes;
    Kind kind;
    std::string line;
  } cases[] = {
      {"in.big5", {3, 17}, "\xFF\xFE", Kind::invalid, "wenmap: in.big5:3:17: FF FE: invalid code"},
      {"-", {1, 1}, "\x80", Kind::invalid, "wenmap: -:1:1: 80: invalid code"},
      {"a b", {12345678901, 2}, "\x8E\xA2\xA1\xA1", Kind::unmapped,
       "wenmap: a b:12345678901:2: 8E A2 A1 A1: no counterpart in telegraph code"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureLine(c.name, c.place, c.bytes, c.kind, "telegraph code"), c.line);
}

// The input "ab\ncd\n\nefg" handed over in pieces of every size; after each piece every offset
// passed so far is located, since the converter may give a code only after line ends past it.
TEST(LineLocator, EveryOffsetPassedInPiecesOfEverySize) {
  const std::string input = "ab\ncd\n\nefg";
  const std::vector<Position> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3},
                                          {3, 1}, {4, 1}, {4, 2}, {4, 3}};
  for (std::size_t size = 1; size <= input.size(); ++size) {
    LineLocator locator;
    for (std::size_t start = 0; start < input.size(); start += size) {
      const std::string_view piece = std::string_view(input).substr(start, size);
      locator.Pass(piece);
      for (std::size_t offset = 0; offset < start + piece.size(); ++offset) {
        EXPECT_EQ(locator.Locate(offset), expected[offset]) << "pieces of " << size << ", offset " << offset;
      }
    }
  }
}

// Through the program: the counts, the place and the bytes of the first of each kind, on every
// path a conversion takes (blocks, a reader with shift state, the reformatter, a pipe).
TEST(Report, CountsPlacesAndBytesThroughTheProgram) {
  const std::string longLine = std::string(100000, 'a') + "\xA3\xE2\n";  // across input blocks
  const struct {
    const char* what;
    std::vector<std::string> args;  // the input is "in", the output "out"
    std::string input, report;
    bool pipe = false;              // the input comes through a pipe as standard input
  } cases[] = {
      {"invalid BIG5", {"B", "in", "E", "out"}, "ab\ncd\nxx\xA4\x40 \xA4\x40 \xA4\x40 \xA4\x40\xA3\xE2\xA3\xE2\n",
       "2 invalid codes (first at line 3, byte 14: A3 E2)"},
      {"no telegraph code", {"B", "in", "L", "out"}, "abcd\xA3\xC0\xA3\xC0\n\xA3\xC0\n",
       "3 characters without a counterpart in telegraph code (first at line 1, byte 5: A3 C0)"},
      {"no telegraph number", {"B", "in", "L", "out"}, "a\xA4\x40\n\xA4\x40\xA1\x41 \xA1\x43\xA4\x40\n",
       "2 characters without a counterpart in telegraph code (first at line 2, byte 3: A1 41)"},
      {"both kinds", {"B", "in", "L", "out"}, "x\xA3\xC0\n\xA3\xE2y\n",
       "1 invalid code (first at line 2, byte 1: A3 E2); 1 character without a counterpart in telegraph code "
       "(first at line 1, byte 2: A3 C0)"},
      {"inside SO of IBM host", {"H", "in", "B", "out"}, "\x0E\x4C\x41\xFF\xFF\x0F\n",
       "1 invalid code (first at line 1, byte 4: FF FF)"},
      {"in the columns of the reformatter", {"B", "in", "L", "out", "N2", "1 4", "2 4"}, "ab\nc\xA3\xC0\xA3\xE2\n",
       "1 invalid code (first at line 2, byte 4: A3 E2); 1 character without a counterpart in telegraph code "
       "(first at line 2, byte 2: A3 C0)"},
      {"a long line", {"B", "in", "E", "out"}, "a\n" + longLine, "1 invalid code (first at line 2, byte 100001: A3 E2)"},
      {"a long line from a pipe", {"B", "-", "E", "out"}, "a\n" + longLine,
       "1 invalid code (first at line 2, byte 100001: A3 E2)", true},

  };
  for (const auto& c : cases) {
    test::TempDir dir;
    test::WriteFile(dir / "in", c.input);
    std::string command = "cd " + test::Quote(dir.path().string()) + " && cat in | " + test::Quote(WENMAP_EXE);
    for (const std::string& arg : c.args) command += " " + test::Quote(arg);
    const auto run = c.pipe ? test::RunShell(command) : test::RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.out, test::Banner()) << c.what;
    EXPECT_EQ(run.err, "wenmap: " + c.report + "\n") << c.what;
  }
}

// User-defined characters read or written as private-use characters are converted and reported on
// a line of their own, which --strict does not fail on, and -v lists each; a private-use character
// from UTF-8 to UTF-8 touches no user-defined code.
TEST(Report, UserDefinedCharactersOnALineOfTheirOwn) {
  const std::string three = "wenmap: 3 user-defined characters kept as private-use characters\n";
  const std::string one = "wenmap: 1 user-defined character kept as a private-use character\n";
  const struct {
    std::vector<std::string> args;  // the input is "in", the output "out"
    std::string input, output, err;
    int status = 0;
  } cases[] = {
      {{"B", "in", "U", "out"}, "\xFA\x40\xFA\x41x\x81\x40\n", "\xEE\x80\x80\xEE\x80\x81x\xEE\xBA\xB8\n", three},
      {{"U", "in", "B", "out"}, "\xEE\x80\x80\n", "\xFA\x40\n", one},
      {{"U", "in", "U", "out"}, "\xEE\x80\x80\n", "\xEE\x80\x80\n", ""},
      {{"B", "in", "H", "out"}, "\xFA\x40\xA4\x40\n", "\x0E\xC2\x41\x4C\x41\x0F\n", one},
      {{"H", "in", "I", "out"}, "\x0E\xC2\x41\x0F\n", "\xDB\x40\n", one},
      {{"I", "in", "B", "out"}, "\xDB\x40\xDB\x41\xFC\xFD\n", "\xFA\x40\xFA\x41\xA1\x40\n",
       "wenmap: 1 invalid code (first at line 1, byte 5: FC FD)\nwenmap: 2 user-defined characters kept as private-use "
       "characters\n"},
      // Beyond the IBM host's area: no counterpart, not kept.
      {{"B", "in", "H", "out"}, "\xC8\xFE\n", "\x0E\x40\x40\x0F\n",
       "wenmap: 1 character without a counterpart in IBM host (first at line 1, byte 1: C8 FE)\n"},
      {{"B", "in", "E", "out"}, "\xFA\x40\n", "\xA1\xA1\n",
       "wenmap: 1 character without a counterpart in EUC (first at line 1, byte 1: FA 40)\n"},
      {{"--strict", "B", "in", "U", "out"}, "\xFA\x40\n", "\xEE\x80\x80\n", one},
      {{"--strict", "-q", "B", "in", "U", "out"}, "\xFA\x40\n", "\xEE\x80\x80\n", ""},
      {{"B", "in", "U", "out", "N1", "2", "3"}, "\xFA\x40\n", "\xEE\x80\x80\n", one},
      // -v lists them with the substitutions, in input order.
      {{"-q", "-v", "B", "in", "U", "out"}, "a\xFA\x40\xA3\xE2\n\xFE\xFE\n", "a\xEE\x80\x80\xEF\xBF\xBD\n\xEE\x8C\x90\n",
       "wenmap: in:1:2: FA 40: user-defined character kept as a private-use character\n"
       "wenmap: in:1:4: A3 E2: invalid code\n"
       "wenmap: in:2:1: FE FE: user-defined character kept as a private-use character\n"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    test::WriteFile(dir / "in", c.input);
    const auto run = test::RunWenmap(c.args, dir.path());
    const std::string what = c.args[0] + " " + c.args[1] + " " + test::Hex(c.input);
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(run.err, c.err) << what;
    EXPECT_EQ(test::Hex(test::ReadFile(dir / "out")), test::Hex(c.output)) << what;
  }
}

// A code at the end of the first block of input that the converter gives only after the line
// ends of the next block: -v places it where it stands.
TEST(Report, VerbosePlacesACodeGivenAfterLaterLineEnds) {
  test::TempDir dir;
  test::WriteFile(dir / "in", std::string(65533, 'a') + "\xA5\x2D\n\nxyz\n");
  const auto run = test::RunWenmap({"-q", "-v", "U", "in", "B", "out"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "wenmap: in:1:65534: A5: invalid code\n");
}

TEST(Report, StrictAndQuiet) {
  const std::string report = "wenmap: 1 invalid code (first at line 1, byte 2: A3 E2)\n";
  const std::string invalid = "a\xA3\xE2\n", replaced = "a\xA1\x40\n", valid = "a\xA4\x40\n";
  const struct {
    std::vector<std::string> options;
    std::string input, output;  // the input bytes, the output file
    int status;
    std::string err;
  } cases[] = {
      {{"-q"}, invalid, "out", 0, ""},
      {{"--strict"}, invalid, "out", 3, report},
      {{"--strict", "-q"}, invalid, "out", 3, ""},
      {{"--strict"}, valid, "out", 0, ""},
      {{"--strict"}, invalid, "/dev/full", 5,
       "\n\nWrite /dev/full error !\nwenmap: /dev/full: No space left on device\n" + report},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    test::WriteFile(dir / "in", c.input);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"B", "in", "B", c.output});
    const auto run = test::RunWenmap(args, dir.path());
    EXPECT_EQ(run.status, c.status) << args[0] << " " << c.output;
    EXPECT_EQ(run.err, c.err) << args[0] << " " << c.output;
    if (c.output == "out") {
      EXPECT_EQ(test::ReadFile(dir / "out"), c.input == valid ? valid : replaced) << "written all the same";
    }
  }
}

}  // namespace
}  // namespace wenmap::cli
