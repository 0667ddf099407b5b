// A control byte (0x00-0x1F) is never a later byte of a code in any reader: the code ends before
// it, and the control byte is read next as itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codesets/euc.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Codes = std::vector<CodeWord>;

class ControlByte : public testing::Test {
 protected:
  InputShift shift;
};

constexpr Reader kTwoByte = kCodeSets[kBig5].read;
constexpr Reader kFourByte = kCodeSets[kEuc].read;
constexpr Reader kSiso = kCodeSets[kIbmHost].read;
constexpr Reader kEsc = kCodeSets[kNscProtocol].read;

TEST_F(ControlByte, EndsTheCodeInEveryReader) {
  const struct {
    Reader reader;
    std::string text;
    Codes codes;
  } cases[] = {
      {kTwoByte, "abc\xA4\nxyz", {Bytes('a'), Bytes('b'), Bytes('c'), Bytes(0xA4), Bytes(0x0A), Bytes('x'), Bytes('y'), Bytes('z')}},
      {kTwoByte, "\xA4\r\n", {Bytes(0xA4), Bytes(0x0D), Bytes(0x0A)}},
      {kTwoByte, "\xFF\x1F\xFF\x20", {Bytes(0xFF), Bytes(0x1F), Bytes(0xFF, 0x20)}},  // 0x20 is no control byte
      {kTwoByte, "\x80\x01", {Bytes(0x80), Bytes(0x01)}},
      {kFourByte, "\xA1\n", {Bytes(0xA1), Bytes(0x0A)}},
      {kFourByte, "\x8E\n", {Bytes(0x8E), Bytes(0x0A)}},
      {kFourByte, "\x8E\xA2\n", {Bytes(0x8E, 0xA2), Bytes(0x0A)}},
      {kFourByte, "\x8E\xA2\xA1\r\n", {Bytes(0x8E, 0xA2, 0xA1), Bytes(0x0D), Bytes(0x0A)}},
      {kFourByte, "\x8E\xA2\x1B\xA1\xA1", {Bytes(0x8E, 0xA2), Bytes(0x1B), Bytes(0xA1, 0xA1)}},
      // SO/SI: a control byte in SO is a single byte, and never the second byte of a pair.
      {kSiso, "\x0e\x4c\x41\r\n", {Bytes(0x4C, 0x41), Bytes(0x0D), Bytes(0x0A)}},
      {kSiso, "\x0e\x4c\x41\x4c\x0f" "A", {Bytes(0x4C, 0x41), Bytes(0x4C), Bytes(0x41)}},
      {kSiso, "\x0e\n\x4c\x41", {Bytes(0x0A), Bytes(0x4C, 0x41)}},
      {kSiso, "\x0e\x1b\x4c\x41", {Bytes(0x1B), Bytes(0x4C, 0x41)}},
      // Escape framing: likewise in a two-byte set, with SI, SO and ESC obeyed after a cut pair.
      {kEsc, "\x0e\x44\x21\x3f\x0f\nAB", {Bytes(0x44, 0x21), Bytes(0x3F), Bytes(0x0A), Bytes(0x41), Bytes(0x42)}},
      {kEsc, "\x0e\x44\x1bN!!", {Bytes(0x44), Bytes(0x21, 0x21)}},
      {kEsc, "\x0e\t\x44\x21", {Bytes(0x09), Bytes(0x44, 0x21)}},
      {kEsc, "\x1bN\x0d\x21\x21", {Bytes(0x0D), Bytes(0x21, 0x21)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    shift = InputShift{};
    EXPECT_EQ(test::ReadAll(c.reader, c.text, shift), c.codes);
  }
}

// Line after line through a conversion: line ends and shifts that follow a cut code survive, and the
// lines after them read as they would alone.
TEST_F(ControlByte, LineEndsAndShiftsSurviveACutCode) {
  const struct {
    int in, out;
    std::vector<std::string> lines, converted;
  } runs[] = {
      {kBig5, kBig5, {"abc\xA4\nxyz\n"}, {"abc\xA4\nxyz\n"}},
      {kNscInternal, kBig5, {"\xA1\r\n"}, {"\xA1\r\n"}},
      {kEuc, kBig5, {"\x8E\xA2\xA1\n", "\xC4\xA1\n"}, {"\xA1\x40\n", "\xA4\x40\n"}},
      {kIbmHost, kBig5, {"\x0e\x4c\x41\r\n", "\x0f" "A\n"}, {"\xA4\x40\r\n", "A\n"}},
      {kIbmHost, kBig5, {"\x0e\x4c\x41\x4c\x0f" "A\n", "B\n"}, {"\xA4\x40LA\n", "B\n"}},
      {kNscProtocol, kBig5, {"\x0e\x44\x21\x3f\x0f\n", "Line two\n", "\x0e\x44\x22\x0f\n"},
       {"\xA4\x40?\n", "Line two\n", "\xA4\x41\n"}},
      {kNscProtocol, kNscProtocol, {"\x0e\x44\x21\x3f\x0f\n", "Line two\n"}, {"\x0e\x44\x21\x0f?\n", "Line two\n"}},
  };
  for (const auto& run : runs) {
    Conversion conversion(run.in, run.out);
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
      SCOPED_TRACE(testing::PrintToString(run.lines[i]));
      EXPECT_EQ(test::ConvertText(conversion, run.lines[i]), run.converted[i])
          << test::kLetters[run.in] << " to " << test::kLetters[run.out];
    }
  }
}

// Only invalid input is framed differently: no code that any code set accepts has a control
// byte after its first byte. A zero byte stands for a missing byte.
bool LaterBytesAreNoControlBytes(CodeWord code) {
  for (std::size_t i = 1; i < code.Byte.size(); ++i) {
    if (code.Byte[i] >= 0x01 && code.Byte[i] <= 0x1F) return false;
  }
  return true;
}

TEST_F(ControlByte, NoAcceptedCodeHasOneAfterItsFirstByte) {
  // NSC with protocol reads the plane from the shift state: G1 (plane 1), G2 and G3 by single shift.
  const auto inG1 = [](InputShift& st) { st.locking = GSet::G1; };
  const auto singleG2 = [](InputShift& st) { st.single = GSet::G2; };
  const auto singleG3 = [](InputShift& st) { st.single = GSet::G3; };
  const std::vector<void (*)(InputShift&)> protocolStates = {inG1, singleG2, singleG3};
  for (int set = 0; set < kCodeSetCount; ++set) {
    const std::size_t states = set == kNscProtocol ? protocolStates.size() : 1;
    for (std::size_t state = 0; state < states; ++state) {
      int accepted = 0;
      for (int first = 0; first <= 0xFF; ++first) {
        for (int second = 1; second <= 0xFF; ++second) {
          shift = InputShift{};
          if (set == kNscProtocol) protocolStates[state](shift);
          const CodeWord code = Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
          if (kCodeSets[set].toOrder(code, shift) == kInvalid) continue;
          ++accepted;
          EXPECT_TRUE(LaterBytesAreNoControlBytes(code)) << test::kLetters[set] << " " << std::hex << code.code();
        }
      }
      EXPECT_GT(accepted, 0) << test::kLetters[set];
    }
  }
  int accepted = 0;
  for (std::uint32_t rest = 1; rest < 1u << 24; ++rest) {
    const CodeWord code = Bytes(0x8E, static_cast<std::uint8_t>(rest), static_cast<std::uint8_t>(rest >> 8),
                                static_cast<std::uint8_t>(rest >> 16));
    if (euc::ToOrder(code) == kInvalid) continue;
    ++accepted;
    EXPECT_TRUE(LaterBytesAreNoControlBytes(code)) << std::hex << code.code();
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace wenmap
