// NSC internal code, EUC and TCA: the byte layouts of the three code sets of the NSC family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codesets/euc.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::Hex;

// That every code comes back as itself and every order too: tests/roundtrip_test.cpp.

// EUC four-byte codes: accepted only with the plane byte of planes 1 to 7 or 15, plane 1 written back
// in two bytes and the others as themselves.
TEST(NscFamilyCodes, EveryAcceptedEucFourByteCodeIsWrittenBackAsItsPlaneHasIt) {
  for (int plane = 0; plane <= 0xFF; ++plane) {
    for (int row = 0; row <= 0xFF; ++row) {
      for (int cell = 0; cell <= 0xFF; ++cell) {
        const auto r = static_cast<std::uint8_t>(row), c = static_cast<std::uint8_t>(cell);
        const CodeWord code = Bytes(0x8E, static_cast<std::uint8_t>(plane), r, c);
        if (code.single()) continue;  // the lone single shift
        const Order order = euc::ToOrder(code);
        if (order == kInvalid) continue;
        ASSERT_TRUE((plane >= 0xA1 && plane <= 0xA7) || plane == 0xAF) << Hex(code);
        ASSERT_EQ(euc::FromOrder(order), plane == 0xA1 ? Bytes(r, c) : code) << Hex(code);
      }
    }
  }
}

struct CodeCase {
  CodeWord code;
  Order order;
};

// Codes that stand for their order both ways.
void ExpectBothWays(const CodeSet& set, const std::vector<CodeCase>& cases) {
  for (const auto& [code, order] : cases) {
    EXPECT_EQ(test::OrderOf(set, code), order) << set.title << " " << Hex(code);
    EXPECT_EQ(test::CodeOf(set, order), code) << set.title << " order " << order;
  }
}

// Codes that decode to the given order (a single byte, or -1), whatever their own encoding.
void ExpectDecodes(const CodeSet& set, const std::vector<CodeCase>& cases) {
  for (const auto& [code, order] : cases) EXPECT_EQ(test::OrderOf(set, code), order) << set.title << " " << Hex(code);
}

// Every second byte from `firstSecond` to `lastSecond` after `first` is invalid.
void ExpectInvalidRun(const CodeSet& set, std::uint8_t first, int firstSecond, int lastSecond) {
  for (int second = firstSecond; second <= lastSecond; ++second) {
    EXPECT_EQ(test::OrderOf(set, Bytes(first, static_cast<std::uint8_t>(second))), kInvalid)
        << set.title << " " << Hex(Bytes(first, static_cast<std::uint8_t>(second)));
  }
}

const CodeSet& Nsc() { return kCodeSets[kNscInternal]; }
const CodeSet& Euc() { return kCodeSets[kEuc]; }
const CodeSet& Tca() { return kCodeSets[kTca]; }

TEST(NscFamilyCodes, PlaneOneIsAlikeInNscAndEuc) {
  for (const CodeSet& set : {Nsc(), Euc()}) {
    ExpectBothWays(set, {{Bytes(0xA1, 0xA1), -10000},
                         {Bytes(0xA1, 0xFE), -9907},
                         {Bytes(0xA2, 0xA1), -9906},
                         {Bytes(0xC2, 0xC1), -6866},
                         {Bytes(0xC4, 0xA1), 0},
                         {Bytes(0xC4, 0xFE), 93},
                         {Bytes(0xC5, 0xA1), 94},
                         {Bytes(0xFD, 0xCB), 5400},
                         {Bytes(0x41), -935},
                         {Bytes(0x0A), -990},
                         {Bytes(0xFF), -745}});
    ExpectInvalidRun(set, 0xC2, 0xC2, 0xFE);
    ExpectInvalidRun(set, 0xC3, 0xA1, 0xFE);
    ExpectInvalidRun(set, 0xFD, 0xCC, 0xFE);
    ExpectInvalidRun(set, 0xFE, 0xA1, 0xFE);
    ExpectDecodes(set, {{Bytes(0xA0, 0xA1), kInvalid},  // first byte below the rows
                        {Bytes(0xFF, 0xA1), kInvalid},
                        {Bytes(0xC4, 0xFF), kInvalid},  // second byte in no form
                        {Bytes(0xC4, 0x0A), kInvalid},  // a lead byte framed with the newline
                        {Bytes(0xC4, 0x00, 0x12), kInvalid},
                        {Bytes(0xC4, 0xA1, 0x12, 0x34), 0}});  // bytes after the second play no part
  }
}

TEST(NscFamilyCodes, NscPlaneTwoHasALowSecondByte) {
  ExpectBothWays(Nsc(), {{Bytes(0xA1, 0x21), 5401},
                         {Bytes(0xA1, 0x7E), 5494},
                         {Bytes(0xA2, 0x21), 5495},
                         {Bytes(0xF2, 0x44), 13050}});
  ExpectInvalidRun(Nsc(), 0xF2, 0x45, 0x7E);
  ExpectInvalidRun(Nsc(), 0xFE, 0x21, 0x7E);
  ExpectInvalidRun(Nsc(), 0xA1, 0x7F, 0xA0);
  ExpectInvalidRun(Nsc(), 0xA1, 0x01, 0x20);
  // The bytes 0x80-0xA0 frame the next byte with them; the pair is no code.
  ExpectDecodes(Nsc(), {{Bytes(0xA0, 0x21), kInvalid}, {Bytes(0x8E, 0xA2), kInvalid}, {Bytes(0xA0), -840}});
}

