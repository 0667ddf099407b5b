// Telegraph transforms, the telegraph steps of the symbol mapping and the generated tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codesets/tel.h"
#include "engine/registry.h"
#include "mappings/symbol.h"
#include "mappings/tca_tel.h"
#include "tests/test_support.h"

namespace wenmap {

using test::CarrySymbol;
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
      {kTca, 13051, -10000}, {kTca, -1, -10000},    {kBig5, 5411, 335},      {kBig5, 33, 335},
      {kBig5, 1412, 5073},
      {kNscProtocol, 14000, -10000},                {kNscInternal, 66, 22},  {kIbmHost, -10000, -10000},
  };
  for (const auto& c : cases) {
    const OrderTransform transform = TransformOf(kCodeSets[c.codeSet].family, Family::Telegraph);
    EXPECT_EQ(transform(c.from), c.to) << "from " << c.codeSet << " order " << c.from;
  }
  const Order firstTen[] = {1, 44, 2, 3, 35, 46, 55, 59, 86, 334};
  for (Order t = 0; t < 10; ++t) EXPECT_EQ(TcaToTelegraph(t), firstTen[t]) << t;
}

// A character without a telegraph number has no counterpart, like any other character that
// telegraph code cannot hold, and is written as the substitute F5D1 (its entry holds 0x9F08); TCA
// order 0 keeps its number 0001 and TCA order 13049 its own code number 7944.
TEST(TcaTel, MissingNumbersBecomeTheSubstitute) {
  struct Case {
    Order tca;
    Order telegraph;
    bool noNumber;
  };
  const Case cases[] = {
      {0, 1, false},         {13049, -2056, false}, {66, 22, false},  {5513, -10000, true},
      {9392, -10000, true},  {13050, -10000, true}, {13051, -10000, true}, {-1, -10000, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TcaToTelegraph(c.tca), c.telegraph) << c.tca;
    EXPECT_EQ(TcaOrderHasNoTelegraphNumber(c.tca), c.noNumber) << c.tca;
  }
  struct SymbolCase {
    int key;
    Order telegraph;
    bool noNumber;
  };
  const SymbolCase symbols[] = {
      {0, -2056, false},  {4, -2042, false}, {564, 1, false},     {186, 333, false}, {1, -10000, true},
      {3, -10000, true},  {5, -10000, true}, {944, -10000, true}, {-1, -10000, true},
  };
  for (const auto& c : symbols) {
    EXPECT_EQ(telegraph::SymbolOrder(c.key), c.telegraph) << c.key;
    EXPECT_EQ(SymbolHasNoTelegraphNumber(c.key), c.noNumber) << c.key;
  }
  // BIG5 ，「」『』、。 have no telegraph number: each becomes F5D1, as an invalid code does.
  EXPECT_EQ(test::ConvertText("\xA1\x41\xA1\x75\xA1\x76\xA1\x79\xA1\x7A\xA1\x42\xA1\x43\n", kBig5, kTelegraph),
            "\xF5\xD1\xF5\xD1\xF5\xD1\xF5\xD1\xF5\xD1\xF5\xD1\xF5\xD1\n");
}

// Unihan files the Taiwan number of these characters under a variant form that is not a TCA
// character; the characters take it, and the number leads back to them.
TEST(TcaTel, CharactersTakeTheNumberOfAVariantForm) {
  struct Case {
    const char* big5;
    Order number;
  };
  const Case cases[] = {
      {"\xBB\xA1", 6141},  // 說 (説, kZVariant)
      {"\xA4\xE1", 2073},  // 戶 (戸, kZVariant)
      {"\xAC\xB0", 3634},  // 為 (爲, kSemanticVariant)
      {"\xA7\x59", 613},   // 即 (卽, kSemanticVariant)
      {"\xB1\xD2", 796},   // 啟 (啓, kSemanticVariant)
  };
  for (const auto& c : cases) {
    const std::string telegraph = test::Text(telegraph::FromOrder(c.number));
    EXPECT_EQ(test::ConvertText(std::string(c.big5) + "\n", kBig5, kTelegraph), telegraph + "\n") << c.number;
    EXPECT_EQ(test::ConvertText(telegraph + "\n", kTelegraph, kBig5), std::string(c.big5) + "\n") << c.number;
  }
}

