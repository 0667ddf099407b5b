// Plain two-byte and four-byte framing: what the readers frame and what the writers store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "engine/registry.h"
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
      {"a\xFE\xFF\xFE", {Bytes(0x61), Bytes(0xFE, 0xFF), CutShort(0xFE)}},
      // A byte that starts no code is one on its own; the user-defined codes are codes.
      {"\xFF\xA4\x40\x80\x80", {CutShort(0xFF), Bytes(0xA4, 0x40), CutShort(0x80), CutShort(0x80)}},
      {"\xC7\x40\xFA\x7E\xA3\x7E", {Bytes(0xC7, 0x40), Bytes(0xFA, 0x7E), Bytes(0xA3, 0x7E)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::ReadAll(plain::Read<big5::kLeadBytes, big5::ToOrder>, c.text), c.codes) << c.text;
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

// The compiled loops copy runs of ASCII: every reader without shift state takes a byte below 0x80
// as a code of its own, whatever byte follows it.
TEST(PlainFraming, EveryReaderWithoutShiftStateTakesAnAsciiByteAlone) {
  for (const CodeSet& set : kCodeSets) {
    if (set.statefulReader) continue;
    for (int first = 1; first < 0x80; ++first) {
      for (int second = 0; second < 0x100; ++second) {
        const std::uint8_t text[] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second), 0xA1, 0xA1};
        InputCursor cursor{text, text + sizeof text};
        InputShift shift;
        set.read(cursor, shift);
        ASSERT_EQ(cursor.next, text + 1) << set.name << ": " << first << " before " << second;
      }
    }
  }
}

// The tables work out the output of a set that does not close its texts with SI from SI alone:
// its order-to-code routine and its writer give the same bytes from SO and leave the state alone.
TEST(PlainFraming, OutputsWithoutShiftsIgnoreTheOutputShiftState) {
  for (const CodeSet& set : kCodeSets) {
    if (set.closesWithSI) continue;
    for (Order order = kFirstSymbol - 2; order <= kLastSecondNumber + 2; ++order) {
      CodeWord codes[2];
      std::string written[2];
      for (const OutputShift::Locking from : {OutputShift::SI, OutputShift::SO}) {
        OutputShift shift = from;
        const CodeWord code = set.fromOrder(order, shift);
        std::uint8_t bytes[8];
        std::uint8_t* end = bytes;
        set.write(code.zero() ? set.substitute : code, end, shift);
        ASSERT_EQ(shift, OutputShift(from)) << set.name << " order " << order;
        codes[static_cast<int>(from)] = code;
        written[static_cast<int>(from)].assign(bytes, end);
      }
      ASSERT_EQ(codes[0], codes[1]) << set.name << " order " << order;
      ASSERT_EQ(written[0], written[1]) << set.name << " order " << order;
    }
  }
}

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
