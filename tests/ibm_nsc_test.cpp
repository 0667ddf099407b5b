// Order transforms between the IBM family and the NSC family.
#include <gtest/gtest.h>

#include <set>

#include "mappings/ibm_nsc.h"

namespace wenmap {
namespace {

using OrderTransform = Order (*)(Order order);

constexpr int kLastIbmOrder = 13052;
constexpr int kLastNscOrder = 13050;
constexpr int kLastNscpOrder = 22835;  // end of the extra plane of NSC with protocol

struct TransformCase {
  OrderTransform transform;
  const char* name;
  Order order;
  Order expected;
};

TEST(IbmNscTransforms, TellingValues) {
  const TransformCase cases[] = {
      {IbmToNsc, "IbmToNsc", 0, 0},           {IbmToNsc, "IbmToNsc", 1411, 1411},
      {IbmToNsc, "IbmToNsc", 1412, 1836},     {IbmToNsc, "IbmToNsc", 1413, 1412},
      {NscToIbm, "NscToIbm", 1836, 1412},     {IbmToNsc, "IbmToNsc", 33, 33},
      {IbmToNsc, "IbmToNsc", 5411, 33},       {NscToIbm, "NscToIbm", 33, 33},
      {IbmToNsc, "IbmToNsc", 8495, 8494},     {IbmToNsc, "IbmToNsc", 8695, 8494},
      {NscToIbm, "NscToIbm", 8494, 8495},     {IbmToNsc, "IbmToNsc", 13052, 13050},
      {NscToIbm, "NscToIbm", 13050, 13052},   {IbmToNsc, "IbmToNsc", 13053, 13051},
      {NscToIbm, "NscToIbm", 13051, 13053},   {NscToIbm, "NscToIbm", 13052, 13054},
      {NscToIbm, "NscToIbm", 13053, 13055},   {IbmToNsc, "IbmToNsc", -1, -10000},
      {IbmToNsc, "IbmToNsc", 13054, -10000},  {NscToIbm, "NscToIbm", -10000, -10000},
      {NscToIbm, "NscToIbm", 14000, -10000},  {NscToIbm, "NscToIbm", -1, -10000},
      // BIG5 D6CC and DADF swap places in CNS plane 2; their neighbours keep the plain shift.
      {IbmToNsc, "IbmToNsc", 7547, 7546},     {IbmToNsc, "IbmToNsc", 7548, 8193},
      {IbmToNsc, "IbmToNsc", 7549, 7548},     {IbmToNsc, "IbmToNsc", 8194, 8192},
      {IbmToNsc, "IbmToNsc", 8195, 7547},     {IbmToNsc, "IbmToNsc", 8196, 8194},
      {NscToIbm, "NscToIbm", 7546, 7547},     {NscToIbm, "NscToIbm", 7547, 8195},
      {NscToIbm, "NscToIbm", 7548, 7549},     {NscToIbm, "NscToIbm", 8192, 8194},
      {NscToIbm, "NscToIbm", 8193, 7548},     {NscToIbm, "NscToIbm", 8194, 8196},
  };
  for (const auto& c : cases) EXPECT_EQ(c.transform(c.order), c.expected) << c.name << "(" << c.order << ")";
}

// Symbols, single bytes and the extra plane of NSC with protocol have no counterpart in the other
// family's characters; the transforms reach only 0 ... 13053 (every character against glibc
// iconv: tests/peer_euc_test.cpp).
TEST(IbmNscTransforms, OrdersOutsideTheCharactersHaveNoCounterpart) {
  for (int value = -32768; value <= kLastNscpOrder + 1; ++value) {
    if (value >= 0 && value <= 13053) continue;
    ASSERT_EQ(IbmToNsc(static_cast<Order>(value)), kFirstSymbol) << value;
    ASSERT_EQ(NscToIbm(static_cast<Order>(value)), kFirstSymbol) << value;
  }
}

TEST(IbmNscTransforms, IbmCharactersMapOntoNscCharactersWithTwoDuplicates) {
  std::set<int> images;
  for (int ibm = 0; ibm <= kLastIbmOrder; ++ibm) {
    const Order nsc = IbmToNsc(static_cast<Order>(ibm));
    ASSERT_GE(nsc, 0) << ibm;
    ASSERT_LE(nsc, kLastNscOrder) << ibm;
    images.insert(nsc);
    const Order back = NscToIbm(nsc);
    const int expected = ibm == 5411 ? 33 : ibm == 8695 ? 8495 : ibm;  // the second copies come back as the first
    ASSERT_EQ(back, expected) << ibm;
  }
  EXPECT_EQ(images.size(), static_cast<std::size_t>(kLastNscOrder + 1));
}

TEST(IbmNscTransforms, NscCharactersMapOneToOneOntoIbmCharactersWithoutTheDuplicates) {
  std::set<int> images;
  for (int nsc = 0; nsc <= kLastNscOrder; ++nsc) {
    const Order ibm = NscToIbm(static_cast<Order>(nsc));
    ASSERT_GE(ibm, 0) << nsc;
    ASSERT_LE(ibm, kLastIbmOrder) << nsc;
    ASSERT_NE(ibm, 5411) << nsc;
    ASSERT_NE(ibm, 8695) << nsc;
    ASSERT_TRUE(images.insert(ibm).second) << "NSC " << nsc << " shares IBM " << ibm;
    ASSERT_EQ(IbmToNsc(ibm), nsc);
  }
}

}  // namespace
}  // namespace wenmap
