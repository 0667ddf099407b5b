// Random bytes through Alter for every pair of code sets, line after line of one run per pair:
// no crash, nothing stored past the terminating zero nor past the promised room, no zero byte
// inside the line, no held bytes left, and the closing SI of IBM host and NSC with protocol output.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framings/gp_esc.h"
#include "engine/alter.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::kLetters;

// Bytes that open shifts, sequences and double-byte codes, or end the line, come often, so that
// the framings meet them in every state.
std::string RandomLine(std::mt19937& random) {
  static constexpr std::uint8_t kTelling[] = {0x0E, 0x0F, 0x1B, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x30, 0x31, 0x35, 0x3D,
                                              0x4E, 0x4F, 0x6E, 0x6F, 0x0A, 0x21, 0x80, 0x81, 0x8E, 0xA1, 0xA2, 0xFF};
  std::string line(random() % 201, ' ');
  for (char& byte : line) {
    byte = static_cast<char>(random() % 3 == 0 ? kTelling[random() % std::size(kTelling)] : 1 + random() % 255);
  }
  return line;
}

TEST(RandomBytes, EveryPairLineAfterLine) {
  for (std::int16_t in = 0; in < kCodeSets; ++in) {
    for (std::int16_t out = 0; out < kCodeSets; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[in] << " to " << kLetters[out]);
      ResetShiftState();
      std::mt19937 random(static_cast<unsigned>(100 * in + out));
      for (int n = 0; n < 3000; ++n) {
        const std::string line = RandomLine(random);
        // Exactly the promised room, filled with a nonzero byte that changes from line to line.
        const auto unwritten = static_cast<std::uint8_t>(1 + random() % 255);
        std::vector<std::uint8_t> buffer(AlterRoom(line.size()), unwritten);
        ASSERT_EQ(Alter(test::Data(line), buffer.data(), in, out), 0);
        const auto end = std::find(buffer.begin(), buffer.end(), 0);
        ASSERT_NE(end, buffer.end()) << testing::PrintToString(line);
        ASSERT_TRUE(std::all_of(end + 1, buffer.end(), [&](std::uint8_t b) { return b == unwritten; }))
            << "stored past the end of the line: " << testing::PrintToString(line);
        ASSERT_EQ(Ctrl_cnt, 0);
        // An input side left out of SI has the output close the line with SI, which leaves it in SI.
        if ((out == kIbmHost || out == kNscProtocol) && SIf == FlagOff) {
          ASSERT_NE(end, buffer.begin());
          ASSERT_EQ(end[-1], 0x0F) << testing::PrintToString(line);
          ASSERT_EQ(SIf1, FlagOn);
          ASSERT_EQ(SOf1, FlagOff);
        }
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
