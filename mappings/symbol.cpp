// Symbol mapping between the symbol numberings of the code sets, through a common index.
#include "mappings/symbol.h"


namespace wenmap {

// Index of the Ibm5550SymbolRuns run that covers IBM 5550 symbol 200 * b.
const std::array<std::uint8_t, 10> Ibm5550RunOfBlock = {0, 66, 77, 85, 87, 87, 87, 87, 93, 107};

// IBM 5550 symbol runs and their common indices, as (start, target).
constexpr std::array<SymbolRun, 138> kIbm5550SymbolRuns = {{
    {0, 0},      {1, 2},      {2, 3},      {3, 1},      {4, 4},      {5, 5},      {6, 7},      {7, 6},
    {8, 8},      {9, 9},      {10, 0},     {12, 74},    {13, 73},    {14, 234},   {16, 96},    {17, 98},
    {18, 236},   {28, 22},    {29, 24},    {30, 156},   {32, 129},   {33, 154},   {34, 21},    {35, 11},
    {37, 67},    {41, 29},    {43, 37},    {45, 246},   {47, 33},    {49, 49},    {51, 45},    {53, 53},
    {55, 57},    {57, 41},    {59, 109},   {60, 125},   {61, 113},   {62, 111},   {64, 117},   {65, 120},
    {66, 115},   {68, 118},   {70, 121},   {71, 141},   {72, 143},   {73, 142},   {74, 181},   {75, 0},
    {77, 167},   {78, 161},   {79, 160},   {80, 163},   {83, 75},    {85, 248},   {86, 166},   {87, 79},
    {88, 86},    {90, 81},    {92, 85},    {93, 88},    {97, 83},    {99, 92},    {101, 78},   {102, 162},
    {103, 148},  {105, 146},  {107, 0},    {203, 282},  {213, 0},    {220, 314},  {246, 0},    {252, 340},
    {278, 0},    {282, 249},  {315, 456},  {329, 500},  {365, 0},    {376, 536},  {404, 810},  {462, 0},
    {470, 366},  {494, 0},    {502, 390},  {526, 0},    {564, 868},  {597, 0},    {612, 901},  {645, 0},
    {1504, 302}, {1516, 0},   {1520, 452}, {1524, 16},  {1525, 414}, {1562, 0},   {1692, 470}, {1702, 0},
    {1708, 480}, {1718, 0},   {1723, 191}, {1766, 0},   {1786, 55},  {1788, 59},  {1790, 43},  {1792, 0},
    {1793, 23},  {1794, 25},  {1798, 31},  {1800, 35},  {1802, 39},  {1804, 47},  {1806, 51},  {1808, 0},
    {1810, 77},  {1811, 80},  {1812, 94},  {1814, 0},   {1816, 100}, {1822, 108}, {1823, 114}, {1824, 122},
    {1826, 130}, {1836, 144}, {1838, 150}, {1842, 140}, {1843, 0},   {1845, 168}, {1846, 172}, {1855, 0},
    {1859, 71},  {1861, 0},   {1864, 934}, {1867, 182}, {1876, 0},   {1881, 292}, {1891, 0},   {1897, 490},
    {1907, 937}, {1913, 943},
}};
// Code evaluated at compile time reads kIbm5550SymbolRuns, because a const array that is not
// constexpr cannot be used there; CommonKey reads this copy at run time.
const std::array<SymbolRun, 138> Ibm5550SymbolRuns = kIbm5550SymbolRuns;

namespace {

constexpr int kKeyGapStart = 566;  // common indices 566 ... 809 have no entry
constexpr int kKeyGapEnd = 810;

// Folds a common index into the 700-entry table: 0 ... 565 keep their place and 810 ... 943 move
// down by 244, so 810 takes slot 566 and 943 slot 699. Negative, gap and larger indices give -1,
// which must be tested before indexing at run time.
constexpr int Ibm5550KeySlot(int key) {
  if (key >= 0 && key < kKeyGapStart) return key;
  if (key >= kKeyGapEnd && key <= 943) return key - (kKeyGapEnd - kKeyGapStart);
  return -1;
}

// IBM 5550 symbols that stand in for common indices no IBM 5550 symbol maps to, as (common, symbol).
constexpr std::array<std::array<std::int16_t, 2>, 33> kIbm5550StandIns = {{
    {0, 0},     {10, 6},    {13, 3},    {14, 1},    {15, 4},     {17, 7},     {18, 6},   {19, 8},   {20, 9},
    {61, 41},   {62, 42},   {63, 47},   {64, 48},   {65, 43},    {66, 44},    {97, 1743}, {99, 1723},
    {106, 83},  {107, 84},  {110, 60},  {124, 59},  {126, 66},   {127, 67},   {128, 64}, {155, 34},
    {158, 1763}, {159, 1764}, {169, 79}, {170, 82}, {171, 86},   {451, 1524}, {564, 0},  {565, 34},
}};

// The inverse of Ibm5550SymbolRuns, completed by the substitutes.
constexpr std::array<std::int16_t, 700> MakeIbm5550SymbolOfKey() {
  std::array<std::int16_t, 700> table{};
  // -1 marks an unfilled slot; 0 would not do, being a valid symbol number.
  table.fill(-1);
  for (std::size_t k = 0; k < kIbm5550SymbolRuns.size(); ++k) {
    // A target of 0 has no key to invert. Without this test the run (10, 0) would give key 1,
    // which belongs to symbol 3, to symbol 11.
    if (kIbm5550SymbolRuns[k].target == 0) continue;
    // A run ends where the next one starts; the last, (1913, 943), holds symbol 1913 alone.
    const int end = k + 1 < kIbm5550SymbolRuns.size() ? kIbm5550SymbolRuns[k + 1].start : kIbm5550Symbols;
    for (int s = kIbm5550SymbolRuns[k].start; s < end; ++s) {
      // A target in the gap would give slot -1, an index out of range, which stops the
      // compile-time evaluation.
      table[Ibm5550KeySlot(kIbm5550SymbolRuns[k].target + s - kIbm5550SymbolRuns[k].start)] = static_cast<std::int16_t>(s);
    }
  }
  for (const auto& [key, symbol] : kIbm5550StandIns) table[Ibm5550KeySlot(key)] = symbol;
  return table;
}

constexpr bool EveryCommonIndexHasASymbol(const std::array<std::int16_t, 700>& table) {
  for (std::int16_t symbol : table) {
    if (symbol < 0) return false;
  }
  return true;
}

}  // namespace

constexpr std::array<std::int16_t, 700> kIbm5550SymbolOfKey = MakeIbm5550SymbolOfKey();
// An unfilled slot would pass -1 on as a symbol number, and ibmhost::SymbolOrder would index
// HostSymbolOfIbm5550 with it.
static_assert(EveryCommonIndexHasASymbol(kIbm5550SymbolOfKey), "Ibm5550SymbolRuns and the substitutes must fill Ibm5550SymbolOfKey");
const std::array<std::int16_t, 700> Ibm5550SymbolOfKey = kIbm5550SymbolOfKey;

int ibm5550::CommonKey(int s) {
  if (s < 0 || s >= kIbm5550Symbols) return 0;
  // The block gives only a starting run, which must not begin after s; the scan then stops one
  // past the run that holds s, hence point - 1. Symbol 410 starts at run 77 (376, 536), passes
  // (404, 810), stops at 462 and gets key 810 + 6 = 816.
  std::size_t point = Ibm5550RunOfBlock[s / 200];
  while (point < Ibm5550SymbolRuns.size() && Ibm5550SymbolRuns[point].start <= s) ++point;
  const SymbolRun& run = Ibm5550SymbolRuns[point - 1];
  return run.target == 0 ? 0 : run.target + (s - run.start);
}

int nsc::SymbolKey(int s) { return s; }

namespace {

// Symbol 816 becomes order -9184; the host table's 9999 becomes -1, which lies outside the symbol
// orders.
Order ToOrder(int symbol) { return kFirstSymbol + symbol; }

// IBM 5550 symbol of a common index, 0 where there is none.
int Ibm5550SymbolOfCommonKey(int key) {
  const int slot = Ibm5550KeySlot(key);
  return slot < 0 ? 0 : Ibm5550SymbolOfKey[slot];
}

// Both ends of each range are inclusive. IBM 5550 symbol 14 has key 234, so by position it finds
// no NSC symbol.
bool InNscGap(int key) {
  return (key >= 234 && key <= 281) || (key >= 456 && key <= 469) || (key >= 500 && key <= 563) ||
         (key >= 777 && key <= 3101);
}

}  // namespace

Order ibm5550::SymbolOrder(int key) { return Ibm5550KeySlot(key) < 0 ? kFirstSymbol : ToOrder(Ibm5550SymbolOfCommonKey(key)); }

// -1 where the IBM 5550 symbol has no host counterpart.
Order ibmhost::SymbolOrder(int key) { return ToOrder(HostSymbolOfIbm5550[Ibm5550SymbolOfCommonKey(key)]); }

Order nsc::SymbolOrder(int key) { return key < 0 || key >= kCommonSymbols || InNscGap(key) ? kFirstSymbol : ToOrder(key); }

}  // namespace wenmap
