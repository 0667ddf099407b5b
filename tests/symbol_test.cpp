#include <gtest/gtest.h>

#include <set>

#include "engine/registry.h"
#include "mappings/symbol.h"
#include "tests/test_support.h"

namespace wenmap {

using test::CarrySymbol;
namespace {

Order Sym(int index) { return static_cast<Order>(-10000 + index); }

struct SymbolCase {
  int in, out;
  int symbol;    // input symbol index
  Order result;  // output order
};

constexpr SymbolCase kCases[] = {
    // BIG5 to NSC internal code: 148 and 149 swap, 234 ... 407 move up by 48, the control pictures
    // 408 ... 440 to 3102 ... 3134 (CNS 1-4221 ... 1-4241).
    {kBig5, kNscInternal, 148, -9851},
    {kBig5, kNscInternal, 149, -9852},
    {kBig5, kNscInternal, 234, -9718},
    {kBig5, kNscInternal, 407, -9545},
    {kBig5, kNscInternal, 408, -6898},
    {kBig5, kNscInternal, 421, -6885},
    {kBig5, kNscInternal, 422, -6884},
    {kBig5, kNscInternal, 440, -6866},
    // NSC internal code to BIG5.
    {kNscInternal, kBig5, 234, -10000},
    {kNscInternal, kBig5, 281, -10000},
    {kNscInternal, kBig5, 282, -9766},
    {kNscInternal, kBig5, 455, -9593},
    {kNscInternal, kBig5, 456, -10000},
    {kNscInternal, kBig5, 470, -10000},
    {kNscInternal, kBig5, 488, -10000},
    {kNscInternal, kBig5, 3101, -10000},
    {kNscInternal, kBig5, 3102, -9592},
    {kNscInternal, kBig5, 3134, -9560},
    // IBM 5550 to NSC internal code: by character where both peers have it (′, 12), else by the
    // common index.
    {kIbm5550, kNscInternal, 1, -9998},
    {kIbm5550, kNscInternal, 2, -9997},
    {kIbm5550, kNscInternal, 3, -9999},
    {kIbm5550, kNscInternal, 10, -10000},
    {kIbm5550, kNscInternal, 11, -10000},
    {kIbm5550, kNscInternal, 12, -9927},
    {kIbm5550, kNscInternal, 14, -10000},
    {kIbm5550, kNscInternal, 15, -10000},
    {kIbm5550, kNscInternal, 1913, -10000},
    {kIbm5550, kIbm5550, 1913, -8087},
    // NSC internal code to IBM 5550, substitutes included where the peers have no common character
    // (︰, 10, is IBM 5550 8640).
    {kNscInternal, kIbm5550, 1, -9997},
    {kNscInternal, kIbm5550, 10, -9060},
    {kNscInternal, kIbm5550, 565, -9966},
    {kNscInternal, kIbm5550, 566, -10000},
    {kNscInternal, kIbm5550, 809, -10000},
    {kNscInternal, kIbm5550, 810, -9596},
    {kNscInternal, kIbm5550, 943, -8087},
    {kNscInternal, kIbm5550, 944, -10000},
};

TEST(CarrySymbol, TellingValues) {
  for (const auto& c : kCases) {
    EXPECT_EQ(CarrySymbol(c.in, c.out, Sym(c.symbol)), c.result) << c.in << "->" << c.out << " symbol " << c.symbol;
  }
}

// BIG5 A3C0 ... A3E0 are U+2400 ... U+241F and U+2421 in glibc's BIG5, as CNS 1-4221 ... 1-4241
// (EUC C2A1 ... C2C1) are in the JDK's x-EUC-TW.
TEST(CarrySymbol, ControlPicturesBothWays) {
  const struct {
    std::int16_t in, out;
    std::string code, converted;
  } cases[] = {
      {kBig5, kEuc, "\xA3\xC0", "\xC2\xA1"},         {kBig5, kEuc, "\xA3\xCD", "\xC2\xAE"},
      {kBig5, kEuc, "\xA3\xD6", "\xC2\xB7"},         {kBig5, kEuc, "\xA3\xE0", "\xC2\xC1"},
      {kBig5, kNscProtocol, "\xA3\xDF", "\x0E\x42\x40"}, {kEuc, kBig5, "\xC2\xA1", "\xA3\xC0"},
      {kEuc, kBig5, "\xC2\xC1", "\xA3\xE0"},         {kBig5, kBig5, "\xA3\xC0", "\xA3\xC0"},
      {kBig5, kBig5, "\xA3\xE0", "\xA3\xE0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::Hex(test::ConvertText(c.code, c.in, c.out)), test::Hex(c.converted))
        << test::kLetters[c.in] << " to " << test::kLetters[c.out] << " " << test::Hex(c.code);
  }
}

TEST(CarrySymbol, AnOrderOutsideTheSymbolRangeIsSymbolZero) {
  for (Order order : {Order{-10001}, Order{-6865}, Order{0}, Order{INT16_MIN}}) {
    EXPECT_EQ(CarrySymbol(kNscInternal, kNscInternal, order), -10000);
    EXPECT_EQ(CarrySymbol(kBig5, kNscInternal, order), -10000);
  }
}

TEST(CarrySymbol, Big5ToBig5KeepsEverySymbol) {
  for (int s = 0; s <= 440; ++s) EXPECT_EQ(CarrySymbol(kBig5, kBig5, Sym(s)), Sym(s)) << s;
}

// Within the NSC family a symbol keeps its number, but in the four gaps of the common index.
TEST(CarrySymbol, NscFamilyToNscFamilyEmptiesOnlyTheGaps) {
  const std::pair<int, bool> edges[] = {
      {0, true},    {233, true},  {234, false}, {281, false}, {282, true},   {455, true},
      {456, false}, {469, false}, {470, true},  {499, true},  {500, false},  {563, false},
      {564, true},  {776, true},  {777, false}, {3101, false}, {3102, true}, {3134, true},
  };
  for (const auto& [s, kept] : edges) {
    EXPECT_EQ(CarrySymbol(kNscInternal, kNscInternal, Sym(s)), kept ? Sym(s) : -10000) << s;
  }
  const int family[] = {kNscInternal, kEuc, kTca, kNscProtocol};
  for (int in : family) {
    for (int out : family) {
      for (int s = 0; s <= 3134; ++s) {
        ASSERT_EQ(CarrySymbol(in, out, Sym(s)), CarrySymbol(kNscInternal, kNscInternal, Sym(s))) << in << "->" << out << " " << s;
      }
    }
  }
}

// Symbol 0, the symbols with a common counterpart and those to which x-IBM948 gives a character of
// their own come back unchanged; the rest becomes the substitute.
TEST(CarrySymbol, Ibm5550ToIbm5550KeepsTheSymbolsWithACommonIndexOrACharacter) {
  int unchanged = 0;
  for (int s = 0; s < kIbm5550Symbols; ++s) {
    const Order back = CarrySymbol(kIbm5550, kIbm5550, Sym(s));
    const Order byCharacter = kIbm5550Peers.OrderOfScalar(kIbm5550Peers.ScalarOfSymbol(s));
    if (byCharacter != kInvalid) {
      EXPECT_EQ(back, byCharacter) << s;
    } else {
      EXPECT_EQ(back, s == 0 || ibm5550::CommonKey(s) != 0 ? Sym(s) : kFirstSymbol) << s;
    }
    unchanged += back == Sym(s);
  }
  EXPECT_GT(unchanged, 1 + 667);
}

TEST(SymbolTables, Ibm5550SymbolRunsAreSortedAndReachDistinctCommonIndices) {
  EXPECT_EQ(Ibm5550SymbolRuns.front().start, 0);
  EXPECT_EQ(Ibm5550SymbolRuns.front().target, 0);
  EXPECT_EQ(Ibm5550SymbolRuns.back().start, 1913);
  EXPECT_EQ(Ibm5550SymbolRuns.back().target, 943);
  int emptyRuns = 0;
  for (std::size_t k = 0; k < Ibm5550SymbolRuns.size(); ++k) {
    if (k > 0) {
      EXPECT_LT(Ibm5550SymbolRuns[k - 1].start, Ibm5550SymbolRuns[k].start);
    }
    if (Ibm5550SymbolRuns[k].target == 0) ++emptyRuns;
  }
  EXPECT_EQ(emptyRuns, 26);
  std::set<int> reached;
  for (int s = 0; s < kIbm5550Symbols; ++s) {
    const int key = ibm5550::CommonKey(s);
    if (key != 0) {
      EXPECT_TRUE(reached.insert(key).second) << "common index " << key << " reached twice";
    }
  }
  EXPECT_EQ(reached.size(), 667u);
}

TEST(SymbolTables, RunOfBlockNamesTheRunCoveringTheBlockStart) {
  for (std::size_t b = 0; b < Ibm5550RunOfBlock.size(); ++b) {
    const int s = static_cast<int>(200 * b);
    const std::size_t k = Ibm5550RunOfBlock[b];
    EXPECT_LE(Ibm5550SymbolRuns[k].start, s) << b;
    if (k + 1 < Ibm5550SymbolRuns.size()) {
      EXPECT_GT(Ibm5550SymbolRuns[k + 1].start, s) << b;
    }
  }
}

// A symbol's common index leads back to the symbol; an index that no symbol has leads to the
// symbol that stands in for it, and the indices 566 ... 809, which no IBM 5550 symbol has, and
// those past 943 to none.
TEST(SymbolTables, CommonIndexLeadsBackToItsSymbol) {
  for (int s = 0; s < kIbm5550Symbols; ++s) {
    const int key = ibm5550::CommonKey(s);
    if (key == 0) continue;
    EXPECT_EQ(ibm5550::SymbolOrder(key), Sym(s)) << "symbol " << s << " index " << key;
  }
  // Stand-ins, the first symbols of runs (symbol 404 has index 810, 1913 the last, 943) and no symbol.
  const std::pair<int, Order> keys[] = {
      {0, Sym(0)},      {10, Sym(6)},      {97, Sym(1743)},    {451, Sym(1524)},  {564, Sym(0)},
      {565, Sym(34)},   {566, kFirstSymbol}, {809, kFirstSymbol}, {810, Sym(404)}, {943, Sym(1913)},
      {944, kFirstSymbol}, {-1, kFirstSymbol}, {kCommonSymbols, kFirstSymbol},
  };
  for (const auto& [key, order] : keys) EXPECT_EQ(ibm5550::SymbolOrder(key), order) << key;
}

}  // namespace
}  // namespace wenmap
