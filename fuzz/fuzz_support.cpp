// Helpers shared by the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/registry.h"

namespace wenmap::fuzz {

bool Selected(int codeSet) {
  // Read once, at the first call, and kept for the rest of the process; a later change to the
  // variable has no effect.
  static const char* const letters = std::getenv("WENMAP_FUZZ_SETS");
  return letters == nullptr || std::strchr(letters, kCodeLetters[codeSet]) != nullptr;
}

std::size_t CountZeros(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
}

std::optional<PairInput> PairOf(const std::uint8_t* data, std::size_t size, std::size_t header) {
  // Must come before data[0] and data[1] are read, so `header` has to be at least 2. The returned
  // `rest` points into `data` and is valid only as long as that buffer.
  if (size < header) return std::nullopt;
  const int in = data[0] % kCodeSetCount;
  const int out = data[1] % kCodeSetCount;
  if (!Selected(in) || !Selected(out)) return std::nullopt;
  return PairInput{in, out, {reinterpret_cast<const char*>(data + header), size - header}};
}

void Fail(const char* rule, std::string_view bytes) {
  std::fprintf(stderr, "\nbroken: %s\n", rule);
  if (!bytes.empty()) {
    std::fprintf(stderr, "bytes (%zu):", bytes.size());
    for (std::size_t i = 0; i < bytes.size() && i < 256; ++i) {
      // Through uint8_t first: where char is signed, byte 0xE4 would otherwise widen to FFFFFFE4.
      std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<std::uint8_t>(bytes[i])));
    }
    std::fprintf(stderr, "\n");
  }
  // Keeps the [[noreturn]] promise that callers such as Require rely on.
  std::abort();
}

}  // namespace wenmap::fuzz
