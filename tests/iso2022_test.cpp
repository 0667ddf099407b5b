// Escape-sequence reader and writer: sequences, designations, held bytes and the state they leave.
#include <gtest/gtest.h>

#include "framings/plain.h"
#include "framings/iso2022.h"
#include "codesets/nscp.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Codes = std::vector<CodeWord>;
using Planes = std::array<std::uint8_t, 4>;
constexpr Planes kInitialPlanes = {0, 1, 2, 14};

// The shift in force and a pending single shift, by name: "SO", "SI+SS2".
std::string InputState(const InputShift& st) {
  static constexpr const char* kLocking[] = {"SI", "SO", "LS2", "LS3"};
  std::string names = kLocking[static_cast<int>(st.locking)];
  if (st.single) names += *st.single == GSet::G2 ? "+SS2" : "+SS3";
  return names;
}

class Iso2022 : public testing::Test {
 protected:
  InputShift shift;
};

TEST_F(Iso2022, ReadsSequencesAndCharacters) {
  const struct {
    std::string text;
    Codes codes;
    std::string state;
    Planes planes;
  } cases[] = {
      {"AB", {Bytes(0x41), Bytes(0x42)}, "SI", kInitialPlanes},
      {"\x0e\x44\x21\x0f\n", {Bytes(0x44, 0x21), Bytes(0x0A)}, "SI", kInitialPlanes},
      {"\x0e\x44\n", {CutShort(0x44), Bytes(0x0A)}, "SO", kInitialPlanes},
      {"\x1bN!!", {Bytes(0x21, 0x21)}, "SI+SS2", kInitialPlanes},
      {"\x1bO!!", {Bytes(0x21, 0x21)}, "SI+SS3", kInitialPlanes},
      {"\x1bN\x1bO!", {CutShort(0x21)}, "SI+SS3", kInitialPlanes},
      {"\x1bN\x0f!", {Bytes(0x21)}, "SI", kInitialPlanes},
      {"\x1bn!!\x1bN!!", {Bytes(0x21, 0x21), Bytes(0x21, 0x21)}, "LS2+SS2", kInitialPlanes},
      {"\x1bo!!", {Bytes(0x21, 0x21)}, "LS3", kInitialPlanes},
      {"\x1bN\x1bn", {}, "LS2", kInitialPlanes},
      {"\x1b$)1\x0e!!", {Bytes(0x21, 0x21)}, "SO", {0, 2, 2, 14}},
      {"\x1b)B\x0e" "AB", {Bytes(0x41), Bytes(0x42)}, "SO", {0, 0, 2, 14}},
      {"\x1b$(0!!", {Bytes(0x21, 0x21)}, "SI", {1, 1, 2, 14}},
      {"\x1bx\n", {Bytes(0x1B), Bytes(0x78), Bytes(0x0A)}, "SI", kInitialPlanes},
      {"\x1b$@\n", {Bytes(0x1B), Bytes(0x24), Bytes(0x40), Bytes(0x0A)}, "SI", kInitialPlanes},
      {"\x1b$)Z\n", {Bytes(0x1B), Bytes(0x24), Bytes(0x29), Bytes(0x5A), Bytes(0x0A)}, "SI", kInitialPlanes},
      {"\x1b$)/\n", {Bytes(0x1B), Bytes(0x24), Bytes(0x29), Bytes(0x2F), Bytes(0x0A)}, "SI", kInitialPlanes},
      // An unrecognised sequence in SO comes back as one-byte codes; SO stays.
      {"\x0e\x1bx!!", {Bytes(0x1B), Bytes(0x78), Bytes(0x21, 0x21)}, "SO", kInitialPlanes},
      // Sequences cut by the end: held bytes come back within the text, the terminating zero dropped.
      {"\x1b\n", {Bytes(0x1B), Bytes(0x0A)}, "SI", kInitialPlanes},
      {"A\x1b", {Bytes(0x41), Bytes(0x1B)}, "SI", kInitialPlanes},
      {"\x1b$", {Bytes(0x1B), Bytes(0x24)}, "SI", kInitialPlanes},
      {"\x1b$)", {Bytes(0x1B), Bytes(0x24), Bytes(0x29)}, "SI", kInitialPlanes},
      {"\x1b)", {}, "SI", {0, 0, 2, 14}},
      // The text ends after shift bytes: no character.
      {"\x0e", {}, "SO", kInitialPlanes},
      {"\x1bN", {}, "SI+SS2", kInitialPlanes},
      // A pair cut by the end is a code cut short.
      {"\x0e!", {CutShort(0x21)}, "SO", kInitialPlanes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    shift = InputShift{};
    EXPECT_EQ(test::ReadAll(iso2022::Read, c.text, shift), c.codes);
    EXPECT_EQ(InputState(shift), c.state);
    EXPECT_EQ(shift.designated, c.planes);
    EXPECT_EQ(shift.heldCount, 0);
  }
}

// A sequence cut by the end of the text reads no byte past it (ReadAll checks the cursor).
TEST_F(Iso2022, CutSequencesReadNothingPastTheEnd) {
  for (const char* text : {"\x1b(", "\x1b", "\x1b$", "\x1b$+", "\x1bN", "\x0e"}) {
    shift = InputShift{};
    test::ReadAll(iso2022::Read, text, shift);
    EXPECT_EQ(shift.heldCount, 0) << testing::PrintToString(text);
  }
}

// The set each final byte of a two-byte designation names: "0" ... "?" this program's planes
// 1 ... 16, the registered "G" ... "M" CNS 11643 planes 1 ... 7, "A" (GB 2312) and "E" (ISO-IR-165)
// sets without characters here; any other final is not recognised.
std::uint8_t DesignatedSet(int finalByte) {
  if (finalByte >= '0' && finalByte <= '?') return static_cast<std::uint8_t>(finalByte - '0' + 1);
  if (finalByte >= 'G' && finalByte <= 'M') return static_cast<std::uint8_t>(finalByte - 'G' + 1);
  if (finalByte == 'A' || finalByte == 'E') return kForeignSet;
  return 0;
}

TEST_F(Iso2022, EveryDesignation) {
  for (std::uint8_t set = 0; set < 4; ++set) {
    for (int finalByte = 1; finalByte <= 0xFF; ++finalByte) {
      shift = InputShift{};
      const std::string text = {'\x1b', '$', static_cast<char>(0x28 + set), static_cast<char>(finalByte), 'A'};
      const Codes codes = test::ReadAll(iso2022::Read, text, shift);
      Planes planes = kInitialPlanes;
      const std::uint8_t designated = DesignatedSet(finalByte);
      if (designated != 0) planes[set] = designated;
      EXPECT_EQ(shift.designated, planes) << int{set} << " " << finalByte;
      // Unrecognised: the four bytes come back, then A (a pair when G0 now holds a plane).
      EXPECT_EQ(codes.size(), designated != 0 ? 1u : 5u) << int{set} << " " << finalByte;
    }
  }
}

TEST_F(Iso2022, HighBytesInG0AreSingleBytes) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string text = {static_cast<char>(byte), '!'};
    EXPECT_EQ(test::ReadAll(iso2022::Read, text, shift), (Codes{Bytes(static_cast<std::uint8_t>(byte)), Bytes(0x21)}));
  }
}

