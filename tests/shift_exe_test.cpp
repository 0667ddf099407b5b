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

std::string Big5(Order order) { return test::Text(BIG5code(order)); }

// Every BIG5 character, one to a line.
std::string AllBig5() {
  std::string text;
  for (Order order = 0; order <= kLastCharacter; ++order) text += Big5(order) + '\n';
  return text;
}

// The double-byte part of each line of an SO/SI text whose lines end in `newline`.
std::vector<std::string> DoubleBytesPerLine(const std::string& text, char newline) {
  std::vector<std::string> lines(1);
  bool shiftOut = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == SO || text[i] == SI) {
      shiftOut = text[i] == SO;
    } else if (shiftOut) {
      lines.back() += text.substr(i++, 2);
    } else if (text[i] == newline) {
      lines.emplace_back();
    }
  }
  lines.pop_back();
  return lines;
}

TEST(ShiftExe, IbmHostAgainstIconv) {
  TempDir dir;
  WriteFile(dir / "all.b5", AllBig5());
  ASSERT_EQ(RunWenmap({"B", "all.b5", "H", "wenmap.h"}, dir.path()).status, 0);
  ASSERT_EQ(test::RunIconv("BIG5", "IBM937", dir / "all.b5", dir / "iconv.h").status, 0);
  const auto ours = DoubleBytesPerLine(ReadFile(dir / "wenmap.h"), '\n');
  const auto peer = DoubleBytesPerLine(ReadFile(dir / "iconv.h"), '\x25');  // EBCDIC newline
  ASSERT_EQ(ours.size(), kLastCharacter + 1u);
  ASSERT_EQ(peer.size(), kLastCharacter + 1u);
  std::vector<int> differing;
  for (int order = 0; order <= kLastCharacter; ++order) {
    if (ours[order] != peer[order]) differing.push_back(order);
  }
  EXPECT_EQ(differing, std::vector<int>{});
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
      const Order nsc = IBM2NSC(ibm);
      if (nsc < 0 || nsc > 13050 || NSC2IBM(nsc) != ibm) continue;  // no counterpart in the NSC family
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

}  // namespace
}  // namespace wenmap
