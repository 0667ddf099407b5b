// The generated IBM host symbol tables and the IBM host rows of CarrySymbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/registry.h"
#include "mappings/symbol.h"
#include "tests/test_support.h"

namespace wenmap {

using test::CarrySymbol;
namespace {

constexpr int kNone = kNoHostCounterpart;
constexpr int kHostSymbolsRead = 1129;  // ibmhost::ToOrder yields host symbols 0 ... 1128

Order Symbol(int index) { return static_cast<Order>(kFirstSymbol + index); }

// How many IBM 5550 symbols name each host symbol.
std::array<int, kIbmHostSymbols> TimesNamed() {
  std::array<int, kIbmHostSymbols> times{};
  for (std::int16_t host : HostSymbolOfIbm5550) {
    if (host != kNone) ++times[host];
  }
  return times;
}

TEST(IbmHostTab, EntriesAreHostSymbolsOrNone) {
  for (int p = 0; p < kIbm5550Symbols; ++p) {
    const int host = HostSymbolOfIbm5550[p];
    EXPECT_TRUE(host == kNone || (host >= 0 && host < kIbmHostSymbols)) << "IBM 5550 symbol " << p;
  }
}

TEST(IbmHostTab, FirstSixteenEntries) {
  constexpr std::array<std::int16_t, 16> kFirst = {0,   380, 377, 231, 199, 381, 246, 218,
                                                   235, 214, 501, 502, 580, 245, 596, 612};
  for (std::size_t p = 0; p < kFirst.size(); ++p) EXPECT_EQ(HostSymbolOfIbm5550[p], kFirst[p]) << "IBM 5550 symbol " << p;
}

TEST(IbmHostTab, RunsFollowTheHostOrder) {
  struct Run {
    int first, last, host;
  };
  constexpr std::array<Run, 4> kRuns = {{{470, 493, 33}, {502, 525, 1}, {564, 596, 127}, {613, 644, 64}}};
  for (const Run& run : kRuns) {
    for (int p = run.first; p <= run.last; ++p) {
      EXPECT_EQ(HostSymbolOfIbm5550[p], run.host + (p - run.first)) << "IBM 5550 symbol " << p;
    }
  }
}

TEST(IbmHostTab, IbmInIsTheInverseTakingTheSmallest) {
  std::array<int, kIbmHostSymbols> smallest;
  smallest.fill(kNone);
  for (int p = kIbm5550Symbols - 1; p >= 0; --p) {
    if (HostSymbolOfIbm5550[p] != kNone) smallest[HostSymbolOfIbm5550[p]] = p;
  }
  for (int s = 0; s < kIbmHostSymbols; ++s) EXPECT_EQ(Ibm5550SymbolOfHost[s], smallest[s]) << "host symbol " << s;
}

TEST(IbmHostTab, CountsAgreeWithEachOther) {
  const auto times = TimesNamed();
  const auto named = std::count_if(HostSymbolOfIbm5550.begin(), HostSymbolOfIbm5550.end(), [](int v) { return v != kNone; });
  const auto twice = std::count(times.begin(), times.end(), 2);
  const auto unnamed = std::count(Ibm5550SymbolOfHost.begin(), Ibm5550SymbolOfHost.end(), kNone);
  EXPECT_LE(*std::max_element(times.begin(), times.end()), 2);
  EXPECT_EQ(named - twice, kIbmHostSymbols - unnamed);  // distinct host symbols named
}

// The published figures are 725 entries naming a host symbol, 1189 entries 9999, 51 host symbols named
// twice and 451 Ibm5550SymbolOfHost entries 9999. Joined through the JDK charsets, the tables give 729, 1185, 1
// and 397: only one host character is shared by two IBM 5550 symbols (host 762, U+5341, from IBM 5550
// symbols 1151 and 1513). These are the values the generated tables hold.
TEST(IbmHostTab, MeasuredCounts) {
  const auto times = TimesNamed();
  EXPECT_EQ(std::count_if(HostSymbolOfIbm5550.begin(), HostSymbolOfIbm5550.end(), [](int v) { return v != kNone; }), 729);
  EXPECT_EQ(std::count(HostSymbolOfIbm5550.begin(), HostSymbolOfIbm5550.end(), kNone), 1185);
  EXPECT_EQ(std::count(times.begin(), times.end(), 2), 1);
  EXPECT_EQ(std::count(Ibm5550SymbolOfHost.begin(), Ibm5550SymbolOfHost.end(), kNone), 397);
  EXPECT_EQ(HostSymbolOfIbm5550[1151], 762);
  EXPECT_EQ(HostSymbolOfIbm5550[1513], 762);
  EXPECT_EQ(Ibm5550SymbolOfHost[762], 1151);
}

TEST(IbmHostSymbols, SymblTabEdgeCases) {
  struct Case {
    int in, out;
    int symbol;
    Order expected;
  };
  constexpr std::array<Case, 9> kCases = {{
      {kIbm5550, kIbmHost, 1, -9620},
      {kIbm5550, kIbmHost, 10, -9499},   // no common counterpart, but the same character ゛ (43BE)
      {kIbm5550, kIbmHost, 612, -1},     // common index 901, no host counterpart
      {kNscInternal, kIbmHost, 1, -9769},
      {kNscInternal, kIbmHost, 600, -10000},
      {kNscInternal, kIbmHost, 901, -1},
      {kIbmHost, kIbmHost, 1, -9999},
      {kIbmHost, kIbmHost, 33, -9967},
      {kIbmHost, kIbmHost, 1124, -8876},
  }};
  for (const Case& c : kCases) {
    EXPECT_EQ(CarrySymbol(c.in, c.out, Symbol(c.symbol)), c.expected)
        << "from set " << c.in << " to set " << c.out << ", symbol " << c.symbol;
  }
}

// Host symbols without an IBM 5550 counterpart, and 1125 ... 1128 past the tables, take common
// index 0, the same as NSC symbol 0, in every output set.
TEST(IbmHostSymbols, WithoutIbm5550CounterpartTakeCommonIndexZero) {
  int without = 0;
  for (int s = 0; s < kHostSymbolsRead; ++s) {
    if (s < kIbmHostSymbols && Ibm5550SymbolOfHost[s] != kNone) continue;
    ++without;
    EXPECT_EQ(CarrySymbol(kIbmHost, kNscInternal, Symbol(s)), kFirstSymbol) << "host symbol " << s;
    for (int out = 0; out < kCodeSetCount; ++out) {
      if (kCodeSets[out].family == Family::Unicode) continue;  // it keeps them: see the Unicode tests
      EXPECT_EQ(CarrySymbol(kIbmHost, out, Symbol(s)), CarrySymbol(kNscInternal, out, kFirstSymbol))
          << "host symbol " << s << " to set " << out;
    }
  }
  EXPECT_GT(without, 4);
}

}  // namespace
}  // namespace wenmap
