// Every code and every order of a code set through its own routines and back, with the codes
// that do not come back stated per set; every character of a code set through the wenmap
// executable into another set and back: one table of trips, each with the characters that come
// back as another.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codesets/peer_codes_tab.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {

using test::CarrySymbol;
namespace {

// Orders first ... last, whose codes read back as readsAs and on, as invalid codes when readsAs is
// kInvalid, or as scalar orders of other characters when it is kOtherScalarOrders.
struct OneWay {
  Order first, last, readsAs;
};
constexpr Order kOtherScalarOrders = kFirstScalarOrder;

struct OrderRange {
  Order first, last;
};

// What a code set's code-to-order and order-to-code routines promise each other, stated from its
// byte layout.
struct CodeLayout {
  std::vector<OrderRange> encoded;  // the orders that have a code; no other order has one
  std::vector<OneWay> oneWay;       // the encoded orders whose codes do not come back as themselves
  int shortCodes;                   // the codes of one or two bytes it reads
  int longestCode;                  // in bytes
  HoldsScalarStep heldScalars = nullptr;  // the scalar orders it encodes beyond `encoded`
};

constexpr OrderRange kSingleBytes = {-1000, -745};

// The set's areas and, one order each, the codes beyond them that its peer reads.
template <std::size_t N>
std::vector<OrderRange> WithPeerCodes(std::vector<OrderRange> areas, const PeerCode (&codes)[N]) {
  for (const PeerCode& code : codes) areas.push_back({ScalarOrder(code.scalar), ScalarOrder(code.scalar)});
  return areas;
}

// No layout for NSC with protocol: its codes carry shift bytes and read by the shift state, and
// nscp_test sends every order through its stream and back.
const auto kLayouts = test::PerSet<std::optional<CodeLayout>>(
    // BIG5: 442 symbols and the 41 codes of the extension after them, 5401 frequent and 7652 less
    // frequent characters; the user-defined areas 8140-A0FE, C6A1-C8FE and FA40-FEFE as U+E000 ...
    // U+F848.
    CodeLayout{{kSingleBytes, {-10000, -9518}, {0, 13052}, {ScalarOrder(0xE000), ScalarOrder(0xF848)}},
               {},
               256 + 442 + 41 + 5401 + 7652 + 32 * 157 + (94 + 2 * 157) + 5 * 157,
               2},
    // IBM 5550: 1914 symbols; the 33 user-defined rows DB40-FBFC as U+E000 ... U+F83B, and the
    // three characters A8CA D1C5 D1C6.
    CodeLayout{WithPeerCodes({kSingleBytes, {-10000, -8087}, {0, 13052}, {ScalarOrder(0xE000), ScalarOrder(0xF83B)}},
                             kIbm5550PeerCodes),
               {},
               256 + 1914 + 5401 + 7652 + 33 * 188 + 3,
               2},
    // NSC internal code: 3135 symbols, 5401 and 7650 characters, plane 2 with a low second byte.
    CodeLayout{{kSingleBytes, {-10000, -6866}, {0, 13050}}, {}, 256 + 3135 + 5401 + 7650, 2},
    // EUC: plane 2 in four bytes, and the characters of planes 3 to 7 and 15 as scalar orders.
    CodeLayout{{kSingleBytes, {-10000, -6866}, {0, 13050}}, {}, 256 + 3135 + 5401, 4, euc::HoldsScalar},
    // TCA.
    CodeLayout{{kSingleBytes, {-10000, -6866}, {0, 13050}}, {}, 256 + 3135 + 5401 + 7650, 2},
    // Telegraph code: numbers 0 ... 7902 of the main region and 20000 ... 28489 of the second; the
    // 135 symbols are written from their code numbers 7903 ... 8037 (or those less 10000) and read
    // as symbol orders.
    CodeLayout{{kSingleBytes, {-2097, -1963}, {0, 8037}, {20000, 28489}},
               {{-2097, -1963, -10000}, {7903, 8037, -10000}},
               256 + 7903 + 135 + 8490, 2},
    // IBM host: it writes the symbols of rows 0x47 to 0x4B (orders -8871 ... -8087) and of them
    // reads only the 29 small and vertical forms 4741 ... 475D and the 33 control pictures
    // 4781 ... 47A1; it reads the 1128 symbols before them and 4040, order -10000, and the 213
    // radicals of rows 0x48 and 0x49 (4841 ... 4959) as the ideographs they are. The 33
    // user-defined rows C241-E2FD are U+E000 ... U+F83B; 4180 and three characters after the
    // character areas (68CB 91C6 91C7) are read too.
    CodeLayout{WithPeerCodes({kSingleBytes, {-10000, -8087}, {0, 13052}, {ScalarOrder(0xE000), ScalarOrder(0xF83B)}},
                             kIbmHostPeerCodes),
               {{-8842, -8809, kInvalid}, {-8775, -8684, kInvalid}, {-8683, -8471, kOtherScalarOrders},
                {-8470, -8087, kInvalid}},
               256 + 1 + 1128 + 29 + 33 + 5401 + 7652 + 33 * 188 + 213 + 4,
               2},
    std::nullopt,
    // UTF-8: ASCII and every scalar value but the surrogates; 1920 scalars in two bytes.
    CodeLayout{{{-1000, -873}, {0x80, 0xD7FF}, {0xE000, kLastScalar}}, {}, 128 + 1920, 4},
    // No layout for BIG5-HKSCS: its extension reads as scalar orders, by glibc's table, and
    // big5hkscs_test takes every code and every character of that table both ways.
    std::nullopt,
    // BIG5-UAO: its extension's codes read as scalar orders, several as one; big5uao_test checks them.
    std::nullopt);

// The bytes of a code up to its last non-zero byte.
int LengthOf(CodeWord code) {
  int length = 4;
  while (length > 0 && code.Byte[length - 1] == 0) --length;
  return length;
}

bool Encoded(const CodeLayout& layout, Order order) {
  if (IsScalarOrder(order) && layout.heldScalars != nullptr && layout.heldScalars(ScalarOfScalarOrder(order))) return true;
  for (const OrderRange& range : layout.encoded) {
    if (order >= range.first && order <= range.last) return true;
  }
  return false;
}

// The order the code of `order` reads back as.
Order ReadsAs(const CodeLayout& layout, Order order) {
  for (const OneWay& way : layout.oneWay) {
    if (order >= way.first && order <= way.last) {
      return way.readsAs == kInvalid || way.readsAs == kOtherScalarOrders ? way.readsAs : way.readsAs + order - way.first;
    }
  }
  return order;
}

// The order the encoder writes the code of the read order `order` from.
Order WrittenFrom(const CodeLayout& layout, Order order) {
  for (const OneWay& way : layout.oneWay) {
    if (way.readsAs != kInvalid && way.readsAs != kOtherScalarOrders && order >= way.readsAs &&
        order <= way.readsAs + way.last - way.first) {
      return way.first + order - way.readsAs;
    }
  }
  return order;
}

// Every order from -65536 to one past the last scalar value, and every scalar order: the orders the
// layout encodes have a code of their length that reads back as the layout says, and no other order
// has a code.
void ExpectEveryOrderComesBack(const CodeSet& set, const CodeLayout& layout) {
  for (Order order = -0x10000; order <= ScalarOrder(kLastScalar + 1); ++order) {
    if (order == kLastScalar + 2) order = kFirstScalarOrder;
    const CodeWord code = test::CodeOf(set, order);
    if (!Encoded(layout, order)) {
      ASSERT_TRUE(code.zero()) << "order " << order << " code " << test::Hex(code);
      continue;
    }
    if (IsSingleByteOrder(order)) {
      ASSERT_EQ(code, Bytes(static_cast<std::uint8_t>(order - kSingleByteBase))) << "order " << order;
    } else {
      ASSERT_GE(LengthOf(code), 2) << "order " << order << " code " << test::Hex(code);
      ASSERT_LE(LengthOf(code), layout.longestCode) << "order " << order << " code " << test::Hex(code);
    }
    if (ReadsAs(layout, order) == kOtherScalarOrders) {
      ASSERT_TRUE(IsScalarOrder(test::OrderOf(set, code))) << "order " << order << " code " << test::Hex(code);
    } else {
      ASSERT_EQ(test::OrderOf(set, code), ReadsAs(layout, order)) << "order " << order << " code " << test::Hex(code);
    }
  }
}

// Every code of one or two bytes that the set reads is the code its encoder writes for that
// order: one code per character.
void ExpectEveryShortCodeComesBack(const CodeSet& set, const CodeLayout& layout) {
  int read = 0;
  for (int first = 0; first <= 0xFF; ++first) {
    for (int second = 0; second <= 0xFF; ++second) {
      const CodeWord code = Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
      const Order order = test::OrderOf(set, code);
      if (order == kInvalid) continue;
      ++read;
      ASSERT_EQ(test::CodeOf(set, WrittenFrom(layout, order)), code) << "code " << test::Hex(code) << " order " << order;
    }
  }
  EXPECT_EQ(read, layout.shortCodes);
}

TEST(RoundTrip, EveryCodeAndEveryOrderOfASetComesBack) {
  for (int set = 0; set < kCodeSetCount; ++set) {
    if (!kLayouts[set]) continue;
    SCOPED_TRACE(kCodeSets[set].name);
    ExpectEveryOrderComesBack(kCodeSets[set], *kLayouts[set]);
    ExpectEveryShortCodeComesBack(kCodeSets[set], *kLayouts[set]);
  }
}


using Changes = std::map<std::string, std::string>;

// The two second copies of BIG5 (C94A of A461, DDFC of DCD1) have one NSC character only and come
// back as the first copy.
const Changes kBig5Duplicates = {{"\xC9\x4A", "\xA4\x61"}, {"\xDD\xFC", "\xDC\xD1"}};

// Telegraph numbers whose character does not lead back to them, and the number it gives instead:
// the second number of a character that has two, and second-region numbers whose characters have
// only a main-region number (12997 gives 7829).
const std::map<Order, Order> kTelegraphOneWay = {{7775, 1057}, {20003, 1761}, {28489, 7829}};
// Numbers whose character has no number to lead back to, and so gives the substitute: the Taiwan
// number of TCA order 5513, which is known to have none of its own, and second-region numbers.
const Order kTelegraphToSubstitute[] = {1315, 20001, 20002, 20004, 20005, 20006, 20008, 20009};

// The IBM 5550 copies of the BIG5 duplicates (A94A, BAA3) come back through Unicode as the first
// copy too.
const Changes kIbmDuplicates = {{"\xA9\x4A", "\x8C\x61"}, {"\xBA\xA3", "\xB9\x97"}};

// The numerals ten and thirty of the symbol area (BIG5 A2CC, A2CE) are U+5341 and U+5345 in
// Unicode, the characters 十 and 卅 (BIG5 A451, A4CA), and come back as those characters.
const Changes kNumeralsBig5 = {{"\xA2\xCC", "\xA4\x51"}, {"\xA2\xCE", "\xA4\xCA"}};
const Changes kNumeralsIbm5550 = {{"\x89\x49", "\x8C\x51"}, {"\x89\x4B", "\x8C\xA9"}};
const Changes kNumeralsNsc = {{"\xA4\xBE", "\xC4\xB2"}, {"\xA4\xC0", "\xC5\xAB"}};
const Changes kNumeralsTca = {{"\x82\xBD", "\x92\xB1"}, {"\x82\xBF", "\x93\x41"}};
const Changes kNumeralsNscProtocol = {{"\x0E\x24\x3E\x0F", "\x0E\x44\x32\x0F"},
                                      {"\x0E\x24\x40\x0F", "\x0E\x45\x2B\x0F"}};
// IBM host, framed by SO and SI: the two numerals, then the two duplicates.
const Changes kIbmHostChanges = {{"\x0E\x45\x4A\x0F", "\x0E\x4C\x52\x0F"}, {"\x0E\x45\x4C\x0F", "\x0E\x4C\xAA\x0F"},
                                 {"\x0E\x69\x4B\x0F", "\x0E\x4C\x62\x0F"}, {"\x0E\x7A\xA4\x0F", "\x0E\x79\x98\x0F"}};

// IBM 5550 symbols that x-IBM948 reads as ideographs (the numerals, the radicals of rows 0x87 and
// 0x88) are those ideographs in UTF-8, and come back as the IBM 5550 character where it has one.
Changes Ibm5550IdeographSymbols() {
  Changes changes;
  for (int s = 0; s < kIbm5550Symbols; ++s) {
    const std::uint32_t scalar = kIbm5550Peers.ScalarOfSymbol(s);
    const Order nsc = scalar == 0 ? kNoNscCounterpart : UnicodeToNsc(static_cast<Order>(scalar));
    const Order character = nsc >= 0 ? NscToIbm(nsc) : kFirstSymbol;
    if (character == kFirstSymbol || CarrySymbol(kIbm5550, kIbm5550, kFirstSymbol + s) != kFirstSymbol + s) continue;
    changes[test::Text(test::CodeOf(kCodeSets[kIbm5550], kFirstSymbol + s))] = test::Text(test::CodeOf(kCodeSets[kIbm5550], character));
  }
  return changes;
}

// The private-use cells of IBM 5550 (8AA7 ... 8AAA) are the BIG5 symbols of their place in UTF-8,
// ︳ ╴ ︴ ﹏, which read back as the cells where x-IBM948 has those characters.
const Changes kIbm5550PrivateUseCells = {
    {"\x8A\xA7", "\x8A\xB5"}, {"\x8A\xA8", "\x8A\xB6"}, {"\x8A\xA9", "\x8A\xBB"}, {"\x8A\xAA", "\x8A\xBC"}};

Changes With(Changes changes, const Changes& more) {
  changes.insert(more.begin(), more.end());
  return changes;
}

std::string CodeOf(int set, Order order) { return test::Text(test::CodeOf(kCodeSets[set], order)); }

Changes TelegraphOneWay() {
  Changes changes;
  for (const auto& [from, to] : kTelegraphOneWay) changes[CodeOf(kTelegraph, from)] = CodeOf(kTelegraph, to);
  for (const Order from : kTelegraphToSubstitute) {
    changes[CodeOf(kTelegraph, from)] = test::Text(kCodeSets[kTelegraph].substitute);
  }
  return changes;
}

// Every character of the set: the telegraph numbers that have one, or the orders of the set's
// characters, and with `symbols` first the symbols that the set keeps from itself to itself.
std::vector<std::string> Characters(int set, bool symbols) {
  std::vector<std::string> codes;
  if (kCodeSets[set].family == Family::Telegraph) {
    const OrderTransform toTca = TransformOf(Family::Telegraph, Family::Nsc);
    for (Order n = 0; n <= kLastSecondNumber; n = n == kLastMainNumber ? kFirstSecondNumber : n + 1) {
      if (toTca(n) != kFirstSymbol) codes.push_back(CodeOf(set, n));
    }
    return codes;
  }
  for (int s = 0; symbols && s < kCommonSymbols; ++s) {
    if (CarrySymbol(set, set, kFirstSymbol + s) == kFirstSymbol + s) codes.push_back(CodeOf(set, kFirstSymbol + s));
  }
  const Order last = kCodeSets[set].family == Family::Ibm ? kIbmLastLessFrequent : kNscLastLessFrequent;
  for (Order order = 0; order <= last; ++order) codes.push_back(CodeOf(set, order));
  return codes;
}

std::string Letter(int set) { return std::string(1, test::kLetters[set]); }

// The characters of Characters() one to a line. A set whose writer keeps shift state gets the
// characters of its family's plain set, converted by wenmap, so that each line is framed as its
// writer frames it.
std::vector<std::string> Lines(const test::TempDir& dir, int set, bool symbols) {
  if (!kCodeSets[set].statefulReader) return Characters(set, symbols);
  const int plain = kCodeSets[set].family == Family::Ibm ? kBig5 : kEuc;
  test::WriteLines(dir / "plain", Characters(plain, symbols));
  EXPECT_EQ(test::RunWenmap({Letter(plain), "plain", Letter(set), "framed"}, dir.path()).status, 0);
  return test::ReadLines(dir / "framed");
}

struct Trip {
  int start, via;
  int perLine;  // characters on a line
  bool symbols;
  Changes changes;
};

TEST(RoundTrip, EveryCharacterComesBack) {
  const Trip trips[] = {
      {kBig5, kTca, 1, false, kBig5Duplicates},         {kBig5, kNscInternal, 1, false, kBig5Duplicates},
      {kBig5, kEuc, 1, false, kBig5Duplicates},         {kEuc, kNscInternal, 1, false, {}},
      {kNscInternal, kBig5, 1, false, {}},              {kTca, kBig5, 1, false, {}},
      {kBig5, kNscProtocol, 1, false, kBig5Duplicates}, {kBig5, kNscProtocol, 50, false, kBig5Duplicates},
      {kBig5, kIbmHost, 1, false, {}},                  {kBig5, kIbmHost, 50, false, {}},
      {kBig5, kIbm5550, 1, false, {}},                  {kBig5, kIbm5550, 50, false, {}},
      {kEuc, kNscProtocol, 1, true, {}},                {kEuc, kNscProtocol, 50, true, {}},
      {kTelegraph, kBig5, 1, false, TelegraphOneWay()},
      {kBig5, kUtf8, 1, true, With(kBig5Duplicates, kNumeralsBig5)},
      {kIbm5550, kUtf8, 1, true,
       With(With(With(kIbmDuplicates, kNumeralsIbm5550), Ibm5550IdeographSymbols()), kIbm5550PrivateUseCells)},
      {kNscInternal, kUtf8, 1, true, kNumeralsNsc},
      {kEuc, kUtf8, 1, true, kNumeralsNsc},
      {kTca, kUtf8, 1, true, kNumeralsTca},
      {kTelegraph, kUtf8, 1, false, TelegraphOneWay()},
      {kIbmHost, kUtf8, 1, true, kIbmHostChanges},
      {kNscProtocol, kUtf8, 1, true, kNumeralsNscProtocol},
  };
  test::TempDir dir;
  for (const Trip& trip : trips) {
    SCOPED_TRACE(testing::Message() << test::kLetters[trip.start] << " to " << test::kLetters[trip.via]
                                    << " and back, " << trip.perLine << " to a line");
    const std::vector<std::string> characters = Lines(dir, trip.start, trip.symbols);
    std::string text, expected;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const auto change = trip.changes.find(characters[i]);
      text += characters[i];
      expected += change == trip.changes.end() ? characters[i] : change->second;
      if ((i + 1) % trip.perLine == 0 || i + 1 == characters.size()) {
        text += '\n';
        expected += '\n';
      }
    }
    test::WriteFile(dir / "start", text);
    const std::string letters[] = {Letter(trip.start), Letter(trip.via)};
    ASSERT_EQ(test::RunWenmap({letters[0], "start", letters[1], "via"}, dir.path()).status, 0);
    ASSERT_EQ(test::RunWenmap({letters[1], "via", letters[0], "back"}, dir.path()).status, 0);
    const std::string back = test::ReadFile(dir / "back");
    if (trip.perLine == 1) {
      // Character by character, so that a failure names the characters.
      const std::vector<std::string> lines = test::ReadLines(dir / "back");
      ASSERT_EQ(lines.size(), characters.size());
      Changes changes;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != characters[i]) changes[characters[i]] = lines[i];
      }
      EXPECT_EQ(changes, trip.changes);
    }
    EXPECT_TRUE(back == expected);
  }
}

