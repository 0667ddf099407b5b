// Characters that no legacy family numbers travel by their scalar value: to UTF-8 as themselves,
// to a legacy set as a scalar order it places or substitutes, and as a family's character where a
// family holds the scalar.
#include <gtest/gtest.h>

#include "engine/pair.h"
#include "engine/registry.h"

namespace wenmap {
namespace {

MappedOrder Map(int in, int out, Order order) {
  return MapOrder(kCodeSets[in].mapping(), kCodeSets[out].mapping(), order);
}

TEST(ScalarOrder, GoesToUnicodeAsItsScalarAndToAFamilyAsItsCharacter) {
  constexpr std::uint32_t kBeyondFamilies = 0x20000;  // 𠀀, which no family holds
  EXPECT_EQ(Map(kEuc, kUtf8, ScalarOrder(kBeyondFamilies)).order, static_cast<Order>(kBeyondFamilies));
  // 一 is the first frequently used character of every family.
  const MappedOrder one = Map(kEuc, kBig5, ScalarOrder(0x4E00));
  EXPECT_EQ(one.how, Mapped::Kept);
  EXPECT_EQ(one.order, Map(kUtf8, kBig5, 0x4E00).order);
  // Unicode input that no family holds reaches the output set as the scalar order.
  EXPECT_EQ(Map(kUtf8, kEuc, kBeyondFamilies).order, ScalarOrder(kBeyondFamilies));
}

TEST(ScalarOrder, ASetWithoutItWritesTheSubstituteAndCountsIt) {
  constexpr std::uint32_t kInNoSet = 0x1D11E;  // the musical symbol G clef
  for (const CodeSet& set : kCodeSets) {
    if (set.family == Family::Unicode) continue;
    const Pair pair{&kCodeSets[kUtf8], &set};
    RunState st;
    Outcome outcome;
    const CodeWord written = pair.Encode(pair.Map(kInNoSet), st, outcome);
    EXPECT_EQ(outcome, Outcome::Unmapped) << set.name;
    RunState fresh;
    Outcome symbolZero;
    EXPECT_EQ(written, pair.Encode({kFirstSymbol, Mapped::Unmapped}, fresh, symbolZero)) << set.name;
  }
}

}  // namespace
}  // namespace wenmap
