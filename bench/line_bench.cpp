// Micro-benchmark of the engine without I/O: one typical line converted by Alter, for every pair
// of code sets. Run with --benchmark_filter=B-E to pick pairs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "framings/gp_esc.h"
#include "engine/alter.h"

namespace wenmap::bench {
namespace {

constexpr const char* kLetters = "BINETLHP";

using Text = std::vector<std::uint8_t>;

// Converts a zero-terminated text with Alter; the result is zero-terminated too.
Text Convert(const Text& text, std::int16_t inNo, std::int16_t outNo) {
  Text out(AlterRoom(text.size()));
  Alter(text.data(), out.data(), inNo, outNo);
  out.resize(std::strlen(reinterpret_cast<const char*>(out.data())) + 1);
  return out;
}

// A line of 80 bytes of the benchmark corpus, newline included, in the code set `codeSetNo`.
Text TypicalLine(std::int16_t codeSetNo) {
  const std::string big5 = Big5Text(1).Line(80, 80);
  Text line(big5.begin(), big5.end());
  line.push_back(0);
  ResetShiftState();
  return codeSetNo == kBig5 ? line : Convert(line, kBig5, codeSetNo);
}

void ConvertLine(benchmark::State& state, std::int16_t inNo, std::int16_t outNo) {
  const Text line = TypicalLine(inNo);
  Text out(AlterRoom(line.size()));
  ResetShiftState();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Alter(line.data(), out.data(), inNo, outNo));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(line.size() - 1));
}

}  // namespace
}  // namespace wenmap::bench

int main(int argc, char** argv) {
  for (std::int16_t in = 0; in < wenmap::kCodeSets; ++in) {
    for (std::int16_t out = 0; out < wenmap::kCodeSets; ++out) {
      const std::string name = std::string("Alter/") + wenmap::bench::kLetters[in] + "-" + wenmap::bench::kLetters[out];
      benchmark::RegisterBenchmark(name.c_str(), wenmap::bench::ConvertLine, in, out);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
