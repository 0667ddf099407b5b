// Telegraph code: the byte layout of both regions and of the telegraph symbols.
#include <gtest/gtest.h>

#include <limits>

#include "codesets/tel.h"

namespace wenmap {
namespace {

// Checks telegraph::ToOrder and telegraph::FromOrder at the edges of each area, where an
// off-by-one would show: both regions hold 94 codes to a row, single bytes have a range of their
// own, and a symbol is read as one order but written from others.
struct CodeCase {
  CodeWord code;
  Order order;
};

TEST(Tel, CodesAndOrdersAtTheAreaEdges) {
  // F5A7 is row 84, column 6 of the first region: 84 * 94 + 6 = 7902. FB3E is 20000 + 90 * 94 + 29
  // = 28489. A single byte b has order b - 1000.
  const CodeCase cases[] = {
      {Bytes(0xA1, 0xA1), 0},      {Bytes(0xA1, 0xFE), 93},     {Bytes(0xA2, 0xA1), 94},
      {Bytes(0xF5, 0xA7), 7902},   {Bytes(0xA1, 0x21), 20000},  {Bytes(0xA1, 0x7E), 20093},
      {Bytes(0xA2, 0x21), 20094},  {Bytes(0xFB, 0x3E), 28489},  {Bytes(0x00), -1000},
      {Bytes(0x0A), -990},         {Bytes(0xFF), -745},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(telegraph::ToOrder(c.code), c.order) << c.order;
    EXPECT_EQ(telegraph::FromOrder(c.order), c.code) << c.order;
  }
}

TEST(Tel, SymbolsAreReadAsSymbolOrdersAndWrittenFromCodeNumbers) {
  EXPECT_EQ(telegraph::ToOrder(Bytes(0xF5, 0xA8)), -10000);
  EXPECT_EQ(telegraph::ToOrder(Bytes(0xF5, 0xD1)), -9959);  // symbol 41, code number 7944
  EXPECT_EQ(telegraph::ToOrder(Bytes(0xF6, 0xD0)), -9866);
  // A symbol is written from its code number or from that number less 10000: 7944 and -2056 both
  // give F5D1.
  const CodeCase written[] = {
      {Bytes(0xF5, 0xA8), -2097}, {Bytes(0xF5, 0xA8), 7903}, {Bytes(0xF5, 0xD1), -2056},
      {Bytes(0xF5, 0xD1), 7944},  {Bytes(0xF6, 0xD0), -1963}, {Bytes(0xF6, 0xD0), 8037},
  };
  for (const auto& c : written) EXPECT_EQ(telegraph::FromOrder(c.order), c.code) << c.order;
}

TEST(Tel, InvalidCodes) {
  const CodeWord invalid[] = {
      Bytes(0xF6, 0xD1), Bytes(0xF6, 0xFE), Bytes(0xF7, 0xA1), Bytes(0xFE, 0xFE), Bytes(0xFB, 0x3F),
      Bytes(0xFB, 0x7E), Bytes(0xFC, 0x21), Bytes(0xFE, 0x7E), Bytes(0xA1, 0x7F), Bytes(0xA1, 0xA0),
      Bytes(0xA1, 0x20), Bytes(0xA1, 0x01), Bytes(0xA1, 0xFF), Bytes(0xA0, 0xA1), Bytes(0xFF, 0xA1),
      Bytes(0x80, 0x21),
  };
  for (const auto& code : invalid) EXPECT_EQ(telegraph::ToOrder(code), kInvalid) << std::hex << code.code();
}

TEST(Tel, OrdersWithoutCode) {
  // -10000 and -9866 are what ToOrder gives for the first and last symbol, yet FromOrder has no
  // code for them.
  const Order orders[] = {8038,  19999, 28490, -9865, -2098, -1962, -1001, -744, -1, -10001,
                          -10000, -9866, std::numeric_limits<Order>::min(), std::numeric_limits<Order>::max()};
  for (Order order : orders) EXPECT_EQ(telegraph::FromOrder(order), CodeWord{}) << order;
}

// That every code comes back as itself and every order too: tests/roundtrip_test.cpp.

}  // namespace
}  // namespace wenmap
