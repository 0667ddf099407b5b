// Telegraph text through the whole program: numbers to BIG5 and back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codec/tca_tel.h"
#include "codec/tel.h"
#include "driver/alter.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

// F5D1, telegraph symbol 41 (code number 7944), as read back: the substitute.
constexpr Order kSubstitute = -10000 + 41;

// Numbers whose character does not lead back to them, and what it gives instead: the second
// number of a character that has two; the Taiwan number of TCA order 5513, which is known to have
// no number of its own; and the second-region numbers, whose characters have no second-region
// entry of their own (12997 gives 7829, its main-region number; the others have no number).
const std::map<Order, Order> kOneWayNumbers = {
    {7775, 1057},         {1315, kSubstitute},  {20001, kSubstitute}, {20002, kSubstitute},
    {20003, 1761},        {20004, kSubstitute}, {20005, kSubstitute}, {20006, kSubstitute},
    {20008, kSubstitute}, {20009, kSubstitute}, {28489, 7829},
};

TEST(TelConversion, EveryNumberWithACharacterComesBackThroughBig5) {
  std::vector<Order> numbers;
  OutNo = kBig5;
  for (int n = 0; n <= 28489; n = n == 7902 ? 20000 : n + 1) {
    if (TEL2TCA(static_cast<Order>(n)) != kFirstSymbol) numbers.push_back(static_cast<Order>(n));
  }
  std::vector<std::string> lines;
  for (Order n : numbers) lines.push_back(test::Text(TELcode(n)));
  const test::TempDir dir;
  const std::vector<std::string> back = test::WenmapLines(dir, 'B', 'L', test::WenmapLines(dir, 'L', 'B', lines));
  ASSERT_EQ(back.size(), numbers.size());

  std::map<Order, Order> oneWay;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Order n = numbers[i];
    if (back[i] == lines[i]) continue;
    ASSERT_EQ(back[i].size(), 2u) << n;
    oneWay[n] = TELorder(Bytes(static_cast<std::uint8_t>(back[i][0]), static_cast<std::uint8_t>(back[i][1])));
  }
  EXPECT_EQ(oneWay, kOneWayNumbers);
}

}  // namespace
}  // namespace wenmap
