// BIG5 <-> EUC against glibc iconv, which converts through Unicode independently of this program.
#include <gtest/gtest.h>

#include <map>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Differences = std::map<int, test::PeerDifference>;

// Positions below are CNS 11643 plane-row-cell; the Unicode code points are those iconv goes through
// and those Unihan (kBigFive, kCNS1992) gives for each code.
TEST(PeerEuc, EveryBig5CharacterToEuc) {
  ASSERT_TRUE(test::HaveIconvCharset("EUC-TW")) << "glibc iconv with EUC-TW is needed (Debian package libc-bin)";
  const auto input = test::CharacterLines(0, 13052, big5::FromOrder);
  const Differences expected = {
      // C255 is U+5F5D, which Unicode took from CNS 3-5764; its traditional variant U+5F5E is CNS 1-7641,
      // the place C255 holds in the common order (C254 and C256 are 1-7640 and 1-7642 on both sides).
      // Ours is right for this converter: it keeps the character in plane 1, and 1-7641 comes back as
      // C255, where iconv has no BIG5 code for 1-7641 at all (see the EUC to BIG5 list).
      {4731, {"C255", "F6C1", "8EA3D7E4"}},
      // C94A is the second copy of A461 (兀); Unicode holds it as the compatibility ideograph U+FA0C,
      // canonically U+5140 = CNS 1-4442. CNS has one 兀 only; iconv finds no EUC-TW code for U+FA0C
      // and drops the character. Ours is right: it gives 1-4442, the character itself.
      {5411, {"C94A", "C4C2", ""}},
      // DDFC is the second copy of DCD1 (嗀), U+FA0D, canonically U+55C0 = CNS 2-4176; as for C94A,
      // iconv drops it and ours gives 2-4176. Ours is right.
      {8695, {"DDFC", "8EA2C1F6", ""}},
  };
  EXPECT_EQ(test::IconvDifferences('B', 'E', "BIG5", "EUC-TW", input), expected);
}

TEST(PeerEuc, EveryEucCharacterToBig5) {
  ASSERT_TRUE(test::HaveIconvCharset("EUC-TW")) << "glibc iconv with EUC-TW is needed (Debian package libc-bin)";
  const auto input = test::CharacterLines(0, 13050, euc::FromOrder);
  const Differences expected = {
      // CNS 1-7641 is U+5F5E, which has no code in glibc's BIG5, so iconv drops it; ours gives C255,
      // the BIG5 character at the same place (U+5F5D, its variant). Ours is right (see above).
      {4732, {"F6C1", "C255", ""}},
  };
  EXPECT_EQ(test::IconvDifferences('E', 'B', "EUC-TW", "BIG5", input), expected);
}

}  // namespace
}  // namespace wenmap