// A line that leaves SO in force: the next line is read in pairs from its first byte.
TEST_F(Iso2022, StateCarriesToTheNextText) {
  EXPECT_EQ(test::ReadAll(iso2022::Read, "\x0e\x44\x21\n", shift), (Codes{Bytes(0x44, 0x21), Bytes(0x0A)}));
  EXPECT_EQ(test::ReadAll(iso2022::Read, "\x44\x22\n", shift), (Codes{Bytes(0x44, 0x22), Bytes(0x0A)}));
  EXPECT_EQ(test::ReadAll(iso2022::Read, "\x1bN\n", shift), (Codes{Bytes(0x0A)}));
  EXPECT_EQ(InputState(shift), "SO+SS2");
}

// The writer frames a code word by the shift that reaches its set, from the output state before it.
TEST_F(Iso2022, WriterWritesTheShiftsItNeeds) {
  constexpr OutputShift kSI, kSO{OutputShift::SO}, kSIwithPlane3{OutputShift::SI, 3};
  const struct {
    OutputShift from;
    CodeWord word;
    std::string bytes;
    OutputShift after;
  } cases[] = {
      {kSI, Bytes(0x0F, 0x41), "A", kSI},
      {kSO, Bytes(0x0F, 0x41), "\x0f" "A", kSI},
      // SI alone, as a text is closed: one SI from either state.
      {kSI, Bytes(0x0F), "\x0f", kSI},
      {kSO, Bytes(0x0F), "\x0f", kSI},
      {kSI, Bytes(0x0E, 0x44, 0x21), "\x0e" "D!", kSO},
      {kSO, Bytes(0x0E, 0x44, 0x21), "D!", kSO},
      {kSI, Bytes(0x4E, 0x21, 0x21), "\x1bN!!", kSI},
      {kSO, Bytes(0x4E, 0x21, 0x21), "\x1bN!!", kSO},
      {kSO, Bytes(0x4F, 0x21, 0x21, 14), "\x1bO!!", kSO},
      // G3 is designated where it holds another plane: CNS 11643 planes by their registered finals,
      // plane 14 by this program's own.
      {kSO, Bytes(0x4F, 0x21, 0x21, 3), "\x1b$+I\x1bO!!", {OutputShift::SO, 3}},
      {kSIwithPlane3, Bytes(0x4F, 0x7E, 0x7E, 3), "\x1bO~~", kSIwithPlane3},
      {kSIwithPlane3, Bytes(0x4F, 0x21, 0x22, 7), "\x1b$+M\x1bO!\"", {OutputShift::SI, 7}},
      {kSIwithPlane3, Bytes(0x4F, 0x21, 0x21, 14), "\x1b$+=\x1bO!!", kSI},
      {kSIwithPlane3, Bytes(0x0E, 0x21, 0x21), "\x0e!!", {OutputShift::SO, 3}},
      // A zero row or column ends the code, as the first zero byte of its bytes.
      {kSI, Bytes(0x4F, 0, 0x41, 14), "\x1bO", kSI},
      {kSI, Bytes(0x4F, 0x41, 0, 14), "\x1bO" "A", kSI},
  };
  for (const auto& c : cases) {
    OutputShift out = c.from;
    EXPECT_EQ(test::Hex(test::WriteAll(iso2022::Write, {c.word}, out)), test::Hex(c.bytes)) << test::Hex(c.word);
    EXPECT_EQ(out, c.after) << test::Hex(c.word);
  }
}

