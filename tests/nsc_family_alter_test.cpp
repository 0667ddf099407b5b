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
  const char* after = "";  // an ASCII byte the code could not take, read as itself after it
};

// Each invalid code, between two letters, becomes the first symbol of the output set; a lead byte
// before an ASCII byte with which it makes no code of its set, one at the end of the text, and a
// byte from 0x80 up that starts no code, are one invalid code too.
TEST(NscFamilyAlter, InvalidCodesBecomeTheFirstSymbol) {
  const BadCode cases[] = {
      {kBig5, "\xA3\xE2"},          {kBig5, "\xA3\xF0"},          {kBig5, "\xA3\xFE"},
      {kBig5, "\xA4\x31", "1"},     {kBig5, "\xA4\x7F", "\x7F"},   {kNscInternal, "\xC2\xC2"},
      {kNscInternal, "\xC3\xA1"},   {kNscInternal, "\xFD\xCC"},   {kNscInternal, "\xF2\x45", "E"},
      {kNscInternal, "\x8E"},   {kNscInternal, "\xA1\x7F", "\x7F"}, {kEuc, "\x8E\xA1\xA1\xA1"},
      {kEuc, "\x8E\xB1\xA1\xA1"},   {kEuc, "\x8E\xA2\xF2\xC5"},   {kEuc, "\xA1\x21", "!"},
      {kEuc, "\xC3\xA1"},           {kEuc, "\xFE\xA1"},           {kEuc, "\x8E\x41", "A"},
      {kTca, "\x91\xC1"},           {kTca, "\x92\x9F"},           {kTca, "\xAF\x68", "h"},
      {kTca, "\xD8\xC4"},           {kTca, "\x81\x3A", ":"},       {kTca, "\xFE\x30", "0"},
      {kNscInternal, "\xFF\x20", " "},
  };
  for (const auto& [inNo, bytes, after] : cases) {
    for (int outNo : kSets) {
      EXPECT_EQ(test::ConvertText(std::string("A") + bytes + "Z\n", inNo, outNo), "A" + FirstSymbol(outNo) + after + "Z\n")
          << kLetters[inNo] << " to " << kLetters[outNo] << ": " << bytes;
      EXPECT_EQ(test::ConvertText(std::string("A") + bytes[0], inNo, outNo), "A" + FirstSymbol(outNo))
          << kLetters[inNo] << " to " << kLetters[outNo] << ": " << bytes[0] << " at the end";
    }
  }
}

// Bytes that are no character code go through unchanged in every pair.
TEST(NscFamilyAlter, SingleBytesControlBytesAndLineEndsPassUnchanged) {
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  for (int inNo : kSets) {
    for (int outNo : kSets) {
      for (const std::string& text : {ascii, std::string("\r\n"), std::string("\n"), std::string()}) {
        EXPECT_EQ(test::ConvertText(text, inNo, outNo), text) << kLetters[inNo] << " to " << kLetters[outNo];
      }
    }
  }
  // In EUC text 0x80-0xA0 but the single shift are single bytes.
  for (int outNo : kSets) {
    EXPECT_EQ(test::ConvertText("\x80 \x90 \xA0\n", kEuc, outNo), "\x80 \x90 \xA0\n") << "E to " << kLetters[outNo];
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
