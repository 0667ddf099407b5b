// Placeholder until the IBM host symbol tables are generated.
#include "driver/symbol.h"

namespace wenmap {

namespace {
template <std::size_t N>
constexpr std::array<std::int16_t, N> NoCounterparts() {
  std::array<std::int16_t, N> table{};
  table.fill(kNoHostCounterpart);
  return table;
}
}  // namespace

const std::array<std::int16_t, kIbm5550Symbols> IBMHOST_tab = NoCounterparts<kIbm5550Symbols>();
const std::array<std::int16_t, kIbmHostSymbols> IBMIN_tab = NoCounterparts<kIbmHostSymbols>();

}  // namespace wenmap
