// What becomes of codes that cannot be converted, through the real executable: the substitute,
// -c (left out), --stop (the end of the run) and -v (a line for each), with --strict and -q, on
// the block path, from a pipe, to standard output, through the shift-state pairs and through the
// reformatter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::Banner;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// BIG5 A440 is telegraph number 0001 (A1A2); A3 E2 is no BIG5 code; A3C0 has no telegraph
// number; the telegraph code's substitute is F5D1.
const std::string kBig5 = "a\xA4\x40\xA3\xE2\xA3\xC0" "b\n\xA4\x40\n";
// IBM host 4C41 is BIG5 A440; FF FF is no IBM host code; BIG5's substitute is A140.
const std::string kHost = "\x0E\x4C\x41\xFF\xFF\x0F\n";
// In NSC with protocol BIG5 A440 is 4421 in SO; its substitute is 2121 in SO.
const std::string kBig5ToProtocol = "\xA4\x40\xA3\xE2" "c\n";

const std::string kInvalid = "wenmap: in:1:4: A3 E2: invalid code\n";
const std::string kUnmapped = "wenmap: in:1:6: A3 C0: no counterpart in telegraph code\n";
const std::string kBothReported =
    "wenmap: 1 invalid code (first at line 1, byte 4: A3 E2); 1 character without a counterpart in telegraph code "
    "(first at line 1, byte 6: A3 C0)\n";
const std::string kInvalidReported = "wenmap: 1 invalid code (first at line 1, byte 4: A3 E2)\n";

struct PolicyCase {
  const char* what;
  std::vector<std::string> args;  // the input file is "in", the output "out" or "-"
  std::string input;
  int status;
  std::string output, err;
  bool pipe = false;  // the input comes through a pipe as standard input ("-")
};

void ExpectRun(const PolicyCase& c) {
  TempDir dir;
  WriteFile(dir / "in", c.input);
  std::string command = "cd " + test::Quote(dir.path().string()) + " && ";
  command += c.pipe ? "cat in | " + test::Quote(WENMAP_EXE) : test::Quote(WENMAP_EXE);
  for (const std::string& arg : c.args) command += " " + test::Quote(arg == "in" && c.pipe ? "-" : arg);
  const test::RunResult run = test::RunShell(command);
  const bool toStdout = std::find(c.args.begin(), c.args.end(), "-") != c.args.end();
  const bool quiet = std::any_of(c.args.begin(), c.args.end(), [](const std::string& arg) {
    return arg == "--quiet" || (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && arg.find('q') != std::string::npos);
  });
  EXPECT_EQ(run.status, c.status) << c.what;
  EXPECT_EQ(toStdout ? run.out : ReadFile(dir / "out"), c.output) << c.what;
  // With the pipe the input is named "-" in the lines of -v.
  std::string err = c.err;
  for (std::size_t at = 0; c.pipe && (at = err.find(": in:", at)) != std::string::npos;) err.replace(at, 5, ": -:");
  EXPECT_EQ(run.err, (toStdout && !quiet ? Banner() : "") + err) << c.what;
  if (!toStdout) {
    EXPECT_EQ(run.out, quiet ? "" : Banner()) << c.what;
  }
}

TEST(FailurePolicy, OnTheBlockPathFromAPipeAndToStandardOutput) {
  const std::string substituted = "a\xA1\xA2\xF5\xD1\xF5\xD1" "b\n\xA1\xA2\n";
  const std::string skipped = "a\xA1\xA2" "b\n\xA1\xA2\n";
  const std::string stopped = "a\xA1\xA2";
  const PolicyCase cases[] = {
      {"substitute", {"B", "in", "L", "out"}, kBig5, 0, substituted, kBothReported},
      {"-v", {"-v", "B", "in", "L", "out"}, kBig5, 0, substituted, kInvalid + kUnmapped + kBothReported},
      {"-c", {"B", "in", "L", "out", "-c"}, kBig5, 0, skipped, kBothReported},
      {"--skip -v", {"--skip", "B", "in", "L", "out", "--verbose"}, kBig5, 0, skipped,
       kInvalid + kUnmapped + kBothReported},
      {"-c --strict", {"-c", "--strict", "B", "in", "L", "out"}, kBig5, 3, skipped, kBothReported},
      {"-cq", {"-cq", "B", "in", "L", "out"}, kBig5, 0, skipped, ""},
      {"-c -q -v", {"-c", "-q", "-v", "B", "in", "L", "out"}, kBig5, 0, skipped, kInvalid + kUnmapped},
      {"--stop", {"B", "in", "L", "out", "--stop"}, kBig5, 3, stopped, kInvalidReported},
      {"--stop -v", {"--stop", "-v", "B", "in", "L", "out"}, kBig5, 3, stopped, kInvalid + kInvalidReported},
      {"--stop -q", {"--stop", "-q", "B", "in", "L", "out"}, kBig5, 3, stopped, ""},
      {"--stop --strict", {"--stop", "--strict", "B", "in", "L", "out"}, kBig5, 3, stopped, kInvalidReported},
      {"--stop, nothing to stop at", {"--stop", "B", "in", "L", "out"}, "a\xA4\x40\n", 0, "a\xA1\xA2\n", ""},
      {"-v, nothing to list", {"-v", "B", "in", "L", "out"}, "a\xA4\x40\n", 0, "a\xA1\xA2\n", ""},
      {"pipe -v", {"-v", "B", "in", "L", "out"}, kBig5, 0, substituted, kInvalid + kUnmapped + kBothReported, true},
      {"pipe -c", {"-c", "B", "in", "L", "out"}, kBig5, 0, skipped, kBothReported, true},
      {"pipe --stop", {"--stop", "B", "in", "L", "out"}, kBig5, 3, stopped, kInvalidReported, true},
      {"stdout -c -v", {"-c", "-v", "B", "in", "L", "-"}, kBig5, 0, skipped, kInvalid + kUnmapped + kBothReported},
      {"stdout --stop", {"--stop", "B", "in", "L", "-"}, kBig5, 3, stopped, kInvalidReported},
      // Bytes that start no code are one invalid code each, and the ASCII byte after each is kept.
      {"-qc -v, bytes that start no code", {"-qc", "-v", "B", "in", "U", "-"}, "x\xFFQ\x80Ry\n", 0, "xQRy\n",
       "wenmap: in:1:2: FF: invalid code\nwenmap: in:1:4: 80: invalid code\n"},
  };
  for (const auto& c : cases) ExpectRun(c);
}

