// The progress line of a long run: percent of the input, speed and time left, on standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace wenmap::cli {

// Inputs of more than this many bytes get a progress line.
inline constexpr std::uint64_t kProgressThreshold = std::uint64_t{64} << 20;

// The text of the line: "wenmap:  42%  231.5 MB/s  0:03 left" (MB of 2^20 bytes).
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds);

// One line on `stream`, rewritten in place a few times a second and erased by Finish. It is
// shown only when the input is a regular file larger than kProgressThreshold (`total` is its size,
// 0 for anything else) and `stream` is a terminal.
class Progress {
 public:
  Progress(std::uint64_t total, std::FILE* stream);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Finish(); }

  // `done` bytes of the input are read. Cheap when called often: the clock is read once per
  // megabyte at most.
  void Update(std::uint64_t done) {
    if (done >= nextCheck_) Show(done);
  }
  // Erases the line; nothing more is shown.
  void Finish();

 private:
  void Show(std::uint64_t done);

  std::uint64_t total_;
  std::FILE* stream_;
  std::uint64_t nextCheck_;  // the clock is read when `done` reaches this
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_ = start_;  // when the line was last written
  std::size_t width_ = 0;                                 // of the line on the terminal now
};

}  // namespace wenmap::cli