// Through a conversion, line after line of one run, by the tables and by the general path: shifts
// left at the end of a line, the end-of-line SI, and texts that end in shift or escape bytes.
TEST_F(Iso2022, LinesThroughAConversion) {
  const struct {
    std::string line;
    std::string converted;
  } run[] = {
      // SO left in force: the output closes the line with SI; the next line is read in pairs.
      {"\x0e\x44\x21\n", "\x0e\x44\x21\x0f\n\x0f"},
      {"\x44\x22\n", "\x0e\x44\x22\x0f\n\x0f"},
      {"\x0f\n", "\n"},
      // A single shift pending at the end of a line applies to the next line's first pair.
      {"\x1bN\n", "\n"},
      {"!!\n", "\x1bN!!\n"},
      {"!!\n", "!!\n"},
      // The text ends after shift or escape bytes: nothing is written for it but the closing SI.
      {"A\x0e", "A\x0f"},
      {"\x0f\x1bN", ""},
      {"\x0f", ""},
      {"\x1bn", "\x0f"},
      {"\x0f\x1b(", ""},
      // Unrecognised sequences at the end are given back within the text, without the zero.
      {"A\x1b", "A\x1b"},
      {"\x1b$", "\x1b$"},
      {"\x1b$*", "\x1b$*"},
      {"\x1b\n", "\x1b\n"},
      {"B\n", "B\n"},
      // The closing SI puts the output in SI: after a line that ends in SO on both sides, the
      // next pair is written after a new SO, so that it reads back as a pair.
      {"\x0e\x44\x21", "\x0e\x44\x21\x0f"},
      {"\x44\x22\n", "\x0e\x44\x22\x0f\n\x0f"},
      {"\x0f\n", "\n"},
      // CNS planes 3 to 7 through G3, designated where the output's G3 holds another plane, and
      // plane 14 after them; the designations of both sides carry over to the next line.
      {"\x1b$+I\x1bO!!\x1bO!\"\n", "\x1b$+I\x1bO!!\x1bO!\"\n"},
      {"\x1bO!!\x1b$+J\x1bO!!\n", "\x1bO!!\x1b$+J\x1bO!!\n"},
      {"\x1b$+=\x1bO!!\n", "\x1b$+=\x1bO!!\n"},
      {"\x1bO!!\n", "\x1bO!!\n"},
      {"\x0e\x44\x21\x1b$+I\x1bO!!\x44\x22\x0f\n", "\x0e\x44\x21\x1b$+I\x1bO!!\x44\x22\x0f\n"},
  };
  for (const auto path : {Conversion::Path::Compiled, Conversion::Path::General}) {
    Conversion conversion(kNscProtocol, kNscProtocol, path);
    for (const auto& step : run) {
      SCOPED_TRACE(testing::PrintToString(step.line));
      EXPECT_EQ(test::ConvertText(conversion, step.line), step.converted);
      EXPECT_EQ(conversion.state().in.heldCount, 0);
    }
  }
}

}  // namespace
}  // namespace wenmap