TEST(FailurePolicy, ThroughTheShiftStatePairs) {
  const std::string hostInvalid = "wenmap: in:1:4: FF FF: invalid code\n";
  const std::string hostReported = "wenmap: 1 invalid code (first at line 1, byte 4: FF FF)\n";
  const std::string protocolInvalid = "wenmap: in:1:3: A3 E2: invalid code\n";
  const std::string protocolReported = "wenmap: 1 invalid code (first at line 1, byte 3: A3 E2)\n";
  const PolicyCase cases[] = {
      {"host in, substitute", {"-v", "H", "in", "B", "out"}, kHost, 0, "\xA4\x40\xA1\x40\n", hostInvalid + hostReported},
      {"host in, -c", {"-c", "-v", "H", "in", "B", "out"}, kHost, 0, "\xA4\x40\n", hostInvalid + hostReported},
      {"host in, --stop", {"--stop", "H", "in", "B", "out"}, kHost, 3, "\xA4\x40", hostReported},
      {"host in, pipe -c", {"-c", "H", "in", "B", "out"}, kHost, 0, "\xA4\x40\n", hostReported, true},
      {"protocol out, substitute", {"-v", "B", "in", "P", "out"}, kBig5ToProtocol, 0, "\x0E\x44\x21\x21\x21\x0F" "c\n",
       protocolInvalid + protocolReported},
      {"protocol out, -c", {"-c", "B", "in", "P", "out"}, kBig5ToProtocol, 0, "\x0E\x44\x21\x0F" "c\n",
       protocolReported},
  };
  for (const auto& c : cases) ExpectRun(c);
}

// The reformatter: columns 1-3 and 4-8 of each line, widths 3 and 5 out.
TEST(FailurePolicy, ThroughTheReformatter) {
  const std::vector<std::string> columns = {"N2", "3 5", "3 5"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), columns.begin(), columns.end());
    return args;
  };
  const std::string secondLine = "\xA1\xA2\n     \n";
  const PolicyCase cases[] = {
      {"substitute -v", with({"-v", "B", "in", "L", "out"}), kBig5, 0, "a\xA1\xA2\xF5\xD1\xF5\xD1" "b\n" + secondLine,
       kInvalid + kUnmapped + kBothReported},
      {"-c -v", with({"-c", "-v", "B", "in", "L", "out"}), kBig5, 0, "a\xA1\xA2" "b    \n" + secondLine,
       kInvalid + kUnmapped + kBothReported},
      {"-c --strict", with({"-c", "--strict", "B", "in", "L", "out"}), kBig5, 3, "a\xA1\xA2" "b    \n" + secondLine,
       kBothReported},
      {"--stop: the line it is in is not written", with({"--stop", "B", "in", "L", "out"}), "\xA4\x40\n" + kBig5, 3,
       "\xA1\xA2\n     \n", "wenmap: 1 invalid code (first at line 2, byte 4: A3 E2)\n"},
      {"--stop -v from a pipe", with({"--stop", "-v", "B", "in", "L", "out"}), kBig5, 3, "", kInvalid + kInvalidReported,
       true},
  };
  for (const auto& c : cases) ExpectRun(c);
}

// After 1000 lines of -v one line says how many more codes there were.
TEST(FailurePolicy, VerboseListsAThousandAndCountsTheRest) {
  TempDir dir;
  std::string input;
  for (int n = 0; n < 1005; ++n) input += "\xA3\xE2";
  WriteFile(dir / "in", "x\n" + input + "\n");
  const auto run = test::RunWenmap({"-q", "-v", "-c", "B", "in", "B", "out"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFile(dir / "out"), "x\n\n");
  const std::vector<std::string> lines = test::SplitLines(run.err);
  ASSERT_EQ(lines.size(), 1001u);
  for (std::size_t n = 0; n < 1000; ++n) {
    EXPECT_EQ(lines[n], "wenmap: in:2:" + std::to_string(2 * n + 1) + ": A3 E2: invalid code") << n;
  }
  EXPECT_EQ(lines[1000], "wenmap: in: 5 more codes not listed");
}

}  // namespace
}  // namespace wenmap
