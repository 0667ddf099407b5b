// Every character of a code set through the wenmap executable into another set and back: one
// table of trips, each with the characters that come back as another.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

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

std::string CodeOf(int set, Order order) {
  OutputShift shift;
  return test::Text(kCodeSets[set].code(order, shift));
}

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
    if (SymblTab(set, set, kFirstSymbol + s) == kFirstSymbol + s) codes.push_back(CodeOf(set, kFirstSymbol + s));
  }
  const Order last = kCodeSets[set].family == Family::Ibm ? kIbmLastLessFrequent : kNscLastLessFrequent;
  for (Order order = 0; order <= last; ++order) codes.push_back(CodeOf(set, order));
  return codes;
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
  };
  test::TempDir dir;
  for (const Trip& trip : trips) {
    SCOPED_TRACE(testing::Message() << test::kLetters[trip.start] << " to " << test::kLetters[trip.via]
                                    << " and back, " << trip.perLine << " to a line");
    const std::vector<std::string> characters = Characters(trip.start, trip.symbols);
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
    const std::string letters[] = {std::string(1, test::kLetters[trip.start]), std::string(1, test::kLetters[trip.via])};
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

}  // namespace
}  // namespace wenmap
