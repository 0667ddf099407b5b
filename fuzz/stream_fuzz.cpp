// Long streams through the C interface: the first two bytes choose the pair, the third seeds the
// rest, the fourth chooses the shape (fuzz/shapes.h, in the framing of the input set's row), the
// length (up to 8 MB) and the policy; the bytes after it are the material the shape is made of.
// The stream goes through wenmap_convert in pieces of random size (up to 64 KB) with random room,
// and must give the bytes, the stop and the counts of one call with the whole input; while it
// runs, the heap the descriptor holds must stay within 4 MB, whatever the length of the line.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/registry.h"
#include "fuzz/c_api_support.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/shapes.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

// The heap in use, and its highest mark since the last reset, kept by the sanitizer's hooks on
// every allocation.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void OnAllocate(const volatile void*, std::size_t size) {
  const std::size_t now = liveBytes += size;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

void OnFree(const volatile void* p) { liveBytes -= __sanitizer_get_allocated_size(const_cast<const void*>(p)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
  return 0;
}

namespace wenmap::fuzz {
namespace {

// The bound on what the descriptor holds; WENMAP_FUZZ_HELD_MB sets another, to look past a known
// finding at the other rules.
std::size_t HeldBound() {
  static const std::size_t bound = [] {
    const char* megabytes = std::getenv("WENMAP_FUZZ_HELD_MB");
    return megabytes != nullptr ? std::strtoull(megabytes, nullptr, 10) << 20 : std::size_t{4} << 20;
  }();
  return bound;
}
constexpr std::size_t kMaxPiece = 64u << 10;
// The lengths of the four length classes: up to 4 KB, 64 KB and 1 MB, and 4 to 8 MB, past what a
// descriptor that held the whole line would keep within the bound.
constexpr std::size_t kLengthClass[4][2] = {{0, 4u << 10}, {0, 64u << 10}, {0, 1u << 20}, {4u << 20, 8u << 20}};
constexpr int kFlags[3] = {0, WENMAP_SKIP, WENMAP_STOP};

// What the descriptor holds between calls, and the most it held during one.
struct Held {
  std::size_t between = 0;
  std::size_t most = 0;
};
Held held;

int MeasuredConvert(wenmap_t* cd, const char** in, std::size_t* inleft, char** out, std::size_t* outleft, int last) {
  const std::size_t before = liveBytes.load();
  peakBytes = before;
  const int status = wenmap_convert(cd, in, inleft, out, outleft, last);
  held.most = std::max(held.most, held.between + peakBytes.load() - before);
  held.between += liveBytes.load() - before;
  return status;
}

struct Whole {
  std::string output;
  int status;
  wenmap_counts_t counts;
};

Whole OneCall(const char* from, const char* to, int flags, std::string_view input) {
  wenmap_t* cd = wenmap_open_flags(from, to, flags);
  Require(cd != nullptr, "the descriptor opens by name");
  Whole whole{std::string(wenmap_max_output(cd, input.size()), '\0'), 0, {}};
  const char* in = input.data();
  std::size_t inleft = input.size();
  char* out = whole.output.data();
  std::size_t outleft = whole.output.size();
  whole.status = wenmap_convert(cd, &in, &inleft, &out, &outleft, 1);
  Require(whole.status != WENMAP_OUTPUT_FULL, "wenmap_max_output gives room enough", input);
  whole.output.resize(whole.output.size() - outleft);
  wenmap_counts(cd, &whole.counts);
  wenmap_close(cd);
  return whole;
}

bool SameTally(const wenmap_tally_t& a, const wenmap_tally_t& b) {
  return a.count == b.count && a.first_offset == b.first_offset && a.first_length == b.first_length &&
         std::memcmp(a.first, b.first, a.first_length) == 0;
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wenmap;
  const auto pair = fuzz::PairOf(data, size, 4);
  if (!pair) return 0;
  const CodeSet& from = kCodeSets[pair->in];
  const CodeSet& to = kCodeSets[pair->out];
  fuzz::Seeds seeds{data[2] | 1u};
  const auto shape = static_cast<fuzz::Shape>(data[3] % fuzz::kShapeCount);
  const auto* length = fuzz::kLengthClass[data[3] / fuzz::kShapeCount % 4];
  const int flags = fuzz::kFlags[data[3] / (fuzz::kShapeCount * 4) % 3];
  const std::string input = fuzz::ShapedInput(shape, from.framing, pair->rest,
                                              length[0] + seeds.Below(length[1] - length[0] + 1), seeds);

  const fuzz::Whole whole = fuzz::OneCall(from.name, to.name, flags, input);

  wenmap_t* cd = wenmap_open_flags(from.name, to.name, flags);
  fuzz::Require(cd != nullptr, "the descriptor opens by name");
  fuzz::held = {};
  // Rooms of a few bytes, which keep output waiting, or of up to a piece's worth.
  const auto room = [&seeds] { return seeds.Next(4) == 0 ? seeds.Below(4 * fuzz::kMaxPiece) : seeds.Next(32); };
  std::string output;
  int status = WENMAP_INPUT_EMPTY;
  for (std::size_t at = 0; at < input.size() && status == WENMAP_INPUT_EMPTY;) {
    const std::size_t bound = seeds.Next(2) == 0 ? 67 : fuzz::kMaxPiece;
    const std::size_t piece = std::min(seeds.Below(bound + 1), input.size() - at);
    status = fuzz::Give(cd, input.data() + at, piece, false, room, output, input.substr(at, 64), fuzz::MeasuredConvert);
    at += piece;
  }
  if (status == WENMAP_INPUT_EMPTY) {
    status = fuzz::Give(cd, nullptr, 0, true, room, output, {}, fuzz::MeasuredConvert);
  }
  if (fuzz::held.most > fuzz::HeldBound()) {
    std::fprintf(stderr, "\n%s to %s, flags %d, %zu bytes of shape %d: the descriptor held %zu bytes\n", from.name,
                 to.name, flags, input.size(), static_cast<int>(shape), fuzz::held.most);
    fuzz::Fail("the descriptor holds at most 4 MB (WENMAP_FUZZ_HELD_MB), whatever the length of the line",
               input.substr(0, 256));
  }

  fuzz::Require(output == whole.output, "the pieces give the bytes of one call", input.substr(0, 256));
  fuzz::Require(status == whole.status, "the pieces stop where one call stops", input.substr(0, 256));
  wenmap_counts_t counts;
  wenmap_counts(cd, &counts);
  fuzz::Require(fuzz::SameTally(counts.invalid, whole.counts.invalid) &&
                    fuzz::SameTally(counts.unmapped, whole.counts.unmapped),
                "the pieces count what one call counts", input.substr(0, 256));
  wenmap_close(cd);
  return 0;
}
