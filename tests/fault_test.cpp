// Faults and extreme inputs, through the real executable: huge lines, files without text, a full
// device in the middle of a run, and a process killed while it converts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace wenmap {
namespace {

namespace fs = std::filesystem;
using test::Banner;
using test::kLetters;
using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

// Writes `chunk` `count` times.
void WriteRepeated(const fs::path& file, const std::string& chunk, std::size_t count) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < count; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

// Whether the bytes of `part` are the first bytes of `whole`.
bool IsPrefix(const fs::path& part, const fs::path& whole) {
  const std::uintmax_t size = fs::file_size(part);
  if (size > fs::file_size(whole)) return false;
  std::ifstream a(part, std::ios::binary), b(whole, std::ios::binary);
  std::string x(1 << 20, '\0'), y(1 << 20, '\0');
  for (std::uintmax_t left = size; left > 0;) {
    const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, x.size()));
    if (!a.read(x.data(), n) || !b.read(y.data(), n) || x.compare(0, n, y, 0, n) != 0) return false;
    left -= static_cast<std::uintmax_t>(n);
  }
  return true;
}

// A line of 300 KB whose two-byte codes straddle every 64 KB block boundary, converted whole
// into and out of the shift framings (whose readers take a line at a time) and the plain one.
TEST(Faults, ALongLineCrossesEveryBlockBoundary) {
  const std::size_t count = 150000;
  std::string big5 = "x", protocol = "x\x0E", host = "x\x0E";
  for (std::size_t i = 0; i < count; ++i) {
    big5 += "\xA4\x40";
    protocol += "\x44\x21";
    host += "\x4C\x41";
  }
  big5 += "\n";
  protocol += "\x0F\n";
  host += "\x0F\n";
  const struct {
    const char *in, *out;
    const std::string &from, &to;
  } cases[] = {
      {"B", "P", big5, protocol}, {"P", "B", protocol, big5}, {"B", "H", big5, host},
      {"H", "B", host, big5},     {"H", "H", host, host},     {"B", "B", big5, big5},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", c.from + c.from);
    const auto run = RunWenmap({c.in, "in", c.out, "out"}, dir.path());
    EXPECT_EQ(run.status, 0) << c.in << c.out;
    EXPECT_EQ(run.err, "") << c.in << c.out;
    EXPECT_TRUE(ReadFile(dir / "out") == c.to + c.to) << c.in << " to " << c.out;
  }
}

// Files with no character in them come out as they are, in every pair: zero bytes are kept,
// empty lines stay empty, and an empty file empties the output.
TEST(Faults, FilesWithoutCharactersComeOutUnchangedInEveryPair) {
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"empty file", ""},
      {"only zero bytes", std::string(100000, '\0')},
      {"10000 empty lines", std::string(10000, '\n')},
  };
  TempDir dir;
  for (const auto& file : files) {
    WriteFile(dir / "in", file.bytes);
    for (int in = 0; in < 8; ++in) {
      for (int out = 0; out < 8; ++out) {
        WriteFile(dir / "out", "old contents\n");
        const std::string pair = std::string(1, kLetters[in]) + " to " + kLetters[out] + ", " + file.what;
        const auto run = RunWenmap({std::string(1, kLetters[in]), "in", std::string(1, kLetters[out]), "out"},
                                   dir.path());
        EXPECT_EQ(run.status, 0) << pair;
        EXPECT_EQ(run.err, "") << pair;
        EXPECT_TRUE(ReadFile(dir / "out") == file.bytes) << pair;
      }
    }
  }
}

// A write that fails in the middle of the run, not only at the final flush, is reported once.
TEST(Faults, AFullDeviceInTheMiddleOfARun) {
  TempDir dir;
  WriteRepeated(dir / "in", "\xA4\x40 a line of text\n", 100000);
  const auto run = RunWenmap({"B", "in", "P", "/dev/full"}, dir.path());
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.out, Banner());
  EXPECT_EQ(run.err, "\n\nWrite /dev/full error !\nwenmap: /dev/full: No space left on device\n");
}

// Starts wenmap with these arguments, standard input, output and error /dev/null.
pid_t Spawn(const std::vector<std::string>& args) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = test::SpawnWenmap(args, null, null, null);
  close(null);
  return pid;
}

// Killed while it converts, the program leaves the start of the full conversion and nothing else.
TEST(Faults, AKilledRunLeavesAPrefixOfTheConversion) {
  TempDir dir;
  WriteRepeated(dir / "in", "x\xA4\x40\xA5\x41 text \xC9\x40 \xF9\xD5\n", 2000000);
  ASSERT_EQ(RunWenmap({"B", (dir / "in").string(), "P", (dir / "full").string()}, dir.path()).status, 0);

  const pid_t pid = Spawn({"B", (dir / "in").string(), "P", (dir / "part").string()});
  ASSERT_GT(pid, 0);
  // Wait until some output has reached the file, then kill at once.
  const auto written = [&] {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(dir / "part", missing);
    return missing ? 0 : size;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (written() < (256u << 10) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed before it finished";

  EXPECT_GE(written(), 256u << 10);
  EXPECT_LT(written(), fs::file_size(dir / "full"));
  EXPECT_TRUE(IsPrefix(dir / "part", dir / "full"));
}

}  // namespace
}  // namespace wenmap