// The radical forms of the NSC symbol area (common symbols 564 ... 776, radical order, radical 34
// left out) take the number of their ideograph; so do the symbols that are ideographs themselves
// and the symbols that the nine telegraph numbers of TelegraphToTcaTable name.
TEST(TcaTel, SymbolsTakeTheNumberOfTheirIdeograph) {
  struct Case {
    int key;
    Order telegraph;
  };
  const Case cases[] = {
      {564, 1},       // radical 1 一
      {572, 86},      // radical 9 人
      {571, 71},      // radical 8 亠
      {598, 1119},    // radical 36 夕, after the gap
      {599, 1129},    // radical 37 大
      {625, 2073},    // radical 63 戶, through its variant form
      {776, 7900},    // radical 214 龠
      {183, 20310}, {184, 20311}, {185, 20312}, {186, 333},  {187, 353}, {188, 20652},
      {189, 3926},  {190, 4760},  {182, 20308},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CarrySymbol(kNscInternal, kTelegraph, static_cast<Order>(-10000 + c.key)), c.telegraph) << c.key;
  }
  // Telegraph numbers follow radical order, so the radical forms' numbers rise with them.
  Order previous = 0;
  for (int key = 564; key <= 776; ++key) {
    if (SymbolHasNoTelegraphNumber(key)) continue;
    const Order number = telegraph::SymbolOrder(key);
    EXPECT_GT(number, previous) << key;
    previous = number;
  }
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
    EXPECT_EQ(TelegraphToTca(n), mainRegion[n]) << n;
    EXPECT_EQ(TelegraphToTca(static_cast<Order>(20000 + n)), secondRegion[n]) << 20000 + n;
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
      {kNscInternal, kTelegraph, 0, -2056},   {kNscInternal, kTelegraph, 1, -10000},
      {kNscInternal, kTelegraph, 3, -10000},  {kNscInternal, kTelegraph, 4, -2042},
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
    EXPECT_EQ(CarrySymbol(c.in, c.out, static_cast<Order>(-10000 + c.symbol)), c.order)
        << c.in << "->" << c.out << " symbol " << c.symbol;
  }
}

// Every telegraph symbol goes to its common index and, but for the three that share index 0,
// back to itself.
TEST(TcaTel, TelegraphSymbolsComeBack) {
  for (int s = 0; s < 135; ++s) {
    const Order back = CarrySymbol(kTelegraph, kTelegraph, static_cast<Order>(-10000 + s));
    const bool sharesZero = s == 41 || s == 54 || s == 103;
    EXPECT_EQ(back, sharesZero ? -2056 : -2097 + s) << s;
  }
}

TEST(TcaTel, UnencodableOrderBecomesSymbolFortyOne) {
  EXPECT_EQ(kCodeSets[kTelegraph].substitute, Bytes(0xF5, 0xD1));
  EXPECT_EQ(test::ConvertText("\xA3\xE2" "a\n", kBig5, kTelegraph), "\xF5\xD1" "a\n");  // an invalid BIG5 code
}

// Properties of the tables that hold whatever the data.
TEST(TcaTel, TableLayout) {
  for (std::uint16_t e : TcaToTelegraphTable) EXPECT_NE(e & (kSymbolBit | kSecondBit), kSymbolBit | kSecondBit) << e;
  int nonPlain = 0;
  for (std::size_t i = 0; i < TelegraphToTcaTable.size(); ++i) {
    const std::uint16_t e = TelegraphToTcaTable[i];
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
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TelegraphToTcaTable[ninth[i]], kSymbolBit + common[i]) << ninth[i];

  // The symbol part's symbol-area entries are the inverse of the telegraph symbol area.
  int symbolEntries = 0;
  for (int key = 0; key < kSymbolPart; ++key) {
    const std::uint16_t e = TcaToTelegraphTable[key];
    if (!(e & kSymbolBit) || SymbolHasNoTelegraphNumber(key)) continue;
    ++symbolEntries;
    const int s = (e & 0x7FFF) - 7903;
    ASSERT_GE(s, 0);
    ASSERT_LE(s, 134);
    EXPECT_EQ(TelegraphToTcaTable[7903 + s], kSymbolBit + key) << key;
  }
  EXPECT_EQ(symbolEntries, 133);
  EXPECT_EQ(*std::max_element(TelegraphToTcaTable.begin(), TelegraphToTcaTable.end(),
                              [](std::uint16_t a, std::uint16_t b) {
                                return (a & kSymbolBit ? 0 : a) < (b & kSymbolBit ? 0 : b);
                              }),
            13047);
}

