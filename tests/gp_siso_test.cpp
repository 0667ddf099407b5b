// SO/SI reader and writer, and the SI that closes a line for IBM host and NSC with protocol output.
#include <gtest/gtest.h>

#include "codec/gp_byte.h"
#include "codec/gp_esc.h"
#include "codec/gp_siso.h"
#include "driver/alter.h"
#include "driver/wenmap.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Codes = std::vector<CodeWord>;

class GpSiso : public testing::Test {
 protected:
  void SetUp() override { ResetShiftState(); }
};

TEST_F(GpSiso, Reader) {
  const struct {
    std::string text;
    Codes codes;
    bool shiftOut;  // SO in force afterwards
  } cases[] = {
      {"A\n", {Bytes(0x41), Bytes(0x0A)}, false},
      {"\x0e\x45\x41\x45\x42\x0f\n", {Bytes(0x45, 0x41), Bytes(0x45, 0x42), Bytes(0x0A)}, false},
      {"\x0e\x4c\x41\n", {Bytes(0x4C, 0x41), Bytes(0x0A)}, true},
      {"\x0e\x4c\n", {Bytes(0x4C), Bytes(0x0A)}, true},
      {"\x0e \x4c\n", {Bytes(0x20, 0x4C), Bytes(0x0A)}, true},
      {"\x0e\x0f", {}, false},
      {"\x0f\x0e", {}, true},
      {"\x0e\x1b\x0e\x0e\x0f", {Bytes(0x1B)}, false},  // a control byte in SO is a single byte
      {"\x80\xff", {Bytes(0x80), Bytes(0xFF)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    ResetShiftState();
    EXPECT_EQ(test::ReadAll(GetSISO, c.text), c.codes);
    EXPECT_EQ(SOf, c.shiftOut ? FlagOn : FlagOff);
    EXPECT_EQ(SIf, c.shiftOut ? FlagOff : FlagOn);
    EXPECT_EQ(InStr, EndStr);
  }
}

TEST_F(GpSiso, SoCarriesToTheNextText) {
  EXPECT_EQ(test::ReadAll(GetSISO, "\x0e\x4c\x41\n"), (Codes{Bytes(0x4C, 0x41), Bytes(0x0A)}));
  EXPECT_EQ(test::ReadAll(GetSISO, "\x4c\x42\n"), (Codes{Bytes(0x4C, 0x42), Bytes(0x0A)}));
}

TEST_F(GpSiso, Writer) {
  EXPECT_EQ(test::WriteAll(PutSISO, {Bytes(0x41), Bytes(0x45, 0x41), Bytes(0x45, 0x42), Bytes(0x0A)}),
            "A\x0e\x45\x41\x45\x42\x0f\n");
  EXPECT_EQ(test::WriteAll(PutSISO, {Bytes(0x4C, 0x41)}), "\x0e\x4c\x41");
  EXPECT_EQ(test::WriteAll(PutSISO, {Bytes(0x0F)}), "\x0f\x0f");
  EXPECT_EQ(test::WriteAll(PutSISO, {Bytes(0x0F)}), "\x0f");
  // The width goes by the bytes after the first, not by the high bit; Byte[2] and Byte[3] are never written.
  EXPECT_EQ(test::WriteAll(PutSISO, {Bytes(0xC1), Bytes(0x40, 0x40, 0x12, 0x34)}), "\xc1\x0e\x40\x40");
  EXPECT_EQ(SOf1, FlagOn);
  EXPECT_EQ(SIf1, FlagOff);
}

// Line after line of one run: the output closes a line with SI when the input side stands out of
// SI, and PutSISO frames that SI by its own rule.
TEST_F(GpSiso, LinesThroughAlter) {
  const struct {
    std::string line;
    std::int16_t in, out;
    std::string converted;
  } run[] = {
      {"\x0e\x4c\x41\n", kIbmHost, kIbmHost, "\x0e\x4c\x41\x0f\n\x0f"},
      {"\x4c\x42", kIbmHost, kIbmHost, "\x0e\x4c\x42\x0f\x0f"},  // output in SO: two SI bytes
      {"", kIbmHost, kIbmHost, "\x0f"},
      {"\x0f", kIbmHost, kIbmHost, ""},
      {"\x0e", kIbmHost, kIbmHost, "\x0f"},  // the text ends after SO: only the closing SI
      {"\x0e\n", kIbmHost, kNscProtocol, "\n\x0f"},
      {"\x0f\x0e\n", kNscProtocol, kIbmHost, "\n\x0f"},
      {"\x0f" "A\n", kNscProtocol, kIbmHost, "A\n"},
      // From BIG5 the input never leaves SI: a line ending in a character leaves the output in SO.
      {"\xa4\x40", kBig5, kIbmHost, "\x0e\x4c\x41"},
      {"\xa4\x41\n", kBig5, kIbmHost, "\x4c\x42\x0f\n"},
      // An invalid code becomes the double-byte space.
      {"\xa3\xff\n", kBig5, kIbmHost, "\x0e\x40\x40\x0f\n"},
  };
  for (const auto& step : run) {
    SCOPED_TRACE(testing::PrintToString(step.line));
    EXPECT_EQ(test::AlterOnce(step.line, step.in, step.out), step.converted);
  }
}

// The driver converts the pieces between zero bytes one by one; the shift state crosses them.
TEST_F(GpSiso, ShiftCrossesZeroBytes) {
  const std::string line("\x0e\x4c\x41\0\x4c\x42\n", 7);
  std::string out;
  ASSERT_EQ(AlterLine(line, out, kIbmHost, kIbmHost), 0);
  EXPECT_EQ(out, std::string("\x0e\x4c\x41\x0f\x0f\0\x0e\x4c\x42\x0f\n\x0f", 12));
}

}  // namespace
}  // namespace wenmap
