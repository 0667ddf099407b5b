// Out of memory through the real executable: under every address-space limit from the smallest
// at which the program starts up to the one at which the conversion succeeds, a run either
// converts the whole input or says "wenmap: NAME: out of memory" with status 7, the output
// written so far a start of the whole output. Never an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::Quote;
using test::ReadFile;
using test::RunShell;
using test::TempDir;
using test::WriteFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kMemoryStatus = 7;
constexpr int kStepKb = 64;
constexpr int kSearchedKb = 256 << 10;

// Runs the executable with `args` in `dir` under an address-space limit of `kb` KB. Its standard
// error goes through a file: the notice of the shell that waits for it, when it cannot even
// start, is left out.
test::RunResult RunLimited(const TempDir& dir, int kb, const std::string& args) {
  const std::string limited =
      "ulimit -v " + std::to_string(kb) + " && " + Quote(WENMAP_EXE) + " " + args + " </dev/null 2>limited.err";
  test::RunResult run = RunShell("cd " + Quote(dir.path().string()) + " && sh -c " + Quote(limited) + " 2>/dev/null");
  run.err = ReadFile(dir / "limited.err");
  return run;
}

TEST(OutOfMemory, EveryLimitEndsInTheWholeOutputOrTheReport) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
  TempDir dir;
  std::string input;
  for (int line = 0; line < 2000; ++line) input += "\xA4\xA4\xA4\xE5 line " + std::to_string(line) + " \xA4\x40\n";
  WriteFile(dir / "in", input);
  const std::vector<std::string> commands = {"-q B in H out", "-q B in H out N2 '4 100' '10 100'",
                                             "-q -f B -t U -o out in in"};
  int startsKb = kStepKb;  // the smallest limit at which the program starts
  while (startsKb < kSearchedKb && RunLimited(dir, startsKb, "--version").status != 0) startsKb += kStepKb;
  ASSERT_LT(startsKb, kSearchedKb) << "the program does not start under any limit";
  for (const std::string& command : commands) {
    ASSERT_EQ(RunShell("cd " + Quote(dir.path().string()) + " && " + Quote(WENMAP_EXE) + " " + command).status, 0);
    const std::string whole = ReadFile(dir / "out");
    int reported = 0;
    for (int kb = startsKb;; kb += kStepKb) {
      ASSERT_LT(kb, kSearchedKb) << command << ": no limit lets it convert";
      std::filesystem::remove(dir / "out");
      const auto run = RunLimited(dir, kb, command);
      const std::string out = std::filesystem::exists(dir / "out") ? ReadFile(dir / "out") : "";
      if (run.status == 0) {
        EXPECT_EQ(out, whole) << command << " under " << kb << " KB";
        break;
      }
      ASSERT_EQ(run.status, kMemoryStatus) << command << " under " << kb << " KB: " << run.err;
      EXPECT_EQ(run.err, "wenmap: in: out of memory\n") << command << " under " << kb << " KB";
      EXPECT_TRUE(whole.starts_with(out)) << command << " under " << kb << " KB: the output so far is kept";
      ++reported;
    }
    EXPECT_GT(reported, 0) << command << ": no limit ran out of memory in the conversion";
  }
}

// A line that the conversion may hold whole (IBM host input with a shift every few bytes and no
// line end) after lines that it writes: out of memory, the lines before it are in the output.
TEST(OutOfMemory, TheOutputBeforeTheLineThatRanOutIsKept) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
  constexpr int kLimitKb = 32 << 10;
  TempDir dir;
  std::string lines;
  for (int line = 0; line < 2000; ++line) lines += "\x0E\x4C\x41\x0F line " + std::to_string(line) + "\n";
  std::string input = lines;
  const std::string dense = "\x0E\x4C\x41\x4C\x42\x0F ab ";
  while (input.size() < (std::size_t{64} << 20)) input += dense;
  WriteFile(dir / "in", input);
  WriteFile(dir / "lines", lines);
  ASSERT_EQ(RunShell("cd " + Quote(dir.path().string()) + " && " + Quote(WENMAP_EXE) + " -q H lines U before").status, 0);
  const std::string before = ReadFile(dir / "before");
  const auto run = RunLimited(dir, kLimitKb, "-q H in U out");
  const std::string out = ReadFile(dir / "out");
  if (run.status == kMemoryStatus) {
    EXPECT_EQ(run.err, "wenmap: in: out of memory\n");
    EXPECT_TRUE(out.starts_with(before)) << "the lines before the long one are written";
  } else {
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(RunShell("cd " + Quote(dir.path().string()) + " && " + Quote(WENMAP_EXE) + " -q H in U whole").status, 0);
    EXPECT_TRUE(out == ReadFile(dir / "whole")) << "the whole long line is written";
  }
}

// The reformatter holds only the bytes of a line that its columns cover: a line of 64 MB goes
// through under a limit of 32 MB, in both forms of columns.
TEST(OutOfMemory, TheReformatterConvertsALineLongerThanTheLimit) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
  constexpr int kLimitKb = 32 << 10;
  TempDir dir;
  std::string line;
  while (line.size() < (std::size_t{64} << 20)) line += "\xA4\xA4\xA4\xE5 ab ";
  WriteFile(dir / "in", line + "\n\xA4\x40\n");
  WriteFile(dir / "short", line.substr(0, 20) + "\n\xA4\x40\n");
  WriteFile(dir / "fmt", "2\n4 6\n8 8\n");
  for (const std::string columns : {"N2 '4 6' '8 8'", "NF fmt"}) {
    ASSERT_EQ(RunShell("cd " + Quote(dir.path().string()) + " && " + Quote(WENMAP_EXE) + " -q B short U expected " +
                       columns).status,
              0);
    const auto run = RunLimited(dir, kLimitKb, "-q B in U out " + columns);
    EXPECT_EQ(run.status, 0) << columns << ": " << run.err;
    EXPECT_EQ(ReadFile(dir / "out"), ReadFile(dir / "expected")) << columns;
  }
}

}  // namespace
}  // namespace wenmap
