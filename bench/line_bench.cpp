// Micro-benchmark of the engine without I/O: a block of typical lines converted by a Conversion,
// for every pair of code sets and both paths, and a line converted by a Converter then reset. Run with --benchmark_filter=B-E to pick pairs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/corpus.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "wenmap/wenmap.hpp"

namespace wenmap::bench {
namespace {

using Text = std::vector<std::uint8_t>;

Text Convert(const Text& text, int inNo, int outNo) {
  Conversion conversion(inNo, outNo);
  Text out(Conversion::Room(text.size()));
  const auto result = conversion.Convert(text.data(), text.data() + text.size(), out.data(), true);
  out.resize(static_cast<std::size_t>(result.written - out.data()));
  return out;
}

// 64 KB of lines of 80 bytes of the benchmark corpus, newlines included, in the code set `codeSetNo`.
Text TypicalBlock(int codeSetNo) {
  Big5Text corpus(1);
  Text block;
  while (block.size() < (64u << 10)) {
    const std::string line = corpus.Line(80, 80);
    block.insert(block.end(), line.begin(), line.end());
  }
  return codeSetNo == kBig5 ? block : Convert(block, kBig5, codeSetNo);
}

void ConvertBlock(benchmark::State& state, int inNo, int outNo, Conversion::Path path) {
  const Text block = TypicalBlock(inNo);
  Text out(Conversion::Room(block.size()));
  Conversion conversion(inNo, outNo, path);
  for (auto _ : state) {
    benchmark::DoNotOptimize(conversion.Convert(block.data(), block.data() + block.size(), out.data(), false));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(block.size()));
}

// A converter's reset after a line, as a caller that converts texts one by one pays it: the
// tables are kept, the state of the stream dropped.
void ResetAfterLine(benchmark::State& state, int inNo, int outNo) {
  const Text block = TypicalBlock(inNo);
  const std::string line(block.begin(), block.begin() + 81);
  Converter converter(std::string(1, kCodeLetters[inNo]), std::string(1, kCodeLetters[outNo]));
  std::string out;
  for (auto _ : state) {
    out.clear();
    converter.convert(line, out, true);
    converter.reset();
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace
}  // namespace wenmap::bench

int main(int argc, char** argv) {
  using wenmap::Conversion;
  for (int in = 0; in < wenmap::kCodeSetCount; ++in) {
    for (int out = 0; out < wenmap::kCodeSetCount; ++out) {
      const std::string pair = std::string(1, wenmap::kCodeLetters[in]) + "-" + wenmap::kCodeLetters[out];
      benchmark::RegisterBenchmark(("Compiled/" + pair).c_str(), wenmap::bench::ConvertBlock, in, out,
                                   Conversion::Path::Compiled);
      benchmark::RegisterBenchmark(("General/" + pair).c_str(), wenmap::bench::ConvertBlock, in, out,
                                   Conversion::Path::General);
      benchmark::RegisterBenchmark(("LineThenReset/" + pair).c_str(), wenmap::bench::ResetAfterLine, in, out);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