// Every scalar value that a set holds (what its characters and symbols become in UTF-8) through
// the set and back.
TEST(RoundTrip, EveryScalarASetHoldsComesBack) {
  test::TempDir dir;
  for (int set = 0; set < kCodeSetCount; ++set) {
    if (set == kUtf8) continue;
    SCOPED_TRACE(testing::Message() << "U to " << test::kLetters[set] << " and back");
    test::WriteLines(dir / "codes", Lines(dir, set, true));
    ASSERT_EQ(test::RunWenmap({Letter(set), "codes", "U", "held"}, dir.path()).status, 0);
    std::vector<std::string> held;
    for (const std::string& line : test::ReadLines(dir / "held")) {
      if (line != "\xEF\xBF\xBD") held.push_back(line);
    }
    test::WriteLines(dir / "start", held);
    ASSERT_EQ(test::RunWenmap({"U", "start", Letter(set), "via"}, dir.path()).status, 0);
    ASSERT_EQ(test::RunWenmap({Letter(set), "via", "U", "back"}, dir.path()).status, 0);
    const std::vector<std::string> back = test::ReadLines(dir / "back");
    ASSERT_EQ(back.size(), held.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (back[i] != held[i]) changed.push_back(test::Hex(held[i]) + " -> " + test::Hex(back[i]));
    }
    // The characters of the telegraph numbers that do not lead back have no number of their own
    // and come back as the telegraph substitute, a space (U+3000) in Unicode.
    std::vector<std::string> expected;
    for (const Order n : kTelegraphToSubstitute) {
      if (set == kTelegraph) expected.push_back(test::Hex(test::Text(utf8::FromOrder(NscToUnicode(TelegraphToTca(n))))) + " -> E38080");
    }
    EXPECT_EQ(changed, expected);
    EXPECT_FALSE(held.empty());
  }
}

}  // namespace
}  // namespace wenmap
