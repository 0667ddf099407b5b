// Helpers shared by the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framings/gp_esc.h"

namespace wenmap::fuzz {

ShiftState SaveShiftState() { return {SIf, SOf, LS2f, LS3f, SS2f, SS3f, SIf1, SOf1, Gset, Ctrl, Ctrl_cnt}; }

void RestoreShiftState(const ShiftState& state) {
  SIf = state.SIf;
  SOf = state.SOf;
  LS2f = state.LS2f;
  LS3f = state.LS3f;
  SS2f = state.SS2f;
  SS3f = state.SS3f;
  SIf1 = state.SIf1;
  SOf1 = state.SOf1;
  Gset = state.Gset;
  Ctrl = state.Ctrl;
  Ctrl_cnt = state.Ctrl_cnt;
}

bool Selected(int codeSet) {
  static const char* const letters = std::getenv("WENMAP_FUZZ_SETS");
  return letters == nullptr || std::strchr(letters, "BINETLHP"[codeSet]) != nullptr;
}

std::size_t CountZeros(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
}

void Fail(const char* rule, std::string_view bytes) {
  std::fprintf(stderr, "\nbroken: %s\n", rule);
  if (!bytes.empty()) {
    std::fprintf(stderr, "bytes (%zu):", bytes.size());
    for (std::size_t i = 0; i < bytes.size() && i < 256; ++i) {
      std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<std::uint8_t>(bytes[i])));
    }
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

}  // namespace wenmap::fuzz
