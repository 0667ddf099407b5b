// IBM 5550 and IBM host code sets: the area boundaries, the codes they do not read and the orders
// without a code.
#include <gtest/gtest.h>

#include "codesets/ibm5550.h"
#include "codesets/ibmhost.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

const CodeSet& kIbm5550Row = kCodeSets[kIbm5550];
const CodeSet& kIbmHostRow = kCodeSets[kIbmHost];

// A code of a set, first byte first (8C40), and its order.
struct SetCode {
  const CodeSet* set;
  std::uint16_t bytes;
  Order order;
};

CodeWord Word(std::uint16_t bytes) { return Bytes(static_cast<std::uint8_t>(bytes >> 8), bytes & 0xFF); }

TEST(IbmCodes, BoundariesConvertBothWays) {
  const SetCode codes[] = {
      {&kIbm5550Row, 0x8140, -10000}, {&kIbm5550Row, 0x817E, -9938}, {&kIbm5550Row, 0x8180, -9937},
      {&kIbm5550Row, 0x81FC, -9813},  {&kIbm5550Row, 0x8240, -9812}, {&kIbm5550Row, 0x8B61, -8087},
      {&kIbm5550Row, 0x8C40, 0},      {&kIbm5550Row, 0xA8C9, 5400},  {&kIbm5550Row, 0xA940, 5401},
      {&kIbm5550Row, 0xD1C4, 13052},  {&kIbmHostRow, 0x4040, -10000}, {&kIbmHostRow, 0x4141, -9999},
      {&kIbmHostRow, 0x417F, -9937},  {&kIbmHostRow, 0x4181, -9936}, {&kIbmHostRow, 0x41FD, -9812},
      {&kIbmHostRow, 0x4241, -9811},  {&kIbmHostRow, 0x46F9, -8876}, {&kIbmHostRow, 0x4C41, 0},
      {&kIbmHostRow, 0x68CA, 5400},   {&kIbmHostRow, 0x6941, 5401},  {&kIbmHostRow, 0x91C5, 13052},
      // The ten characters of orders 5530 ... 5539 as the IBM code pages hold them (x-IBM948
      // A9C2 ... A9CB, IBM937 69C3 ... 69CC): the last, U+6265, first; the cells around them stay.
      {&kIbm5550Row, 0xA9C1, 5529},   {&kIbm5550Row, 0xA9C2, 5539},  {&kIbm5550Row, 0xA9C3, 5530},
      {&kIbm5550Row, 0xA9C4, 5531},   {&kIbm5550Row, 0xA9CB, 5538},  {&kIbm5550Row, 0xA9CC, 5540},
      {&kIbmHostRow, 0x69C2, 5529},   {&kIbmHostRow, 0x69C3, 5539},  {&kIbmHostRow, 0x69C4, 5530},
      {&kIbmHostRow, 0x69C5, 5531},   {&kIbmHostRow, 0x69CC, 5538},  {&kIbmHostRow, 0x69CD, 5540},
  };
  for (const SetCode& p : codes) {
    SCOPED_TRACE(testing::Message() << p.set->title << " " << std::hex << p.bytes);
    EXPECT_EQ(test::OrderOf(*p.set, Word(p.bytes)), p.order);
    EXPECT_EQ(test::CodeOf(*p.set, p.order), Word(p.bytes));
  }
}

// Host rows 0x47 ... 0x4B can be written; of them only the cells of row 0x47 that hold the small
// and vertical forms (4741 ... 475D) and the control pictures (4781 ... 47A1) are read as those
// symbols, and the 213 radicals of rows 0x48 and 0x49 (4841 ... 4959) as ideographs.
TEST(IbmCodes, HostReadsPastItsLastSymbolAndTheFormsOfRow47) {
  EXPECT_EQ(ibmhost::ToOrder(Word(0x46FA)), -8875);
  EXPECT_EQ(ibmhost::ToOrder(Word(0x46FD)), -8872);
  EXPECT_EQ(ibmhost::FromOrder(-8871), Word(0x4741));
  EXPECT_EQ(ibmhost::FromOrder(-8087), Word(0x4B61));
  for (Order order = -8871; order <= -8087; ++order) {
    const CodeWord code = ibmhost::FromOrder(order);
    const bool form = code.Byte[0] == 0x47 && ((code.Byte[1] >= 0x41 && code.Byte[1] <= 0x5D) ||
                                                (code.Byte[1] >= 0x81 && code.Byte[1] <= 0xA1));
    const bool radical = code.Byte[0] == 0x48 || (code.Byte[0] == 0x49 && code.Byte[1] <= 0x59);
    if (radical) {
      ASSERT_TRUE(IsScalarOrder(ibmhost::ToOrder(code))) << order;
    } else {
      ASSERT_EQ(ibmhost::ToOrder(code), form ? order : kInvalid) << order;
    }
  }
}

