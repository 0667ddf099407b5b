// The progress line of a long run.
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <limits>

namespace wenmap::cli {

namespace {

constexpr std::uint64_t kCheckEvery = std::uint64_t{1} << 20;
constexpr auto kInterval = std::chrono::milliseconds(250);  // at most four updates a second
constexpr double kMegabyte = 1 << 20;

// Whole seconds as m:ss, or h:mm:ss from an hour on.
std::string Duration(double seconds) {
  // Adding 0.5 before the truncating cast rounds to the nearest second, so 59.6 becomes 60 and is
  // printed as 1:00.
  const auto whole = static_cast<std::uint64_t>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02u:%02u", whole / 3600, static_cast<unsigned>(whole / 60 % 60),
                  static_cast<unsigned>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(whole / 60), static_cast<unsigned>(whole % 60));
  }
  return text;
}

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds) {
  // An empty total counts as complete, which avoids dividing by zero. Capping `done` keeps the
  // figure at 100 if more bytes are read than `total` says; integer division rounds down, so 100
  // appears only at the end.
  const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(std::min(done, total) * 100 / total);
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char text[96];
  std::snprintf(text, sizeof text, "wenmap: %3u%%  %.1f MB/s", percent, rate / kMegabyte);
  std::string line = text;
  // The time left assumes the average speed since the start: 60 MB of 150 after 2 seconds is 30
  // MB/s, so 90 MB more gives 0:03. Both conditions matter: a zero rate cannot be divided by, and
  // the unsigned subtraction would wrap if `done` exceeded `total`.
  if (rate > 0 && done < total) line += "  " + Duration(static_cast<double>(total - done) / rate) + " left";
  return line;
}

// The largest value switches the line off: Update then never calls Show, `width_` stays 0 and
// Finish writes nothing.
Progress::Progress(std::uint64_t total, std::FILE* stream)
    : total_(total),
      stream_(stream),
      nextCheck_(total > kProgressThreshold && isatty(fileno(stream)) ? kCheckEvery
                                                                      : std::numeric_limits<std::uint64_t>::max()) {}

void Progress::Show(std::uint64_t done) {
  // Moved on before the interval test, so that a call which returns early also waits another
  // megabyte before reading the clock.
  nextCheck_ = done + kCheckEvery;
  const auto now = std::chrono::steady_clock::now();
  // `shown_` begins equal to `start_`, so nothing appears in the first 250 ms.
  if (now - shown_ < kInterval) return;
  shown_ = now;
  const std::string line = ProgressLine(done, total_, std::chrono::duration<double>(now - start_).count());
  // Blanks over the rest of a longer line before it, then back to the start of the line.
  const std::string blanks(width_ > line.size() ? width_ - line.size() : 0, ' ');
  std::fprintf(stream_, "\r%s%s\r", line.c_str(), blanks.c_str());
  std::fflush(stream_);
  width_ = line.size();
}

void Progress::Finish() {
  nextCheck_ = std::numeric_limits<std::uint64_t>::max();
  // Zero means no line is on the terminal, which also makes the destructor's call harmless after
  // an explicit Finish.
  if (width_ == 0) return;
  std::fprintf(stream_, "\r%s\r", std::string(width_, ' ').c_str());
  std::fflush(stream_);
  width_ = 0;
}

}  // namespace wenmap::cli
