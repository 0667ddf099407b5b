// Line conversion among BIG5, NSC internal code, EUC and TCA: bad input and random bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codec/gp_esc.h"
#include "driver/alter.h"

namespace wenmap {
namespace {

constexpr std::array<std::int16_t, 4> kSets = {kBig5, kNscInternal, kEuc, kTca};
constexpr const char* kLetters = "BINETLHP";

std::string Convert(const std::string& text, std::int16_t inNo, std::int16_t outNo) {
  std::vector<std::uint8_t> out(AlterRoom(text.size()));
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.c_str());
  EXPECT_EQ(Alter(in, out.data(), inNo, outNo), 0);
  return reinterpret_cast<const char*>(out.data());
}

std::string FirstSymbol(std::int16_t outNo) {
  switch (outNo) {
    case kBig5:
      return "\xA1\x40";
    case kTca:
      return "\x81\x30";
    default:
      return "\xA1\xA1";
  }
}

struct BadCode {
  std::int16_t inNo;
  const char* bytes;
};

// Each invalid code, between two letters, becomes the first symbol of the output set.
TEST(NscFamilyAlter, InvalidCodesBecomeTheFirstSymbol) {
  const BadCode cases[] = {
      {kBig5, "\xA3\xE1"},          {kBig5, "\xC6\xA1"},          {kBig5, "\xC8\x40"},
      {kBig5, "\xF9\xD6"},          {kBig5, "\xA4\x0A"},          {kNscInternal, "\xC2\xC2"},
      {kNscInternal, "\xC3\xA1"},   {kNscInternal, "\xFD\xCC"},   {kNscInternal, "\xF2\x45"},
      {kNscInternal, "\x8E\xA2"},   {kNscInternal, "\xA1\x0A"},   {kEuc, "\x8E\xA1\xA1\xA1"},
      {kEuc, "\x8E\xB1\xA1\xA1"},   {kEuc, "\x8E\xA2\xF2\xC5"},   {kEuc, "\xA1\x21"},
      {kEuc, "\xC3\xA1"},           {kEuc, "\xFE\xA1"},           {kTca, "\x91\xC1"},
      {kTca, "\x92\x9F"},           {kTca, "\xAF\x68"},           {kTca, "\xD8\xC4"},
      {kTca, "\x81\x3A"},           {kTca, "\xFE\x30"},
  };
  for (const auto& [inNo, bytes] : cases) {
    for (std::int16_t outNo : kSets) {
      EXPECT_EQ(Convert(std::string("A") + bytes + "Z\n", inNo, outNo), "A" + FirstSymbol(outNo) + "Z\n")
          << kLetters[inNo] << " to " << kLetters[outNo] << ": " << bytes;
    }
  }
}

// Bytes that are no character code go through unchanged in every pair.
TEST(NscFamilyAlter, SingleBytesControlBytesAndLineEndsPassUnchanged) {
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  for (std::int16_t inNo : kSets) {
    for (std::int16_t outNo : kSets) {
      for (const std::string& text : {ascii, std::string("\r\n"), std::string("\n"), std::string(),
                                      std::string("A\xA4"),         // a lead byte at the end of the line
                                      std::string("\t\xFF")}) {
        EXPECT_EQ(Convert(text, inNo, outNo), text) << kLetters[inNo] << " to " << kLetters[outNo];
      }
    }
  }
  // In EUC text 0x80-0xA0 are single bytes, and so is a single shift with nothing after it.
  for (std::int16_t outNo : kSets) {
    for (const std::string& text : {std::string("\x80 \x90 \xA0\n"), std::string("A\x8E")}) {
      EXPECT_EQ(Convert(text, kEuc, outNo), text) << "E to " << kLetters[outNo];
    }
  }
}

// A single shift among the last three bytes takes what remains and ends the line there.
TEST(NscFamilyAlter, ACutFourByteCodeEndsTheLine) {
  for (std::int16_t outNo : kSets) {
    EXPECT_EQ(Convert("A\x8E\xA2\xA1", kEuc, outNo), "A" + FirstSymbol(outNo));
    EXPECT_EQ(Convert("A\x8E\xA2", kEuc, outNo), "A" + FirstSymbol(outNo));
  }
}

// Where the bytes Alter stored end: the buffer is filled twice with different bytes, and a byte
// that differs between the two runs was never stored.
struct Stored {
  std::size_t terminator;  // index of the first stored zero byte
  bool storedAfterIt;      // a byte was stored behind that zero
};

Stored ConvertTwice(const std::string& text, std::int16_t inNo, std::int16_t outNo, bool& ok) {
  const std::size_t room = AlterRoom(text.size());
  std::vector<std::uint8_t> first(room, 0x55), second(room, 0xAA);
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.c_str());
  ok = Alter(in, first.data(), inNo, outNo) == 0 && Alter(in, second.data(), inNo, outNo) == 0;
  Stored stored{room, false};
  for (std::size_t i = 0; i < room; ++i) {
    if (first[i] == 0 && second[i] == 0) {
      stored.terminator = i;
      break;
    }
  }
  for (std::size_t i = stored.terminator + 1; i < room; ++i) stored.storedAfterIt |= first[i] == second[i];
  return stored;
}

// Random bytes, with extra single shifts, lead bytes and newlines, through every pair.
TEST(NscFamilyAlter, RandomBytesStayInsideTheRoomAndNeverStoreAZeroByte) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int> byte(1, 0xFF);
  const char favoured[] = {'\x8E', '\xA2', '\xA1', '\x81', '\n', '\x30'};
  for (std::int16_t inNo : kSets) {
    for (std::int16_t outNo : kSets) {
      for (int line = 0; line < 3000; ++line) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
          const int b = byte(random);
          text += b < 48 ? favoured[b % 6] : static_cast<char>(b);
        }
        bool ok = false;
        const Stored stored = ConvertTwice(text, inNo, outNo, ok);
        ASSERT_TRUE(ok);
        ASSERT_LT(stored.terminator, AlterRoom(text.size())) << kLetters[inNo] << " to " << kLetters[outNo];
        ASSERT_FALSE(stored.storedAfterIt) << kLetters[inNo] << " to " << kLetters[outNo] << " line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