TEST(IbmCodes, InvalidCodes) {
  const SetCode invalid[] = {
      {&kIbm5550Row, 0x8B62, 0}, {&kIbm5550Row, 0x8BFC, 0}, {&kIbm5550Row, 0xA8CB, 0}, {&kIbm5550Row, 0xA8FC, 0},
      {&kIbm5550Row, 0xD1C7, 0}, {&kIbm5550Row, 0xFCFC, 0}, {&kIbm5550Row, 0xDAFC, 0}, {&kIbm5550Row, 0x8C7F, 0}, {&kIbm5550Row, 0x8CFD, 0},
      {&kIbm5550Row, 0x8CFF, 0}, {&kIbm5550Row, 0x8040, 0}, {&kIbm5550Row, 0xFD40, 0}, {&kIbmHostRow, 0x4041, 0},
      {&kIbmHostRow, 0x4140, 0}, {&kIbmHostRow, 0x475E, 0}, {&kIbmHostRow, 0x4B61, 0}, {&kIbmHostRow, 0x68CC, 0},
      {&kIbmHostRow, 0x68FD, 0}, {&kIbmHostRow, 0x91C8, 0}, {&kIbmHostRow, 0x9241, 0}, {&kIbmHostRow, 0x4C80, 0},
      {&kIbmHostRow, 0x4CFE, 0}, {&kIbmHostRow, 0x3F41, 0}, {&kIbmHostRow, 0x495A, 0}, {&kIbmHostRow, 0xC1FD, 0},
      {&kIbmHostRow, 0xE341, 0}, {&kIbmHostRow, 0x4280, 0},
  };
  for (const SetCode& p : invalid) {
    EXPECT_EQ(test::OrderOf(*p.set, Word(p.bytes)), kInvalid) << p.set->title << " " << std::hex << p.bytes;
  }
}

// Beyond the areas, the codes the peers read (x-IBM948, IBM937) as scalar orders, both ways: the
// ends of the user-defined areas and the single codes.
TEST(IbmCodes, CodesBeyondTheAreasAsThePeersReadThem) {
  const SetCode codes[] = {
      {&kIbm5550Row, 0xDB40, ScalarOrder(0xE000)}, {&kIbm5550Row, 0xDBFC, ScalarOrder(0xE0BB)},
      {&kIbm5550Row, 0xFBFC, ScalarOrder(0xF83B)}, {&kIbm5550Row, 0xA8CA, ScalarOrder(0x6491)},
      {&kIbm5550Row, 0xD1C5, ScalarOrder(0x691E)}, {&kIbm5550Row, 0xD1C6, ScalarOrder(0x6EB8)},
      {&kIbmHostRow, 0xC241, ScalarOrder(0xE000)}, {&kIbmHostRow, 0xC2FD, ScalarOrder(0xE0BB)},
      {&kIbmHostRow, 0xE2FD, ScalarOrder(0xF83B)}, {&kIbmHostRow, 0x4180, ScalarOrder(0x0430)},
      {&kIbmHostRow, 0x4841, ScalarOrder(0x4E00)}, {&kIbmHostRow, 0x4959, ScalarOrder(0x9FA0)},
      {&kIbmHostRow, 0x68CB, ScalarOrder(0x6491)}, {&kIbmHostRow, 0x91C6, ScalarOrder(0x691E)},
      {&kIbmHostRow, 0x91C7, ScalarOrder(0x6EB8)},
  };
  for (const SetCode& p : codes) {
    SCOPED_TRACE(testing::Message() << p.set->title << " " << std::hex << p.bytes);
    EXPECT_EQ(test::OrderOf(*p.set, Word(p.bytes)), p.order);
    EXPECT_EQ(test::CodeOf(*p.set, p.order), Word(p.bytes));
  }
  EXPECT_TRUE(test::CodeOf(kIbm5550Row, ScalarOrder(0xF83C)).zero());
  EXPECT_TRUE(test::CodeOf(kIbmHostRow, ScalarOrder(0xDFFF)).zero());
}

// That every code comes back as itself and every order too: tests/roundtrip_test.cpp.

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
