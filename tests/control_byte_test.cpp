// What a reader takes as a later byte of a code: a byte from 0x80 up, or a byte below it that the
// code set's layout has there; never a control byte. Any other byte ends the code before it and is
// read next as itself, and a first byte left without its later bytes is one invalid code.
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

class LaterByte : public testing::Test {
 protected:
  InputShift shift;
};

TEST_F(LaterByte, EndsTheCodeInEveryReader) {
  const struct {
    int set;
    std::string text;
    Codes codes;
  } cases[] = {
      {kBig5, "abc\xA4\nxyz", {Bytes('a'), Bytes('b'), Bytes('c'), CutShort(0xA4), Bytes(0x0A), Bytes('x'), Bytes('y'), Bytes('z')}},
      {kBig5, "\xA4\r\n", {CutShort(0xA4), Bytes(0x0D), Bytes(0x0A)}},
      {kBig5, "\xA4\x30\xA4\x40\xA4\x7E\xA4\x7F", {CutShort(0xA4), Bytes('0'), Bytes(0xA4, 0x40), Bytes(0xA4, 0x7E), CutShort(0xA4), Bytes(0x7F)}},
      {kBig5, "\x80\x20\x78", {CutShort(0x80), Bytes(' '), Bytes('x')}},
      {kBig5, "\xA4\xFF\xA4", {Bytes(0xA4, 0xFF), CutShort(0xA4)}},  // every byte from 0x80 up is taken
      {kIbm5550, "\x81\x3F\x81\x40\x81\x7F", {CutShort(0x81), Bytes('?'), Bytes(0x81, 0x40), CutShort(0x81), Bytes(0x7F)}},
      {kNscInternal, "\xA1\x20\xA1\x21\xA1\x7E\xA1\x7F", {CutShort(0xA1), Bytes(' '), Bytes(0xA1, 0x21), Bytes(0xA1, 0x7E), CutShort(0xA1), Bytes(0x7F)}},
      {kTca, "\x81\x30\x81\x3A\x81\x41\x81\x5B\x81\x7A\x81\x7B",
       {Bytes(0x81, 0x30), CutShort(0x81), Bytes(':'), Bytes(0x81, 0x41), CutShort(0x81), Bytes('['), Bytes(0x81, 0x7A),
        CutShort(0x81), Bytes('{')}},
      {kTelegraph, "\xA1\x21\xA1\x20", {Bytes(0xA1, 0x21), CutShort(0xA1), Bytes(' ')}},
      // EUC: no later byte lies below 0x80; 0x80 ... 0xA0 but the single shift are single bytes.
      {kEuc, "\xA1\n", {CutShort(0xA1), Bytes(0x0A)}},
      {kEuc, "\xA4\x30\x90\x41", {CutShort(0xA4), Bytes('0'), Bytes(0x90), Bytes('A')}},
      {kEuc, "\x8E", {CutShort(0x8E)}},
      {kEuc, "\x8E\x41", {CutShort(0x8E), Bytes('A')}},
      {kEuc, "\x8E\xA2\n", {Bytes(0x8E, 0xA2), Bytes(0x0A)}},
      {kEuc, "\x8E\xA2\xA1\r\n", {Bytes(0x8E, 0xA2, 0xA1), Bytes(0x0D), Bytes(0x0A)}},
      {kEuc, "\x8E\xA2\x41\xA1\xA1", {Bytes(0x8E, 0xA2), Bytes('A'), Bytes(0xA1, 0xA1)}},
      {kEuc, "\x8E\xA2\x1B\xA1\xA1", {Bytes(0x8E, 0xA2), Bytes(0x1B), Bytes(0xA1, 0xA1)}},
      // SO/SI: in SO a byte of the layout (0x40 ... 0x7F, or from 0x80 up) opens a pair; a control
      // byte is a single byte, any other byte an invalid code of its own.
      {kIbmHost, "\x0e\x4c\x41\r\n", {Bytes(0x4C, 0x41), Bytes(0x0D), Bytes(0x0A)}},
      {kIbmHost, "\x0e\x4c\x41\x4c\x0f" "A", {Bytes(0x4C, 0x41), CutShort(0x4C), Bytes(0x41)}},
      {kIbmHost, "\x0e\x4c\x20\x4c\x41", {CutShort(0x4C), CutShort(' '), Bytes(0x4C, 0x41)}},
      {kIbmHost, "\x0e\x40\x40\x30\x40", {Bytes(0x40, 0x40), CutShort('0'), CutShort(0x40)}},
      {kIbmHost, "\x0e\n\x4c\x41", {Bytes(0x0A), Bytes(0x4C, 0x41)}},
      {kIbmHost, "\x0e\x1b\x4c\x41", {Bytes(0x1B), Bytes(0x4C, 0x41)}},
      // Escape framing: in a two-byte set a pair of bytes 0x21 ... 0x7E, with SI, SO and ESC obeyed
      // after a cut pair; a space or DEL is a single byte.
      {kNscProtocol, "\x0e\x44\x21\x3f\x0f\nAB", {Bytes(0x44, 0x21), CutShort(0x3F), Bytes(0x0A), Bytes(0x41), Bytes(0x42)}},
      {kNscProtocol, "\x0e\x44\x1bN!!", {CutShort(0x44), Bytes(0x21, 0x21)}},
      {kNscProtocol, "\x0e\x44\x20\x44\x7F", {CutShort(0x44), Bytes(' '), CutShort(0x44), Bytes(0x7F)}},
      {kNscProtocol, "\x0e\t\x44\x21", {Bytes(0x09), Bytes(0x44, 0x21)}},
      {kNscProtocol, "\x1bN\x0d\x21\x21", {Bytes(0x0D), Bytes(0x21, 0x21)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    shift = InputShift{};
    EXPECT_EQ(test::ReadAll(kCodeSets[c.set].read, c.text, shift), c.codes) << test::kLetters[c.set];
  }
}

// Line after line through a conversion: a code cut short is one invalid code, the output's
// substitute, and the line end, shift or ASCII byte after it survives.
TEST_F(LaterByte, ACutCodeIsOneInvalidCode) {
  const struct {
    int in, out;
    std::vector<std::string> lines, converted;
    std::uint64_t invalid;
  } runs[] = {
      {kBig5, kBig5, {"abc\xA4\nxyz\n"}, {"abc\xA1\x40\nxyz\n"}, 1},
      {kBig5, kTca, {"\xA4\x30\n"}, {"\x81\x30" "0\n"}, 1},
      {kBig5, kUtf8, {"\x80\x20\x78\xA4"}, {"\xEF\xBF\xBD x\xEF\xBF\xBD"}, 2},
      {kNscInternal, kBig5, {"\xA1\r\n"}, {"\xA1\x40\r\n"}, 1},
      {kEuc, kBig5, {"\x8E\xA2\xA1\n", "\xC4\xA1\x8E\n", "\x8E" "A\n"}, {"\xA1\x40\n", "\xA4\x40\xA1\x40\n", "\xA1\x40" "A\n"}, 3},
      {kEuc, kEuc, {"\x90\xA0\n"}, {"\x90\xA0\n"}, 0},  // single bytes of EUC pass as they are
      {kIbmHost, kBig5, {"\x0e\x4c\x41\r\n", "\x0f" "A\n"}, {"\xA4\x40\r\n", "A\n"}, 0},
      {kIbmHost, kBig5, {"\x0e\x4c\x41\x4c\x0f" "A\n", "B\n"}, {"\xA4\x40\xA1\x40" "A\n", "B\n"}, 1},
      {kNscProtocol, kBig5, {"\x0e\x44\x21\x3f\x0f\n", "Line two\n", "\x0e\x44\x22\x0f\n"},
       {"\xA4\x40\xA1\x40\n", "Line two\n", "\xA4\x41\n"}, 1},
      {kNscProtocol, kNscProtocol, {"\x0e\x44\x21\x3f\x0f\n", "Line two\n"}, {"\x0e\x44\x21\x21\x21\x0f\n", "Line two\n"}, 1},
  };
  for (const auto& run : runs) {
    for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
      Conversion conversion(run.in, run.out, path);
      for (std::size_t i = 0; i < run.lines.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(run.lines[i]));
        EXPECT_EQ(test::ConvertText(conversion, run.lines[i]), run.converted[i])
            << test::kLetters[run.in] << " to " << test::kLetters[run.out];
      }
      EXPECT_EQ(conversion.invalid().count, run.invalid) << test::kLetters[run.in] << " to " << test::kLetters[run.out];
    }
  }
}

