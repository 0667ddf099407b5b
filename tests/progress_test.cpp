// The progress line: its text, when it is shown (a terminal and a large input only) and that it
// erases itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/progress.h"
#include "tests/test_support.h"

namespace wenmap::cli {
namespace {

constexpr std::uint64_t MB = 1 << 20;

TEST(ProgressLine, PercentSpeedAndTimeLeft) {
  const struct {
    std::uint64_t done, total;
    double seconds;
    std::string line;
  } cases[] = {
      {0, 100 * MB, 0, "wenmap:   0%  0.0 MB/s"},
      {50 * MB, 100 * MB, 1, "wenmap:  50%  50.0 MB/s  0:01 left"},
      {MB, 100 * MB, 1, "wenmap:   1%  1.0 MB/s  1:39 left"},
      {MB, 10240 * MB, 1, "wenmap:   0%  1.0 MB/s  2:50:39 left"},
      {3 * MB, 4 * MB, 2, "wenmap:  75%  1.5 MB/s  0:01 left"},  // 0.67 s rounds to 1
      {100 * MB, 100 * MB, 2, "wenmap: 100%  50.0 MB/s"},
      {120 * MB, 100 * MB, 2, "wenmap: 100%  60.0 MB/s"},  // the file grew while it was read
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
}

// Everything that is there to read on `fd` within a short while.
std::string Drain(int fd) {
  std::string text;
  char bytes[512];
  pollfd ready = {fd, POLLIN, 0};
  while (poll(&ready, 1, 200) == 1) {
    const ssize_t got = read(fd, bytes, sizeof bytes);
    if (got <= 0) break;
    text.append(bytes, static_cast<std::size_t>(got));
  }
  return text;
}

// A pseudo-terminal: its controlling side to read from, and its terminal side as a stream.
struct PseudoTerminal {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  std::FILE* terminal = nullptr;
  PseudoTerminal() {
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) terminal = std::fopen(ptsname(master), "w");
  }
  ~PseudoTerminal() {
    if (terminal != nullptr) std::fclose(terminal);
    if (master >= 0) close(master);
  }
};

TEST(Progress, ALineOnATerminalThatErasesItself) {
  PseudoTerminal pty;
  ASSERT_NE(pty.terminal, nullptr);
  {
    Progress progress(200 * MB, pty.terminal);
    progress.Update(10 * MB);  // too soon after the start
    EXPECT_EQ(Drain(pty.master), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    progress.Update(100 * MB);
    const std::string shown = Drain(pty.master);
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown.substr(0, 15), "\rwenmap:  50%  ") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 6), " left\r") << shown;
    progress.Update(100 * MB + 10);  // within the same megabyte: nothing
    EXPECT_EQ(Drain(pty.master), "");
    progress.Finish();
    EXPECT_EQ(Drain(pty.master), "\r" + std::string(shown.size() - 2, ' ') + "\r");
  }
  EXPECT_EQ(Drain(pty.master), "") << "erased once";
}

TEST(Progress, NeverForASmallInputOrOffATerminal) {
  test::TempDir dir;
  PseudoTerminal pty;
  ASSERT_NE(pty.terminal, nullptr);
  std::FILE* file = std::fopen((dir / "err").c_str(), "w");
  ASSERT_NE(file, nullptr);
  for (const auto& [total, stream] : {std::pair{kProgressThreshold, pty.terminal}, {200 * MB, file}}) {
    Progress progress(total, stream);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    progress.Update(total / 2);
    progress.Finish();
  }
  std::fclose(file);
  EXPECT_EQ(Drain(pty.master), "");
  EXPECT_EQ(test::ReadFile(dir / "err"), "");
}

// Through the program: a large input with standard error not a terminal gets no line.
TEST(Progress, NeverWhenStandardErrorIsNotATerminal) {
  test::TempDir dir;
  {
    std::FILE* big = std::fopen((dir / "big").c_str(), "w");
    ASSERT_NE(big, nullptr);
    std::fclose(big);
  }
  std::filesystem::resize_file(dir / "big", kProgressThreshold + 8 * MB);  // zero bytes, kept as they are
  const auto run = test::RunWenmap({"B", "big", "B", "/dev/null"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace wenmap::cli
