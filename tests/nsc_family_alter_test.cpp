// Line conversion among BIG5, NSC internal code, EUC and TCA: bad input.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

constexpr std::array<int, 4> kSets = {kBig5, kNscInternal, kEuc, kTca};
using test::kLetters;

std::string FirstSymbol(int outNo) { return test::Text(kCodeSets[outNo].substitute); }

struct BadCode {
  int inNo;
  const char* bytes;
};

// Each invalid code, between two letters, becomes the first symbol of the output set.
TEST(NscFamilyAlter, InvalidCodesBecomeTheFirstSymbol) {
  const BadCode cases[] = {
      {kBig5, "\xA3\xE1"},          {kBig5, "\xC6\xA1"},          {kBig5, "\xC8\x40"},
      {kBig5, "\xF9\xD6"},          {kBig5, "\xA4\x7F"},          {kNscInternal, "\xC2\xC2"},
      {kNscInternal, "\xC3\xA1"},   {kNscInternal, "\xFD\xCC"},   {kNscInternal, "\xF2\x45"},
      {kNscInternal, "\x8E\xA2"},   {kNscInternal, "\xA1\x7F"},   {kEuc, "\x8E\xA1\xA1\xA1"},
      {kEuc, "\x8E\xB1\xA1\xA1"},   {kEuc, "\x8E\xA2\xF2\xC5"},   {kEuc, "\xA1\x21"},
      {kEuc, "\xC3\xA1"},           {kEuc, "\xFE\xA1"},           {kTca, "\x91\xC1"},
      {kTca, "\x92\x9F"},           {kTca, "\xAF\x68"},           {kTca, "\xD8\xC4"},
      {kTca, "\x81\x3A"},           {kTca, "\xFE\x30"},
  };
  for (const auto& [inNo, bytes] : cases) {
    for (int outNo : kSets) {
      EXPECT_EQ(test::ConvertText(std::string("A") + bytes + "Z\n", inNo, outNo), "A" + FirstSymbol(outNo) + "Z\n")
          << kLetters[inNo] << " to " << kLetters[outNo] << ": " << bytes;
    }
  }
}

// Bytes that are no character code go through unchanged in every pair.
TEST(NscFamilyAlter, SingleBytesControlBytesAndLineEndsPassUnchanged) {
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  for (int inNo : kSets) {
    for (int outNo : kSets) {
      for (const std::string& text : {ascii, std::string("\r\n"), std::string("\n"), std::string(),
                                      std::string("A\xA4"),         // a lead byte at the end of the line
                                      std::string("\t\xFF")}) {
        EXPECT_EQ(test::ConvertText(text, inNo, outNo), text) << kLetters[inNo] << " to " << kLetters[outNo];
      }
    }
  }
  // In EUC text 0x80-0xA0 are single bytes, and so is a single shift with nothing after it.
  for (int outNo : kSets) {
    for (const std::string& text : {std::string("\x80 \x90 \xA0\n"), std::string("A\x8E")}) {
      EXPECT_EQ(test::ConvertText(text, kEuc, outNo), text) << "E to " << kLetters[outNo];
    }
  }
}

// A single shift among the last three bytes takes what remains and ends the line there.
TEST(NscFamilyAlter, ACutFourByteCodeEndsTheLine) {
  for (int outNo : kSets) {
    EXPECT_EQ(test::ConvertText("A\x8E\xA2\xA1", kEuc, outNo), "A" + FirstSymbol(outNo));
    EXPECT_EQ(test::ConvertText("A\x8E\xA2", kEuc, outNo), "A" + FirstSymbol(outNo));
  }
}

}  // namespace
}  // namespace wenmap
