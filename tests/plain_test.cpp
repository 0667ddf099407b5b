// Plain two-byte and four-byte framing: what the readers frame and what the writers store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "framings/plain.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

struct FrameCase {
  std::string text;
  std::vector<CodeWord> codes;
};

TEST(PlainFraming, TwoByteReader) {
  // With BIG5's later bytes below 0x80, 0x40 ... 0x7E.
  const FrameCase cases[] = {
      {"", {}},
      {"A\n", {Bytes(0x41), Bytes(0x0A)}},
      {"\xA4\x40", {Bytes(0xA4, 0x40)}},
      {"\xA4", {CutShort(0xA4)}},                   // a lead byte that ends the line is cut short
      {"\xA4\n", {CutShort(0xA4), Bytes(0x0A)}},    // nor is a control byte taken as the second byte
      {"\x80\x20\x7F", {CutShort(0x80), Bytes(0x20), Bytes(0x7F)}},  // nor a byte the layout lacks
      {"\xA4\x7E\xA4\x80", {Bytes(0xA4, 0x7E), Bytes(0xA4, 0x80)}},
      {"a\xFF\xFF\xFF", {Bytes(0x61), Bytes(0xFF, 0xFF), CutShort(0xFF)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::ReadAll(plain::Read<big5::kLaterBytes>, c.text), c.codes) << c.text;
  }
}

TEST(PlainFraming, FourByteReader) {
  const FrameCase cases[] = {
      {"\x8E\xA2\xA1\xA1", {Bytes(0x8E, 0xA2, 0xA1, 0xA1)}},
      {"\x8E\xA2\xA1\xA1\n", {Bytes(0x8E, 0xA2, 0xA1, 0xA1), Bytes(0x0A)}},
      {"\x8E\x41\x42\x43", {CutShort(0x8E), Bytes(0x41), Bytes(0x42), Bytes(0x43)}},  // no later byte below 0x80
      {"\x90\xA0", {Bytes(0x90), Bytes(0xA0)}},               // 0x80 ... 0xA0 are single bytes
      {"\xA1\xA1", {Bytes(0xA1, 0xA1)}},
      {"\xB0\x41", {CutShort(0xB0), Bytes(0x41)}},
      {"\xA1", {CutShort(0xA1)}},
      // A 0x8E among the last three bytes takes what remains, zero for the missing bytes.
      {"\x8E", {CutShort(0x8E)}},
      {"\x8E\xA2", {Bytes(0x8E, 0xA2)}},
      {"A\x8E\xA2\xA1", {Bytes(0x41), Bytes(0x8E, 0xA2, 0xA1)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::ReadAll(euc::Read, c.text), c.codes) << c.text;
  }
}

struct WriteCase {
  void (*writer)(CodeWord, std::uint8_t*&);
  CodeWord word;
  std::string bytes;
};

TEST(PlainFraming, WritersStoreTheBytesOfTheCodeAndNoZeroAfterTheFirst) {
  const WriteCase cases[] = {
      {plain::Write, Bytes(0x41, 0x42), "\x41"},
      {plain::Write, Bytes(0xA4, 0x40), "\xA4\x40"},
      {plain::Write, Bytes(0xA4, 0x40, 0x41, 0x42), "\xA4\x40"},
      {plain::Write, Bytes(0xA4), "\xA4"},  // a lone lead byte stays alone
      {euc::Write, Bytes(0x8E, 0xA2, 0xA1, 0xA1), "\x8E\xA2\xA1\xA1"},
      {euc::Write, Bytes(0x8E), "\x8E"},
      {euc::Write, Bytes(0x8E, 0xA2, 0x00, 0xA1), "\x8E\xA2"},
      {euc::Write, Bytes(0x90, 0x41), "\x90"},
      {euc::Write, Bytes(0xB0, 0xA1), "\xB0\xA1"},
      {euc::Write, Bytes(0xB0), "\xB0"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::WriteAll(c.writer, {c.word}), c.bytes) << std::hex << c.word.code();
}

}  // namespace
}  // namespace wenmap
