// Random bytes through the conversion for every pair of code sets, line after line of one run per
// pair: no crash, nothing stored past the promised room, as many zero bytes out as in, and no
// held bytes left.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/registry.h"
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
    byte = static_cast<char>(random() % 3 == 0 ? kTelling[random() % std::size(kTelling)] : random() % 256);
  }
  line += '\n';
  return line;
}

TEST(RandomBytes, EveryPairLineAfterLine) {
  for (int in = 0; in < kCodeSetCount; ++in) {
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[in] << " to " << kLetters[out]);
      Conversion conversion(in, out);
      std::mt19937 random(static_cast<unsigned>(100 * in + out));
      for (int n = 0; n < 3000; ++n) {
        const std::string line = RandomLine(random);
        // Exactly the promised room, followed by a byte that changes from line to line.
        const auto unwritten = static_cast<std::uint8_t>(random() % 256);
        std::vector<std::uint8_t> buffer(Conversion::Room(line.size()) + 1, unwritten);
        const auto* begin = test::Data(line);
        const bool last = random() % 2 == 0;
        const auto result = conversion.Convert(begin, begin + line.size(), buffer.data(), last);
        ASSERT_EQ(buffer.back(), unwritten) << "stored past the room: " << testing::PrintToString(line);
        const std::size_t zerosIn = static_cast<std::size_t>(std::count(begin, result.read, 0));
        ASSERT_EQ(static_cast<std::size_t>(std::count(buffer.data(), result.written, 0)), zerosIn);
        if (last) {
          ASSERT_EQ(result.read, begin + line.size());
        }
        ASSERT_EQ(conversion.state().in.heldCount, 0);
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