TEST(NscFamilyCodes, EucPlanesTwoAndAboveHaveFourBytes) {
  ExpectBothWays(Euc(), {{Bytes(0x8E, 0xA2, 0xA1, 0xA1), 5401},
                         {Bytes(0x8E, 0xA2, 0xA1, 0xFE), 5494},
                         {Bytes(0x8E, 0xA2, 0xA2, 0xA1), 5495},
                         {Bytes(0x8E, 0xA2, 0xF2, 0xC4), 13050},
                         {Bytes(0x8E, 0xA3, 0xA1, 0xA1), ScalarOrder(0x4E28)},
                         {Bytes(0x8E, 0xA4, 0xEE, 0xDC), ScalarOrder(0x291D4)},
                         {Bytes(0x8E, 0xA7, 0xA1, 0xA1), ScalarOrder(0x20055)},
                         {Bytes(0x8E, 0xAF, 0xED, 0xB9), ScalarOrder(0x28C3D)}});
  // A scalar order of a character that these planes lack has no code: 一 is plane 1's.
  for (const std::uint32_t lacking : {0x4E00U, 0x41U, 0x1D11EU}) EXPECT_TRUE(test::CodeOf(Euc(), ScalarOrder(lacking)).zero());
  ExpectDecodes(Euc(), {{Bytes(0x8E, 0xA2, 0xF2, 0xC5), kInvalid},
                        // Plane 1 in four bytes reads as in two.
                        {Bytes(0x8E, 0xA1, 0xA1, 0xA1), -10000},
                        {Bytes(0x8E, 0xA1, 0xC4, 0xA1), 0},
                        {Bytes(0x8E, 0xA1, 0xFD, 0xCB), 5400},
                        {Bytes(0x8E, 0xA1, 0xC2, 0xC2), kInvalid},
                        {Bytes(0x8E, 0xA1, 0xFE, 0xFE), kInvalid},
                        // Planes 3 to 7 and 15 are not plane 2; a plane or a place they lack is invalid.
                        {Bytes(0x8E, 0xA3, 0xA1, 0xA1), ScalarOrder(0x4E28)},
                        {Bytes(0x8E, 0xAF, 0xA1, 0xA1), ScalarOrder(0x20002)},
                        {Bytes(0x8E, 0xA3, 0xF2, 0xC4), kInvalid},
                        {Bytes(0x8E, 0xA8, 0xA1, 0xA1), kInvalid},
                        {Bytes(0x8E, 0xAE, 0xA1, 0xA1), kInvalid},
                        {Bytes(0x8E, 0xB0, 0xF2, 0xC4), kInvalid},
                        {Bytes(0x8E, 0xB1, 0xA1, 0xA1), kInvalid},
                        {Bytes(0x8E, 0xA0, 0xA1, 0xA1), kInvalid},
                        {Bytes(0x8E, 0xA3, 0xA1, 0xA0), kInvalid},
                        {Bytes(0x8E, 0xA2, 0xA1, 0xA0), kInvalid},
                        {Bytes(0x8E, 0xA2, 0xA1), kInvalid},  // cut short by the end of the line
                        {Bytes(0x8E, 0xA2), kInvalid},
                        {Bytes(0x8E), -858},  // a lone single shift is a single byte
                        {Bytes(0xA0), -840},
                        {Bytes(0xA1, 0x21), kInvalid},  // no low form in EUC
                        {Bytes(0xF2, 0x44), kInvalid}});
}

TEST(NscFamilyCodes, TcaRowsSkipThePunctuation) {
  ExpectBothWays(Tca(), {{Bytes(0x81, 0x30), -10000},
                         {Bytes(0x81, 0x39), -9991},
                         {Bytes(0x81, 0x41), -9990},
                         {Bytes(0x81, 0x5A), -9965},
                         {Bytes(0x81, 0x61), -9964},
                         {Bytes(0x81, 0x7A), -9939},
                         {Bytes(0x81, 0x80), -9938},
                         {Bytes(0x81, 0xFD), -9813},
                         {Bytes(0x82, 0x30), -9812},
                         {Bytes(0x91, 0xC0), -6866},
                         {Bytes(0x92, 0xA0), 0},
                         {Bytes(0x92, 0xFD), 93},
                         {Bytes(0x93, 0x30), 94},
                         {Bytes(0xAF, 0x67), 5400},
                         {Bytes(0xB0, 0x30), 5401},
                         {Bytes(0xB0, 0x39), 5410},
                         {Bytes(0xB0, 0x41), 5411},
                         {Bytes(0xD8, 0xC3), 13050},
                         {Bytes(0x30), -952}});
  ExpectInvalidRun(Tca(), 0x91, 0xC1, 0xFD);
  ExpectInvalidRun(Tca(), 0x92, 0x30, 0x39);
  ExpectInvalidRun(Tca(), 0x92, 0x80, 0x9F);
  ExpectInvalidRun(Tca(), 0xAF, 0x68, 0xFD);
  ExpectInvalidRun(Tca(), 0xD8, 0xC4, 0xFD);
  ExpectInvalidRun(Tca(), 0xFD, 0x30, 0x39);
  for (int second : {0x3A, 0x40, 0x5B, 0x60, 0x7B, 0x7F, 0xFE, 0xFF, 0x0A}) {
    ExpectInvalidRun(Tca(), 0x81, second, second);
  }
  ExpectDecodes(Tca(), {{Bytes(0x80, 0x30), kInvalid}, {Bytes(0xFE, 0x30), kInvalid}, {Bytes(0xFF, 0x30), kInvalid},
                        {Bytes(0x81, 0x00, 0x30), kInvalid}, {Bytes(0x92, 0xA0, 0x12, 0x34), 0}});
}

}  // namespace
}  // namespace wenmap
