// Writes deterministic Big5 text of a given size for the benchmark.
// Usage: make_corpus OUTPUT BYTES MIN_LINE MAX_LINE [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/corpus.h"

// Writes whole lines from one seeded generator until the byte count is reached, so the same
// arguments give the same bytes. The last line is not cut, so the file can run past BYTES by less
// than a line. Without SEED the seed is 1.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "Usage: %s OUTPUT BYTES MIN_LINE MAX_LINE [SEED]\n", argv[0]);
    return 2;
  }
  const unsigned long long bytes = std::strtoull(argv[2], nullptr, 10);
  const auto minLength = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const auto maxLength = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
  const std::uint64_t seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
  // Between computes high - low + 1 in unsigned arithmetic, which would wrap around for a MAX_LINE
  // well below MIN_LINE.
  if (minLength < 2 || maxLength < minLength) {
    std::fprintf(stderr, "%s: need 2 <= MIN_LINE <= MAX_LINE\n", argv[0]);
    return 2;
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  wenmap::bench::Big5Text text(seed);
  for (unsigned long long written = 0; written < bytes;) {
    const std::string line = text.Line(minLength, maxLength);
    std::fwrite(line.data(), 1, line.size(), out);
    written += line.size();
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
