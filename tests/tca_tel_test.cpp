// Telegraph transforms, the telegraph steps of the symbol mapping and the generated tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mappings/tca_tel.h"
#include "engine/registry.h"
#include "mappings/symbol.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

constexpr int kSymbolPart = 944;
constexpr std::uint16_t kSymbolBit = 0x8000;
constexpr std::uint16_t kSecondBit = 0x4000;

struct TransformCase {
  int codeSet;  // the input set to telegraph, or the output set from telegraph
  Order from;
  Order to;
};

TEST(TcaTel, TcaToTelegraph) {
  const TransformCase cases[] = {
      {kTca, 0, 1},          {kTca, 1, 44},         {kTca, 8, 86},           {kTca, 66, 22},
      {kTca, 2020, 948},     {kTca, 42, 1129},      {kTca, 2787, 5478},      {kTca, 13049, -2056},
      {kTca, 13050, 1},      {kTca, 13051, -10000}, {kTca, -1, -10000},      {kTca, 5513, 0},
      {kTca, 9392, 0},       {kBig5, 5411, 335},    {kBig5, 33, 335},        {kBig5, 1412, 5073},
      {kNscProtocol, 14000, -10000},                {kNscInternal, 66, 22},  {kIbmHost, -10000, -10000},
  };
  for (const auto& c : cases) {
    const OrderTransform transform = TransformOf(kCodeSets[c.codeSet].family, Family::Telegraph);
    EXPECT_EQ(transform(c.from), c.to) << "from " << c.codeSet << " order " << c.from;
  }
  const Order firstTen[] = {1, 44, 2, 3, 35, 46, 55, 59, 86, 334};
  for (Order t = 0; t < 10; ++t) EXPECT_EQ(TCA2TEL(t), firstTen[t]) << t;
}

TEST(TcaTel, TelegraphToTca) {
  const TransformCase cases[] = {
      {kNscInternal, 0, -10000},     {kNscInternal, 1, 0},          {kNscInternal, 22, 66},
      {kNscInternal, 86, 8},         {kNscInternal, 948, 2020},     {kNscInternal, 1129, 42},
      {kNscInternal, 5478, 2787},    {kNscInternal, 7902, -10000},  {kNscInternal, 7903, -10000},
      {kNscInternal, 19999, -10000}, {kNscInternal, 20000, -10000}, {kNscInternal, 20001, 5406},
      {kNscInternal, 28489, 12997},  {kNscInternal, 28490, -10000}, {kNscInternal, -1, -10000},
      {kNscInternal, 333, -10000},   {kNscInternal, 20308, -10000}, {kBig5, 28489, 12998},
      {kBig5, 20001, 5406},          {kTca, 22, 66},
  };
  for (const auto& c : cases) {
    const OrderTransform transform = TransformOf(Family::Telegraph, kCodeSets[c.codeSet].family);
    EXPECT_EQ(transform(c.from), c.to) << "to " << c.codeSet << " number " << c.from;
  }
  const Order mainRegion[] = {-10000, 0, 2, 3, 22, 20, 23, 21, 65, 64};
  const Order secondRegion[] = {-10000, 5406, 5407, 5412, 5413, 5414, 160, -10000, 5415, 5792};
  for (Order n = 0; n < 10; ++n) {
    EXPECT_EQ(TEL2TCA(n), mainRegion[n]) << n;
    EXPECT_EQ(TEL2TCA(static_cast<Order>(20000 + n)), secondRegion[n]) << 20000 + n;
  }
}

struct SymbolCase {
  int in;
  int out;
  int symbol;
  Order order;
};

TEST(TcaTel, SymbolSteps) {
  const SymbolCase cases[] = {
      {kNscInternal, kTelegraph, 0, -2056},   {kNscInternal, kTelegraph, 1, 1},
      {kNscInternal, kTelegraph, 3, 0},       {kNscInternal, kTelegraph, 4, -2042},
      {kNscInternal, kTelegraph, 182, 20308}, {kNscInternal, kTelegraph, 186, 333},
      {kNscInternal, kTelegraph, 943, 27504}, {kNscInternal, kTelegraph, 944, -10000},
      {kNscInternal, kTelegraph, 3134, -10000},
      {kTelegraph, kNscInternal, 0, -9586},   {kTelegraph, kNscInternal, 36, -9550},
      {kTelegraph, kNscInternal, 41, -10000}, {kTelegraph, kNscInternal, 54, -10000},
      {kTelegraph, kNscInternal, 103, -10000}, {kTelegraph, kNscInternal, 134, -9966},
      {kTelegraph, kTelegraph, 0, -2097},     {kTelegraph, kTelegraph, 134, -1963},
      {kTelegraph, kTelegraph, 41, -2056},    {kTelegraph, kTelegraph, 54, -2056},
      {kTelegraph, kTelegraph, 103, -2056},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SymblTab(c.in, c.out, static_cast<Order>(-10000 + c.symbol)), c.order)
        << c.in << "->" << c.out << " symbol " << c.symbol;
  }
}

// Every telegraph symbol goes to its common index and, but for the three that share index 0,
// back to itself.
TEST(TcaTel, TelegraphSymbolsComeBack) {
  for (int s = 0; s < 135; ++s) {
    const Order back = SymblTab(kTelegraph, kTelegraph, static_cast<Order>(-10000 + s));
    const bool sharesZero = s == 41 || s == 54 || s == 103;
    EXPECT_EQ(back, sharesZero ? -2056 : -2097 + s) << s;
  }
}