// The output of `pieces` given one after another, each behind the rest the previous call left.
std::string ConvertInPieces(Conversion& conversion, const std::vector<std::string>& pieces) {
  std::string held, output;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    held += pieces[i];
    std::vector<std::uint8_t> room(Conversion::Room(held.size()));
    const auto result = conversion.Convert(test::Data(held), test::Data(held) + held.size(), room.data(), i + 1 == pieces.size());
    output.append(room.data(), result.written);
    held.erase(0, static_cast<std::size_t>(result.read - test::Data(held)));
  }
  return output;
}

// A code at the end of a span that is not the last waits for the bytes that follow.
TEST_F(LaterByte, ACodeAtTheEndOfASpanWaitsForItsNextByte) {
  const struct {
    int in;
    std::string first, second;
  } cases[] = {
      {kBig5, "ab\xA4", "\x40\n"},
      {kEuc, "ab\x8E", "\xA2\xC4\xA1\n"},
      {kEuc, "ab\x8E\xA2\xC4", "\xA1\n"},
      {kIbmHost, "\x0e\x4c", "\x41\x0f\n"},
      {kNscProtocol, "\x0e\x44", "\x21\x0f\n"},
  };
  for (const auto& c : cases) {
    for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
      Conversion whole(c.in, kUtf8, path), split(c.in, kUtf8, path);
      EXPECT_EQ(ConvertInPieces(split, {c.first, c.second}), ConvertInPieces(whole, {c.first + c.second}))
          << test::kLetters[c.in] << " " << testing::PrintToString(c.first);
      EXPECT_EQ(split.invalid().count, 0u) << test::kLetters[c.in] << " " << testing::PrintToString(c.first);
    }
  }
}

