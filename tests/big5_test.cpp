#include <gtest/gtest.h>

#include "codesets/big5.h"

namespace wenmap {
namespace {

struct Big5Case {
  std::uint8_t lead, trail;
  Order order;
};

// Area boundaries, in both directions.
constexpr Big5Case kBoundaries[] = {
    {0xA1, 0x40, -10000}, {0xA1, 0x7E, -9938}, {0xA1, 0xA1, -9937}, {0xA3, 0xE0, -9560},
    {0xA4, 0x40, 0},      {0xC6, 0x7E, 5400},  {0xC9, 0x40, 5401},  {0xF9, 0xD5, 13052},
    // The euro sign after the control pictures, then the extension F9D6 ... F9FE.
    {0xA3, 0xE1, -9559},  {0xF9, 0xD6, -9558}, {0xF9, 0xFE, -9518},
};

TEST(Big5, BoundariesConvertBothWays) {
  for (const auto& c : kBoundaries) {
    EXPECT_EQ(big5::ToOrder(Bytes(c.lead, c.trail)), c.order) << std::hex << int{c.lead} << int{c.trail};
    EXPECT_EQ(big5::FromOrder(c.order), Bytes(c.lead, c.trail)) << c.order;
  }
}

TEST(Big5, CodesOutsideTheAreasAreInvalid) {
  const CodeWord invalid[] = {
      Bytes(0xA3, 0xE2), Bytes(0xA3, 0xFE), Bytes(0x80, 0x40), Bytes(0xFF, 0x40), Bytes(0x81, 0x7F),
      Bytes(0xA4, 0x3F), Bytes(0xA4, 0x7F), Bytes(0xA4, 0xA0), Bytes(0xA4, 0xFF),
      Bytes(0xA4, 0x0A),           // a lead byte framed with the newline
      Bytes(0xA4, 0x00, 0x40, 0),  // Byte[1] zero while a later byte is not
      Bytes(0xA4, 0x00, 0, 0x40),
      CutShort(0xA4),              // a lead byte cut short
  };
  for (const CodeWord& code : invalid) EXPECT_EQ(big5::ToOrder(code), kInvalid) << std::hex << code.code();
}

TEST(Big5, SingleBytesKeepTheirValue) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(big5::ToOrder(Bytes(b)), byte - 1000);
    EXPECT_EQ(big5::FromOrder(static_cast<Order>(byte - 1000)), Bytes(b));
  }
  EXPECT_EQ(big5::ToOrder(Bytes(0xA4)), -836);
  EXPECT_EQ(big5::ToOrder(Bytes(0x41)), -935);
}

TEST(Big5, OrdersWithoutACodeGiveTheZeroCode) {
  const Order orders[] = {-10001, -9517, -5000, -1001, -744, -1, 13053, 20000, INT16_MIN, INT16_MAX};
  for (Order order : orders) EXPECT_EQ(big5::FromOrder(order), CodeWord{}) << order;
}

// That every code comes back as itself and every order too: tests/roundtrip_test.cpp.

}  // namespace
}  // namespace wenmap
