#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/gp_esc.h"
#include "driver/alter.h"
#include "driver/wenmap.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

TEST(Alter, UnregisteredCodeSetsCopyTheLineAndFail) {
  const std::pair<std::int16_t, std::int16_t> pairs[] = {{8, 0}, {0, 8}, {-1, 0}, {0, -1}, {100, 100}};
  for (const auto& [in, out] : pairs) {
    Ctrl = Bytes(1, 2, 3, 4);
    std::int16_t status = 0;
    EXPECT_EQ(test::AlterOnce("\xA4\x40 abc\n", in, out, &status), "\xA4\x40 abc\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Ctrl, CodeWord{}) << "the held bytes are cleared even by a failing call";
  }
}

TEST(Alter, Big5ToBig5KeepsCharactersAndSingleBytesAndReplacesInvalidCodes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"\xA4\x40\xC6\x7E\xC9\x40\xF9\xD5\xA1\x40\n", "\xA4\x40\xC6\x7E\xC9\x40\xF9\xD5\xA1\x40\n"},
      {"\x01\x1B\x7F\n", "\x01\x1B\x7F\n"},
      {"\xA3\xE1|\xC7\x40|\xF9\xD6\n", "\xA1\x40|\xA1\x40|\xA1\x40\n"},
      {"\xA4\n", "\xA4\n"},    // a lead byte before the newline is a single byte too
      {"end\xA4", "end\xA4"},  // a lone lead byte at the end stays a single byte
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(test::AlterOnce(line, kBig5, kBig5), expected) << line;
}

// Every output set writes its image of the first symbol for an invalid code, and for an order
// that it cannot encode, instead of a zero byte.
TEST(Alter, InvalidCodesBecomeTheOutputSetsFirstSymbol) {
  const std::pair<std::int16_t, std::string> expected[] = {
      {kBig5, "\xA1\x40"},        {kIbm5550, "\x81\x40"}, {kNscInternal, "\xA1\xA1"},
      {kEuc, "\xA1\xA1"},         {kTca, "\x81\x30"},     {kTelegraph, "\xF5\xD1"},
      {kIbmHost, "\x0E\x40\x40"}, {kNscProtocol, "\x0E\x21\x21"},  // still in SO: the input never left SI
  };
  for (const auto& [out, bytes] : expected) {
    ResetShiftState();
    EXPECT_EQ(test::AlterOnce("\xFF\xFF", kBig5, out), bytes) << out;
  }
}

TEST(AlterText, ZeroBytesSplitTheTextAndAreKept) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("ab\0cd\n", 6), std::string("ab\0cd\n", 6)},
      {std::string("\0", 1), std::string("\0", 1)},
      {std::string("\xA4\0\x40\n", 4), std::string("\xA4\0\x40\n", 4)},  // no character spans a zero byte
      {std::string("\xA4\x40\0\0\xA3\xE1", 6), std::string("\xA4\x40\0\0\xA1\x40", 6)},
  };
  for (const auto& [text, expected] : cases) {
    std::string out = "kept:";
    ASSERT_EQ(AlterText(text, out, kBig5, kBig5), 0);
    EXPECT_EQ(out, "kept:" + expected);
  }
}

}  // namespace
}  // namespace wenmap
