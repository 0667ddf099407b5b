// Random bytes through Alter for every pair of code sets that involves a shift-state framing or an
// IBM code set: no crash, nothing past the promised room, no zero byte inside the line, and the
// closing SI for IBM host and NSC with protocol output.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/shift_util.h"

namespace wenmap {
namespace {

constexpr std::int16_t kSets[] = {kBig5, kNscInternal, kEuc, kTca, kIbm5550, kIbmHost, kNscProtocol};

bool InvolvesShiftOrIbm(std::int16_t set) { return set == kIbm5550 || set == kIbmHost || set == kNscProtocol; }

// Bytes that open shifts and sequences come often, so that the framings meet them in every state.
std::string RandomLine(std::mt19937& random) {
  static constexpr std::uint8_t kTelling[] = {0x0E, 0x0F, 0x1B, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x30, 0x31,
                                              0x35, 0x3D, 0x4E, 0x4F, 0x6E, 0x6F, 0x0A, 0x21, 0x8E, 0xA2};
  std::string line(random() % 120, ' ');
  for (char& byte : line) {
    byte = static_cast<char>(random() % 3 == 0 ? kTelling[random() % std::size(kTelling)] : 1 + random() % 255);
  }
  return line;
}

TEST(ShiftRandom, AlterOnRandomBytes) {
  for (std::int16_t in : kSets) {
    for (std::int16_t out : kSets) {
      if (!InvolvesShiftOrIbm(in) && !InvolvesShiftOrIbm(out)) continue;
      SCOPED_TRACE(testing::Message() << "in " << in << " out " << out);
      ResetShiftState();
      std::mt19937 random(static_cast<unsigned>(100 * in + out));
      for (int n = 0; n < 300; ++n) {
        const std::string line = RandomLine(random);
        // Exactly the promised room, filled with a nonzero byte to find where Alter stopped.
        std::vector<std::uint8_t> buffer(AlterRoom(line.size()), 0x01);
        ASSERT_EQ(Alter(test::Data(line), buffer.data(), in, out), 0);
        const auto zeros = std::count(buffer.begin(), buffer.end(), 0);
        ASSERT_EQ(zeros, 1) << testing::PrintToString(line);
        const auto end = std::find(buffer.begin(), buffer.end(), 0);
        ASSERT_TRUE(std::all_of(end + 1, buffer.end(), [](std::uint8_t b) { return b == 0x01; }));
        ASSERT_EQ(Ctrl_cnt, 0);
        if ((out == kIbmHost || out == kNscProtocol) && SIf == FlagOff) {
          ASSERT_NE(end, buffer.begin());
          ASSERT_EQ(end[-1], 0x0F) << testing::PrintToString(line);
          if (out == kIbmHost) {
            ASSERT_EQ(SIf1, FlagOn);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