TEST(TcaTel, UnencodableOrderBecomesSymbolFortyOne) {
  EXPECT_EQ(kCodeSets[kTelegraph].substitute, Bytes(0xF5, 0xD1));
  EXPECT_EQ(test::ConvertText("\xFF\xFF" "a\n", kBig5, kTelegraph), "\xF5\xD1" "a\n");  // an invalid BIG5 code
}

// Properties of the tables that hold whatever the data.
TEST(TcaTel, TableLayout) {
  for (std::uint16_t e : TCA2TEL_tab) EXPECT_NE(e & (kSymbolBit | kSecondBit), kSymbolBit | kSecondBit) << e;
  int nonPlain = 0;
  for (std::size_t i = 0; i < TEL2TCA_tab.size(); ++i) {
    const std::uint16_t e = TEL2TCA_tab[i];
    const bool symbolArea = i >= 7903 && i <= 8037;
    if (symbolArea) {
      EXPECT_TRUE(e & kSymbolBit) << i;
    } else if (e & kSymbolBit) {
      nonPlain += e != kSymbolBit;
    } else {
      EXPECT_LE(e, 13050) << i;
    }
  }
  EXPECT_EQ(nonPlain, 9);  // 333, 353, 3926, 4760, 20308, 20310, 20311, 20312, 20652
  const int ninth[] = {333, 353, 3926, 4760, 20308 - 11962, 20310 - 11962, 20311 - 11962, 20312 - 11962,
                       20652 - 11962};
  const int common[] = {186, 187, 189, 190, 182, 183, 184, 185, 188};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TEL2TCA_tab[ninth[i]], kSymbolBit + common[i]) << ninth[i];

  // The symbol part's symbol-area entries are the inverse of the telegraph symbol area.
  int symbolEntries = 0;
  for (int key = 0; key < kSymbolPart; ++key) {
    const std::uint16_t e = TCA2TEL_tab[key];
    if (!(e & kSymbolBit)) continue;
    ++symbolEntries;
    const int s = (e & 0x7FFF) - 7903;
    ASSERT_GE(s, 0);
    ASSERT_LE(s, 134);
    EXPECT_EQ(TEL2TCA_tab[7903 + s], kSymbolBit + key) << key;
  }
  EXPECT_EQ(symbolEntries, 133);
  EXPECT_EQ(*std::max_element(TEL2TCA_tab.begin(), TEL2TCA_tab.end(),
                              [](std::uint16_t a, std::uint16_t b) {
                                return (a & kSymbolBit ? 0 : a) < (b & kSymbolBit ? 0 : b);
                              }),
            13047);
}

// TCA orders with a telegraph number of their own (order 0, and every entry that is neither 1,
// 0 nor a symbol-area number), and those among them whose number leads back to them.
struct RoundTripCount {
  int own = 0;
  int back = 0;
};

RoundTripCount CountRoundTrips() {
  RoundTripCount count;
  for (Order t = 0; t <= 13050; ++t) {
    const std::uint16_t e = TCA2TEL_tab[kSymbolPart + t];
    if (t != 0 && (e <= 1 || (e & kSymbolBit))) continue;
    ++count.own;
    count.back += TEL2TCA(TCA2TEL(t)) == t;
  }
  return count;
}

// The public data give only part of the tables: Unihan's Taiwan telegraph numbers fill most of
// the main region, but nothing gives the second region or most of the symbol part, which keep
// "no counterpart". The full tables would have 7269 main-region and 5083 second-region entries
// in the character part (696 of value 1), 297 second-region and 232 main-region entries in the
// symbol part (264 of value 1, 18 of value 0), 641 main-region and 3407 second-region numbers
// without a TCA character, and 12353 orders of which all but 10 lead back. These are the figures
// of the generated tables.
TEST(TcaTel, GeneratedTableFigures) {
  int mainRegion = 0, secondRegion = 0, ones = 0, zeros = 0, symbolArea = 0;
  for (int t = 0; t <= 13050; ++t) {
    const std::uint16_t e = TCA2TEL_tab[kSymbolPart + t];
    if (e & kSymbolBit) {
      ++symbolArea;
    } else if (e & kSecondBit) {
      ++secondRegion;
    } else if (e <= 1) {
      (e == 1 ? ones : zeros) += 1;
    } else {
      ++mainRegion;
    }
  }
  EXPECT_EQ(mainRegion, 7205);
  EXPECT_EQ(secondRegion, 0);
  EXPECT_EQ(ones, 5843);
  EXPECT_EQ(zeros, 2);
  EXPECT_EQ(symbolArea, 1);

  const auto symbols = std::vector<std::uint16_t>(TCA2TEL_tab.begin(), TCA2TEL_tab.begin() + kSymbolPart);
  EXPECT_EQ(std::count_if(symbols.begin(), symbols.end(), [](std::uint16_t e) { return e & kSecondBit; }), 2);
  EXPECT_EQ(std::count(symbols.begin(), symbols.end(), 1), 807);
  EXPECT_EQ(std::count(symbols.begin(), symbols.end(), 0), 1);

  const auto withoutTca = [](int first, int last) {
    return std::count_if(TEL2TCA_tab.begin() + first, TEL2TCA_tab.begin() + last + 1,
                         [](std::uint16_t e) { return e & kSymbolBit; });
  };
  EXPECT_EQ(withoutTca(0, 7902), 695);
  EXPECT_EQ(withoutTca(8038, 16527), 8481);

  const RoundTripCount count = CountRoundTrips();
  EXPECT_EQ(count.own, 7206);
  EXPECT_EQ(count.back, 7206);
}

}  // namespace
}  // namespace wenmap