// No code that any code set accepts changes: every two-byte code it reads as valid has its
// reader take both bytes, whatever the second byte.
TEST_F(LaterByte, EveryAcceptedCodeIsTakenWhole) {
  // NSC with protocol reads the plane from the shift state: G1 (plane 1), G2 and G3 by single shift.
  const auto inG1 = [](InputShift& st) { st.locking = GSet::G1; };
  const auto singleG2 = [](InputShift& st) { st.locking = GSet::G1; st.single = GSet::G2; };
  const std::vector<void (*)(InputShift&)> protocolStates = {inG1, singleG2};
  const auto inSO = [](InputShift& st) { st.locking = GSet::G1; };
  for (int set = 0; set < kCodeSetCount; ++set) {
    if (set == kUtf8) continue;
    const std::vector<void (*)(InputShift&)> states =
        set == kNscProtocol ? protocolStates : set == kIbmHost ? std::vector<void (*)(InputShift&)>{inSO}
                                                               : std::vector<void (*)(InputShift&)>{[](InputShift&) {}};
    for (const auto state : states) {
      int accepted = 0;
      for (int first = 0x20; first <= 0xFF; ++first) {
        for (int second = 1; second <= 0xFF; ++second) {
          const CodeWord code = Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
          shift = InputShift{};
          state(shift);
          if (kCodeSets[set].toOrder(code, shift) == kInvalid) continue;
          ++accepted;
          const std::uint8_t bytes[] = {code.Byte[0], code.Byte[1], 'x'};
          InputCursor cursor{bytes, bytes + sizeof bytes};
          shift = InputShift{};
          state(shift);
          EXPECT_EQ(kCodeSets[set].read(cursor, shift), code) << test::kLetters[set] << " " << std::hex << code.code();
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
    EXPECT_TRUE(code.Byte[1] >= 0x80 && code.Byte[2] >= 0x80 && code.Byte[3] >= 0x80) << std::hex << code.code();
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace wenmap