// TCA orders with a telegraph number of their own (every entry that holds a number, not a
// symbol-area code number), and those among them whose number leads back to them.
struct RoundTripCount {
  int own = 0;
  int back = 0;
};

RoundTripCount CountRoundTrips() {
  RoundTripCount count;
  for (Order t = 0; t <= 13050; ++t) {
    if (TcaOrderHasNoTelegraphNumber(t) || (TcaToTelegraphTable[kSymbolPart + t] & kSymbolBit)) continue;
    ++count.own;
    count.back += TelegraphToTca(TcaToTelegraph(t)) == t;
  }
  return count;
}

// The public data give only part of the tables: Unihan's Taiwan telegraph numbers, with those
// filed under a variant form, fill most of the main region, but nothing gives the second region
// or most of the symbol part, which keep "no number" (the substitute 0x9F08). The full tables
// would have 7269 main-region and 5083 second-region entries in the character part, 297
// second-region and 232 main-region entries in the symbol part (besides 0 and 1), 641
// main-region and 3407 second-region numbers without a TCA character, and 12353 orders of which
// all but 10 lead back. These are the figures of the generated tables.
TEST(TcaTel, GeneratedTableFigures) {
  // Kinds of entry: no number, symbol-area code number, second region, number 0001, other main region.
  struct Kinds {
    int noNumber = 0, symbolArea = 0, secondRegion = 0, one = 0, mainRegion = 0;
    bool operator==(const Kinds&) const = default;
  };
  const auto kindsOf = [](int first, int last, bool (*noNumber)(int)) {
    Kinds k;
    for (int i = first; i <= last; ++i) {
      const std::uint16_t e = TcaToTelegraphTable[i];
      if (noNumber(i - first)) {
        ++k.noNumber;
      } else if (e & kSymbolBit) {
        ++k.symbolArea;
      } else if (e & kSecondBit) {
        ++k.secondRegion;
      } else {
        (e == 1 ? k.one : k.mainRegion) += 1;
        EXPECT_NE(e, 0) << i;
      }
    }
    return k;
  };
  const Kinds characters = kindsOf(kSymbolPart, kSymbolPart + 13050,
                                   [](int t) { return TcaOrderHasNoTelegraphNumber(static_cast<Order>(t)); });
  EXPECT_EQ(characters, (Kinds{.noNumber = 5782, .symbolArea = 1, .secondRegion = 0, .one = 1, .mainRegion = 7267}));
  const Kinds symbols = kindsOf(0, kSymbolPart - 1, SymbolHasNoTelegraphNumber);
  EXPECT_EQ(symbols, (Kinds{.noNumber = 588, .symbolArea = 133, .secondRegion = 6, .one = 1, .mainRegion = 216}));

  const auto withoutTca = [](int first, int last) {
    return std::count_if(TelegraphToTcaTable.begin() + first, TelegraphToTcaTable.begin() + last + 1,
                         [](std::uint16_t e) { return e & kSymbolBit; });
  };
  EXPECT_EQ(withoutTca(0, 7902), 633);
  EXPECT_EQ(withoutTca(8038, 16527), 8481);

  const RoundTripCount count = CountRoundTrips();
  EXPECT_EQ(count.own, 7268);
  EXPECT_EQ(count.back, 7268);
}

}  // namespace
}  // namespace wenmap
