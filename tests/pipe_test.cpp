// Standard input and output through the real executable: every form of naming them, the banner
// and notices kept out of the converted text, line-by-line streaming and a closed pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::Banner;
using test::ReadFile;
using test::RunShell;
using test::TempDir;
using test::WriteFile;

// BIG5 A440 A441 are EUC-TW C4A1 C4A2, as glibc's iconv gives them.
const std::string kBig5 = "\xA4\x40 one\n\xA4\x41 two\n";
const std::string kEuc = "\xC4\xA1 one\n\xC4\xA2 two\n";

TEST(StandardStreams, TheConvertedTextAloneReachesTheData) {
  const std::string W = test::Quote(WENMAP_EXE);
  const struct {
    const char* what;
    std::string command;  // run in a directory holding the BIG5 file "in"
    std::string data;     // where the converted text lands: "stdout" or a file
    std::string banner;   // where the banner lands: "stdout", "stderr" or a file
  } cases[] = {
      {"pipe in, - out to a pipe", "cat in | " + W + " B - E - | cat", "stdout", "stderr"},
      {"- in from a file, file out", W + " B - E out <in", "out", "stdout"},
      {"/dev/stdin from a pipe, /dev/stdout to a pipe", "cat in | " + W + " B /dev/stdin E /dev/stdout | cat", "stdout",
       "stderr"},
      {"- out to a file", W + " B in E -", "stdout", "stderr"},
      {"/dev/stdout to a file", W + " B in E /dev/stdout", "stdout", "stderr"},
      {"the output file is descriptor 1", W + " B in E out >out", "out", "stderr"},
      {"a file other than descriptor 1", W + " B in E out >other", "out", "other"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", kBig5);
    const auto run = RunShell("cd " + test::Quote(dir.path().string()) + " && " + c.command);
    const auto stream = [&](const std::string& where) {
      return where == "stdout" ? run.out : where == "stderr" ? run.err : ReadFile(dir / where);
    };
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(stream(c.data), kEuc) << c.what;
    EXPECT_EQ(stream(c.banner), Banner()) << c.what;
    for (const std::string other : {"stdout", "stderr"}) {
      if (other != c.data && other != c.banner) {
        EXPECT_EQ(stream(other), "") << c.what << ": " << other;
      }
    }
  }
}

TEST(StandardStreams, QuietAndNoticesWithTheOutputOnStandardOutput) {
  TempDir dir;
  WriteFile(dir / "in", kBig5);
  const std::string W = "cd " + test::Quote(dir.path().string()) + " && " + test::Quote(WENMAP_EXE);
  // The first column of the first line is 6 bytes against a width of 2.
  const auto reformatted = RunShell(W + " B in E - N1 6 2");
  EXPECT_EQ(reformatted.status, 0);
  EXPECT_EQ(reformatted.out, "\xC4\xA1\n\xC4\xA2\n");
  EXPECT_EQ(reformatted.err, Banner() + "Line 1 Column 1 = 6 is over output size.\n=\xC4\xA1 one=\n" +
                                 "Line 2 Column 1 = 6 is over output size.\n=\xC4\xA2 two=\n");
  // With standard output and error closed, the output file must not take their place: the
  // notices, many more than a stream buffer holds, would land in it.
  std::string many, cut;
  for (int i = 0; i < 1000; ++i) {
    many += kBig5;
    cut += "\xC4\xA1\n\xC4\xA2\n";
  }
  WriteFile(dir / "many", many);
  const auto closed = RunShell(W + " B - E out N1 6 2 <many >&- 2>&-");
  EXPECT_EQ(closed.status, 0);
  EXPECT_TRUE(ReadFile(dir / "out") == cut);
  const auto quiet = RunShell(W + " -q B in E - | cat");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, kEuc);
  EXPECT_EQ(quiet.err, "");
}

// Waits up to `seconds` for `fd` to be readable; then reads what is there.
std::string ReadAvailable(int fd, int seconds) {
  pollfd ready = {fd, POLLIN, 0};
  if (poll(&ready, 1, seconds * 1000) != 1) return "<nothing within the time>";
  char bytes[4096];
  const ssize_t got = read(fd, bytes, sizeof bytes);
  return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : "<end>";
}

// Each line comes out while the input is still open: nothing waits for the rest of the input.
TEST(StandardStreams, EachLineIsConvertedAsItArrives) {
  // Close-on-exec, so that the program holds no end but its own: it sees the end of the input.
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int pid = test::SpawnWenmap({"-q", "B", "-", "E", "-"}, in[0], out[1], null);
  close(in[0]);
  close(out[1]);
  close(null);
  ASSERT_GT(pid, 0);
  for (const auto& [line, converted] : {std::pair<std::string, std::string>{"\xA4\x40 one\n", "\xC4\xA1 one\n"},
                                        {"\xA4\x41 two\n", "\xC4\xA2 two\n"},
                                        {"three \xA4\x40\n", "three \xC4\xA1\n"}}) {
    ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    EXPECT_EQ(ReadAvailable(out[0], 20), converted);
  }
  close(in[1]);
  EXPECT_EQ(ReadAvailable(out[0], 20), "<end>");
  close(out[0]);
  EXPECT_EQ(test::WaitStatus(pid), 0);
}

// A reader that has gone: killed by SIGPIPE like cat, or, with SIGPIPE ignored, status 5 and no message.
TEST(StandardStreams, AClosedPipeEndsTheRunQuietly) {
  TempDir dir;
  std::string big;
  while (big.size() < (1 << 20)) big += kBig5;
  WriteFile(dir / "in", big);
  for (const bool ignored : {false, true}) {
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const int in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    close(out[0]);  // no reader at all
    // An ignored signal stays ignored in the program that the child starts.
    struct sigaction ignore = {}, saved = {};
    ignore.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigaction(SIGPIPE, &ignore, &saved);
    const int pid = test::SpawnWenmap({"B", "-", "E", "-"}, in, out[1], err);
    sigaction(SIGPIPE, &saved, nullptr);
    close(out[1]);
    close(in);
    close(err);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(test::WaitStatus(pid), ignored ? 5 : 128 + SIGPIPE);
    EXPECT_EQ(ReadFile(dir / "err"), Banner()) << "nothing but the banner, SIGPIPE ignored: " << ignored;
  }
}

}  // namespace
}  // namespace wenmap
