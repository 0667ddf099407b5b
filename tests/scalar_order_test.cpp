// Characters that no legacy family numbers travel by their scalar value: to UTF-8 as themselves,
// to a legacy set as a scalar order it places or substitutes, and as a family's character where a
// family holds the scalar.
#include <gtest/gtest.h>

#include <string>

#include "engine/pair.h"
#include "engine/registry.h"
#include "tests/test_support.h"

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

// What each pair writes for one code, and whether it counts it as without a counterpart.
struct Written {
  std::string bytes;
  bool unmapped;
  friend bool operator==(const Written&, const Written&) = default;
};

Written Convert(int in, int out, const std::string& code) {
  const Pair pair{&kCodeSets[in], &kCodeSets[out]};
  RunState st;
  InputCursor cursor{test::Data(code), test::Data(code) + code.size()};
  std::uint8_t buffer[16];
  std::uint8_t* end = buffer;
  EXPECT_TRUE(pair.ConvertNext(st, cursor, end));
  return {std::string(buffer, end), st.unmapped.count != 0};
}

// CNS 11643 planes 3 to 7 and 15 reach EUC, and go to the other sets as they always did.
TEST(ScalarOrder, CnsPlanesBeyondTwoReachEuc) {
  struct Case {
    int in, out;
    std::string code;
    Written expected;
  };
  const std::string compatibility = "\xF0\xAF\xA0\x8E";  // U+2F80E, the compatibility form of 兌 U+514C
  const Case cases[] = {
      // BIG5's ETEN extension F9D6 碁 is CNS 3-4337 (tests/symbol_peers_test.cpp for BIG5).
      {kEuc, kUtf8, "\x8E\xA3\xC3\xB7", {"\xE7\xA2\x81", false}},
      // 卄 U+5344 is both 1-243F and 3-2138: EUC writes it in plane 1, as glibc does.
      {kEuc, kEuc, "\x8E\xA3\xA1\xB8", {"\xA4\xBF", false}},
      {kUtf8, kEuc, "\xE5\x8D\x84", {"\xA4\xBF", false}},
      // A compatibility ideograph that EUC holds stays itself there; a set that lacks it writes its
      // canonical equivalent, as UTF-8 input always gave it.
      {kUtf8, kEuc, compatibility, {"\x8E\xA3\xA4\xD2", false}},
      {kEuc, kEuc, "\x8E\xA3\xA4\xD2", {"\x8E\xA3\xA4\xD2", false}},
      {kUtf8, kNscInternal, compatibility, {"\xC9\xAD", false}},
      {kEuc, kNscInternal, "\x8E\xA3\xA4\xD2", {"\xC9\xAD", false}},
      // A plane-3 character that no other set holds.
      {kEuc, kBig5, "\x8E\xA3\xA1\xA1", {"\xA1\x40", true}},
      {kUtf8, kEuc, "\xE4\xB8\xA8", {"\x8E\xA3\xA1\xA1", false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.in, c.out, c.code), c.expected)
        << kCodeSets[c.in].name << " -> " << kCodeSets[c.out].name << " " << test::Hex(c.code);
  }
}

}  // namespace
}  // namespace wenmap
