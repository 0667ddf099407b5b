// SO/SI reader and writer, and the SI that closes a line for IBM host and NSC with protocol output.
#include <gtest/gtest.h>

#include <memory>

#include "codesets/ibmhost.h"
#include "framings/plain.h"
#include "framings/iso2022.h"
#include "framings/siso.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Codes = std::vector<CodeWord>;

class Siso : public testing::Test {
 protected:
  InputShift shift;
  OutputShift out = OutputShift::SI;
};

TEST_F(Siso, Reader) {
  const struct {
    std::string text;
    Codes codes;
    bool shiftOut;  // SO in force afterwards
  } cases[] = {
      {"A\n", {Bytes(0x41), Bytes(0x0A)}, false},
      {"\x0e\x45\x41\x45\x42\x0f\n", {Bytes(0x45, 0x41), Bytes(0x45, 0x42), Bytes(0x0A)}, false},
      {"\x0e\x4c\x41\n", {Bytes(0x4C, 0x41), Bytes(0x0A)}, true},
      {"\x0e\x4c\n", {CutShort(0x4C), Bytes(0x0A)}, true},
      {"\x0e \x4c\x41\n", {CutShort(0x20), Bytes(0x4C, 0x41), Bytes(0x0A)}, true},  // nor a space a byte of a pair
      {"\x0e\x4c\x3f\n", {CutShort(0x4C), CutShort(0x3F), Bytes(0x0A)}, true},
      {"\x0e\x0f", {}, false},
      {"\x0f\x0e", {}, true},
      {"\x0e\x1b\x0e\x0e\x0f", {Bytes(0x1B)}, false},  // a control byte in SO is a single byte
      {"\x80\xff", {Bytes(0x80), Bytes(0xFF)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    shift = InputShift{};
    EXPECT_EQ(test::ReadAll(siso::Read<ibmhost::kLaterBytes>, c.text, shift), c.codes);
    EXPECT_EQ(shift.locking, c.shiftOut ? GSet::G1 : GSet::G0);
  }
}

TEST_F(Siso, SoCarriesToTheNextText) {
  EXPECT_EQ(test::ReadAll(siso::Read<ibmhost::kLaterBytes>, "\x0e\x4c\x41\n", shift), (Codes{Bytes(0x4C, 0x41), Bytes(0x0A)}));
  EXPECT_EQ(test::ReadAll(siso::Read<ibmhost::kLaterBytes>, "\x4c\x42\n", shift), (Codes{Bytes(0x4C, 0x42), Bytes(0x0A)}));
}

TEST_F(Siso, Writer) {
  EXPECT_EQ(test::WriteAll(siso::Write, {Bytes(0x41), Bytes(0x45, 0x41), Bytes(0x45, 0x42), Bytes(0x0A)}, out),
            "A\x0e\x45\x41\x45\x42\x0f\n");
  EXPECT_EQ(test::WriteAll(siso::Write, {Bytes(0x4C, 0x41)}, out), "\x0e\x4c\x41");
  EXPECT_EQ(test::WriteAll(siso::Write, {Bytes(0x0F)}, out), "\x0f\x0f");
  EXPECT_EQ(test::WriteAll(siso::Write, {Bytes(0x0F)}, out), "\x0f");
  // The width goes by the bytes after the first, not by the high bit; Byte[2] and Byte[3] are never written.
  EXPECT_EQ(test::WriteAll(siso::Write, {Bytes(0xC1), Bytes(0x40, 0x40, 0x12, 0x34)}, out), "\xc1\x0e\x40\x40");
  EXPECT_EQ(out, OutputShift::SO);
}

// Line after line of one run per pair: the output closes a line with SI when the input side stands
// out of SI, and siso::Write frames that SI by its own rule.
TEST_F(Siso, LinesThroughAConversion) {
  const struct {
    std::string line;
    int in, out;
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
  std::unique_ptr<Conversion> conversion;
  for (const auto& step : run) {
    SCOPED_TRACE(testing::PrintToString(step.line));
    if (!conversion || conversion->in() != step.in || conversion->out() != step.out) {
      conversion = std::make_unique<Conversion>(step.in, step.out);
    }
    EXPECT_EQ(test::ConvertText(*conversion, step.line), step.converted);
  }
}

// The pieces between zero bytes are converted one by one; the shift state crosses them.
TEST_F(Siso, ShiftCrossesZeroBytes) {
  const std::string line("\x0e\x4c\x41\0\x4c\x42\n", 7);
  EXPECT_EQ(test::ConvertText(line, kIbmHost, kIbmHost), std::string("\x0e\x4c\x41\x0f\x0f\0\x0e\x4c\x42\x0f\n\x0f", 12));
}

}  // namespace
}  // namespace wenmap
