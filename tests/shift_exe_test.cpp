// Every character through the real executable: IBM host against glibc iconv's IBM937, and NSC
// with protocol in lines that hand a shift over.
#include <gtest/gtest.h>

#include <random>

#include "codesets/big5.h"
#include "mappings/ibm_nsc.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

constexpr Order kLastCharacter = 13052;
constexpr char SO = 0x0E, SI = 0x0F, ESC = 0x1B;

using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

std::string Big5(Order order) { return test::Text(big5::FromOrder(order)); }

TEST(ShiftExe, IbmHostAgainstIconv) {
  std::vector<std::string> input;
  for (Order order = 0; order <= kLastCharacter; ++order) input.push_back(Big5(order));
  EXPECT_EQ(test::IconvDifferences('B', 'H', "BIG5", "IBM937", input, test::DoubleBytesPerLine,
                                   test::DoubleBytesPerEbcdicLine),
            (std::map<int, test::PeerDifference>{}));
}

// NSC with protocol written with shifts placed differently from the converter's own output:
// locking shifts to G2 as well as single shifts, and lines that end in SO, in G2 or with a single
// shift pending, so that the next line starts in that state.
TEST(ShiftExe, ProtocolLinesHandingShiftsOver) {
  enum Lock { kSI, kSO, kLS2 };
  std::mt19937 random(7);
  std::string protocol, expected;
  Lock lock = kSI;
  bool pendingSS2 = false;
  auto pair = [](int index) {
    return std::string{static_cast<char>(0x21 + index / 94), static_cast<char>(0x21 + index % 94)};
  };
  auto shiftTo = [&](Lock wanted) {
    if (lock == wanted) return;
    protocol += wanted == kSI ? std::string(1, SI) : wanted == kSO ? std::string(1, SO) : std::string{ESC, 'n'};
    lock = wanted;
  };
  for (int line = 0; line < 4000; ++line) {
    const int characters = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < characters; ++k) {
      const auto ibm = static_cast<Order>(random() % (kLastCharacter + 1));
      const Order nsc = IbmToNsc(ibm);
      if (nsc < 0 || nsc > 13050 || NscToIbm(nsc) != ibm) continue;  // no counterpart in the NSC family
      const bool plane2 = nsc >= 5401;
      if (pendingSS2 && !plane2) {
        continue;  // the pending single shift wants a plane-2 character first
      } else if (pendingSS2) {
        pendingSS2 = false;
      } else if (!plane2) {
        shiftTo(kSO);
      } else if (lock != kLS2 && random() % 2 == 0) {
        protocol += {ESC, 'N'};
      } else {
        shiftTo(kLS2);
      }
      protocol += plane2 ? pair(nsc - 5401) : pair(nsc + 3290);
      expected += Big5(ibm);
      if (random() % 4 == 0) {
        shiftTo(kSI);
        protocol += 'A';
        expected += 'A';
      }
    }
    // The newline ends the line alone even in a two-byte set, as the last byte of the line.
    if (!pendingSS2 && random() % 3 == 0) {
      protocol += {ESC, 'N'};
      pendingSS2 = true;
    }
    protocol += '\n';
    expected += '\n';
  }
  TempDir dir;
  WriteFile(dir / "mixed.p", protocol);
  ASSERT_EQ(RunWenmap({"P", "mixed.p", "B", "mixed.b5"}, dir.path()).status, 0);
  EXPECT_TRUE(ReadFile(dir / "mixed.b5") == expected);
}

// A file that ends out of SI is closed with SI, whatever set it came from, so that a file written
// after it in the same stream keeps its ASCII.
TEST(ShiftExe, EveryFileEndsInTheInitialShiftState) {
  const std::string text = "\u4E2D" "ab\u4E2D";  // ends in a double-byte character, no line end
  TempDir dir;
  WriteFile(dir / "text.u", text);
  WriteFile(dir / "next", "xy\n");
  for (const char* to : {"H", "P"}) {
    for (const char from : std::string(test::kLetters)) {
      const std::string f(1, from);
      ASSERT_EQ(RunWenmap({"-q", "U", "text.u", f, "text.in"}, dir.path()).status, 0) << from;
      ASSERT_EQ(RunWenmap({"-q", f, "text.in", to, "text.out"}, dir.path()).status, 0) << from;
      WriteFile(dir / "joined", ReadFile(dir / "text.out") + ReadFile(dir / "next"));
      ASSERT_EQ(RunWenmap({"-q", to, "joined", "U", "joined.u"}, dir.path()).status, 0) << from;
      EXPECT_EQ(ReadFile(dir / "joined.u"), text + "xy\n") << from << " to " << to;
    }
  }
}

}  // namespace
}  // namespace wenmap
