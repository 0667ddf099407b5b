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
      {IBM2NSC, "IBM2NSC", 0, 0},           {IBM2NSC, "IBM2NSC", 1411, 1411},
      {IBM2NSC, "IBM2NSC", 1412, 1836},     {IBM2NSC, "IBM2NSC", 1413, 1412},
      {NSC2IBM, "NSC2IBM", 1836, 1412},     {IBM2NSC, "IBM2NSC", 33, 33},
      {IBM2NSC, "IBM2NSC", 5411, 33},       {NSC2IBM, "NSC2IBM", 33, 33},
      {IBM2NSC, "IBM2NSC", 8495, 8494},     {IBM2NSC, "IBM2NSC", 8695, 8494},
      {NSC2IBM, "NSC2IBM", 8494, 8495},     {IBM2NSC, "IBM2NSC", 13052, 13050},
      {NSC2IBM, "NSC2IBM", 13050, 13052},   {IBM2NSC, "IBM2NSC", 13053, 13051},
      {NSC2IBM, "NSC2IBM", 13051, 13053},   {NSC2IBM, "NSC2IBM", 13052, 13054},
      {NSC2IBM, "NSC2IBM", 13053, 13055},   {IBM2NSC, "IBM2NSC", -1, -10000},
      {IBM2NSC, "IBM2NSC", 13054, -10000},  {NSC2IBM, "NSC2IBM", -10000, -10000},
      {NSC2IBM, "NSC2IBM", 14000, -10000},  {NSC2IBM, "NSC2IBM", -1, -10000},
      // BIG5 D6CC and DADF swap places in CNS plane 2; their neighbours keep the plain shift.
      {IBM2NSC, "IBM2NSC", 7547, 7546},     {IBM2NSC, "IBM2NSC", 7548, 8193},
      {IBM2NSC, "IBM2NSC", 7549, 7548},     {IBM2NSC, "IBM2NSC", 8194, 8192},
      {IBM2NSC, "IBM2NSC", 8195, 7547},     {IBM2NSC, "IBM2NSC", 8196, 8194},
      {NSC2IBM, "NSC2IBM", 7546, 7547},     {NSC2IBM, "NSC2IBM", 7547, 8195},
      {NSC2IBM, "NSC2IBM", 7548, 7549},     {NSC2IBM, "NSC2IBM", 8192, 8194},
      {NSC2IBM, "NSC2IBM", 8193, 7548},     {NSC2IBM, "NSC2IBM", 8194, 8196},
  };
  for (const auto& c : cases) EXPECT_EQ(c.transform(c.order), c.expected) << c.name << "(" << c.order << ")";
}

// The expanded tables give the plain scan's result, from pair 0 and from the block's start index.
template <std::size_t N>
void ExpectScanResults(OrderTransform transform, const std::array<OrderShift, N>& pairs, const char* name) {
  for (int value = -10000; value <= kLastNscpOrder; ++value) {
    const auto order = static_cast<Order>(value);
    ASSERT_EQ(transform(order), ScanShifts(pairs, 0, order)) << name << "(" << value << ")";
    if (value < 0 || value > kLastShiftedOrder) continue;
    ASSERT_EQ(transform(order), ScanShifts(pairs, WORDindx[value >> 10], order)) << name << "(" << value << ")";
  }
}

TEST(IbmNscTransforms, EqualThePlainScanOverTheWholeRange) {
  ExpectScanResults(IBM2NSC, SeqIBMtoNSC, "IBM2NSC");
  ExpectScanResults(NSC2IBM, SeqNSCtoIBM, "NSC2IBM");
}

TEST(IbmNscTransforms, IbmCharactersMapOntoNscCharactersWithTwoDuplicates) {
  std::set<int> images;
  for (int ibm = 0; ibm <= kLastIbmOrder; ++ibm) {
    const Order nsc = IBM2NSC(static_cast<Order>(ibm));
    ASSERT_GE(nsc, 0) << ibm;
    ASSERT_LE(nsc, kLastNscOrder) << ibm;
    images.insert(nsc);
    const Order back = NSC2IBM(nsc);
    const int expected = ibm == 5411 ? 33 : ibm == 8695 ? 8495 : ibm;  // the second copies come back as the first
    ASSERT_EQ(back, expected) << ibm;
  }
  EXPECT_EQ(images.size(), static_cast<std::size_t>(kLastNscOrder + 1));
}

TEST(IbmNscTransforms, NscCharactersMapOneToOneOntoIbmCharactersWithoutTheDuplicates) {
  std::set<int> images;
  for (int nsc = 0; nsc <= kLastNscOrder; ++nsc) {
    const Order ibm = NSC2IBM(static_cast<Order>(nsc));
    ASSERT_GE(ibm, 0) << nsc;
    ASSERT_LE(ibm, kLastIbmOrder) << nsc;
    ASSERT_NE(ibm, 5411) << nsc;
    ASSERT_NE(ibm, 8695) << nsc;
    ASSERT_TRUE(images.insert(ibm).second) << "NSC " << nsc << " shares IBM " << ibm;
    ASSERT_EQ(IBM2NSC(ibm), nsc);
  }
}

}  // namespace
}  // namespace wenmap
