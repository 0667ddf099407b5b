// IBM 5550 and IBM host code sets: the area boundaries and both directions over every code.
#include <gtest/gtest.h>

#include "codesets/ibm5550.h"
#include "codesets/ibmhost.h"

namespace wenmap {
namespace {

using OrderToCode = CodeWord (*)(Order order);
using CodeToOrder = Order (*)(CodeWord code);

struct CodeSet {
  const char* name;
  OrderToCode code;
  CodeToOrder order;
};
const CodeSet kIbm5550{"IBM 5550", ibm5550::FromOrder, ibm5550::ToOrder};
const CodeSet kIbmHost{"IBM host", ibmhost::FromOrder, ibmhost::ToOrder};

struct Pair {
  const CodeSet* set;
  std::uint16_t bytes;  // first byte first, as 8C40
  Order order;
};

CodeWord Word(std::uint16_t bytes) { return Bytes(static_cast<std::uint8_t>(bytes >> 8), bytes & 0xFF); }

TEST(IbmCodes, BoundariesConvertBothWays) {
  const Pair pairs[] = {
      {&kIbm5550, 0x8140, -10000}, {&kIbm5550, 0x817E, -9938}, {&kIbm5550, 0x8180, -9937},
      {&kIbm5550, 0x81FC, -9813},  {&kIbm5550, 0x8240, -9812}, {&kIbm5550, 0x8B61, -8087},
      {&kIbm5550, 0x8C40, 0},      {&kIbm5550, 0xA8C9, 5400},  {&kIbm5550, 0xA940, 5401},
      {&kIbm5550, 0xD1C4, 13052},  {&kIbmHost, 0x4040, -10000}, {&kIbmHost, 0x4141, -9999},
      {&kIbmHost, 0x417F, -9937},  {&kIbmHost, 0x4181, -9936}, {&kIbmHost, 0x41FD, -9812},
      {&kIbmHost, 0x4241, -9811},  {&kIbmHost, 0x46F9, -8876}, {&kIbmHost, 0x4C41, 0},
      {&kIbmHost, 0x68CA, 5400},   {&kIbmHost, 0x6941, 5401},  {&kIbmHost, 0x91C5, 13052},
      // The ten characters of orders 5530 ... 5539 as the IBM code pages hold them (x-IBM948
      // A9C2 ... A9CB, IBM937 69C3 ... 69CC): the last, U+6265, first; the cells around them stay.
      {&kIbm5550, 0xA9C1, 5529},   {&kIbm5550, 0xA9C2, 5539},  {&kIbm5550, 0xA9C3, 5530},
      {&kIbm5550, 0xA9C4, 5531},   {&kIbm5550, 0xA9CB, 5538},  {&kIbm5550, 0xA9CC, 5540},
      {&kIbmHost, 0x69C2, 5529},   {&kIbmHost, 0x69C3, 5539},  {&kIbmHost, 0x69C4, 5530},
      {&kIbmHost, 0x69C5, 5531},   {&kIbmHost, 0x69CC, 5538},  {&kIbmHost, 0x69CD, 5540},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(testing::Message() << p.set->name << " " << std::hex << p.bytes);
    EXPECT_EQ(p.set->order(Word(p.bytes)), p.order);
    EXPECT_EQ(p.set->code(p.order), Word(p.bytes));
  }
}

TEST(IbmCodes, HostReadsPastItsLastSymbolButNotTheRowsAfter) {
  EXPECT_EQ(ibmhost::ToOrder(Word(0x46FA)), -8875);
  EXPECT_EQ(ibmhost::ToOrder(Word(0x46FD)), -8872);
  EXPECT_EQ(ibmhost::FromOrder(-8871), Word(0x4741));
  EXPECT_EQ(ibmhost::FromOrder(-8087), Word(0x4B61));
  for (Order order = -8871; order <= -8087; ++order) {
    ASSERT_EQ(ibmhost::ToOrder(ibmhost::FromOrder(order)), kInvalid) << order;
  }
}

TEST(IbmCodes, InvalidCodes) {
  const Pair invalid[] = {
      {&kIbm5550, 0x8B62, 0}, {&kIbm5550, 0x8BFC, 0}, {&kIbm5550, 0xA8CA, 0}, {&kIbm5550, 0xA8FC, 0},
      {&kIbm5550, 0xD1C5, 0}, {&kIbm5550, 0xFCFC, 0}, {&kIbm5550, 0x8C7F, 0}, {&kIbm5550, 0x8CFD, 0},
      {&kIbm5550, 0x8CFF, 0}, {&kIbm5550, 0x8040, 0}, {&kIbm5550, 0xFD40, 0}, {&kIbmHost, 0x4041, 0},
      {&kIbmHost, 0x4140, 0}, {&kIbmHost, 0x4741, 0}, {&kIbmHost, 0x4B61, 0}, {&kIbmHost, 0x68CB, 0},
      {&kIbmHost, 0x68FD, 0}, {&kIbmHost, 0x91C6, 0}, {&kIbmHost, 0x9241, 0}, {&kIbmHost, 0x4C80, 0},
      {&kIbmHost, 0x4CFE, 0}, {&kIbmHost, 0x3F41, 0},
  };
  for (const Pair& p : invalid) {
    EXPECT_EQ(p.set->order(Word(p.bytes)), kInvalid) << p.set->name << " " << std::hex << p.bytes;
  }
}

// Every order an encoder accepts comes back from its decoder (the host rows 0x47-0x4B aside),
// and every code a decoder accepts is the code its encoder gives for that order.
TEST(IbmCodes, EveryOrderAndEveryCode) {
  struct Expectation {
    const CodeSet* set;
    int encodable;  // orders outside the single bytes that have a code
    int decodable;  // two-byte codes accepted
  };
  const Expectation sets[] = {{&kIbm5550, 1914 + 5401 + 7652, 1914 + 5401 + 7652},
                              {&kIbmHost, 1 + 1913 + 5401 + 7652, 1 + 1128 + 5401 + 7652}};
  for (const Expectation& e : sets) {
    SCOPED_TRACE(e.set->name);
    int encodable = 0;
    for (int order = -32768; order <= 32767; ++order) {
      const auto o = static_cast<Order>(order);
      const CodeWord code = e.set->code(o);
      if (IsSingleByteOrder(o)) {
        ASSERT_EQ(code, Bytes(static_cast<std::uint8_t>(order + 1000))) << order;
        ASSERT_EQ(e.set->order(code), o);
        continue;
      }
      if (code.zero()) continue;
      ++encodable;
      ASSERT_NE(code.Byte[1], 0) << order;
      ASSERT_EQ(code.Byte[2], 0);
      const bool unreadHostRow = e.set == &kIbmHost && order >= -8871 && order <= -8087;
      ASSERT_EQ(e.set->order(code), unreadHostRow ? kInvalid : o) << order;
    }
    EXPECT_EQ(encodable, e.encodable);
    int decodable = 0;
    for (int first = 0; first <= 0xFF; ++first) {
      for (int second = 1; second <= 0xFF; ++second) {
        const CodeWord code = Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
        const Order order = e.set->order(code);
        if (order == kInvalid) continue;
        ++decodable;
        ASSERT_EQ(e.set->code(order), code) << first << " " << second;
      }
    }
    EXPECT_EQ(decodable, e.decodable);
  }
}

TEST(IbmCodes, OrdersWithoutCode) {
  const Order orders[] = {-32768, -10001, -8086, -1001, -744, -1, 13053, 32767};
  for (Order order : orders) {
    EXPECT_TRUE(ibm5550::FromOrder(order).zero()) << order;
    EXPECT_TRUE(ibmhost::FromOrder(order).zero()) << order;
  }
  EXPECT_EQ(ibmhost::ToOrder(Bytes(0x40)), -936);
  EXPECT_EQ(ibmhost::FromOrder(-936), Bytes(0x40));
}

// Later bytes of the CodeWord play no part once the first two are judged.
TEST(IbmCodes, OnlyTheFirstTwoBytesCount) {
  EXPECT_EQ(ibm5550::ToOrder(Bytes(0x8C, 0x40, 0x12, 0x34)), 0);
  EXPECT_EQ(ibmhost::ToOrder(Bytes(0x4C, 0x41, 0x12, 0x34)), 0);
  EXPECT_EQ(ibm5550::ToOrder(Bytes(0x41, 0, 0x12)), kInvalid);
  EXPECT_EQ(ibmhost::ToOrder(Bytes(0x40, 0, 0, 0x01)), kInvalid);
}

}  // namespace
}  // namespace wenmap
