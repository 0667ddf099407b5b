// BIG5 <-> EUC against glibc iconv, which converts through Unicode independently of this program.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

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

const std::string kUtf8Substitute = "\xEF\xBF\xBD";

bool IsFourByte(const std::string& code) { return code.size() == 4; }
bool IsPlane1InFourBytes(const std::string& code) { return IsFourByte(code) && static_cast<std::uint8_t>(code[1]) == 0xA1; }

// Every code through wenmap E to U and glibc's EUC-TW: the same character for every code glibc
// reads, and an invalid code wherever it reads none of planes 2 and above. Plane 1 in four bytes
// reads as in two, where the rows of doc/known-differences.md hold for its two-byte codes.
TEST(PeerEuc, EveryEucCodeReadsAsGlibcReadsIt) {
  const test::IconvOneByOne glibc("EUC-TW", "UTF-8");
  ASSERT_TRUE(glibc.opened()) << "glibc iconv with EUC-TW is needed (Debian package libc-bin)";
  const std::vector<std::string> codes = test::EveryEucCode();
  const test::TempDir dir;
  const std::vector<std::string> ours = test::WenmapLines(dir, 'E', 'U', codes);
  ASSERT_EQ(ours.size(), codes.size());
  std::map<std::string, std::string> twoByteReading;
  std::map<std::string, test::PeerDifference> differences;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string& code = codes[i];
    if (!IsFourByte(code)) twoByteReading[code] = ours[i];
    if (IsPlane1InFourBytes(code)) {
      EXPECT_EQ(ours[i], twoByteReading[code.substr(2)]) << test::Hex(code);
    }
    const std::optional<std::string> peer = glibc(code);
    const bool agrees = peer ? ours[i] == *peer : !IsFourByte(code) || IsPlane1InFourBytes(code) || ours[i] == kUtf8Substitute;
    if (!agrees) differences[test::Hex(code)] = {test::Hex(code), test::Hex(ours[i]), peer ? test::Hex(*peer) : "-"};
  }
  // The radical forms that glibc names as ideographs (亠 冫 勹), which wenmap writes as the Kangxi
  // radicals (doc/known-differences.md (k)), in both forms.
  std::map<std::string, test::PeerDifference> expected;
  for (const auto& [code, radical, ideograph] : {std::tuple{"A7A8", "E2BC87", "E4BAA0"},
                                                 std::tuple{"A7AF", "E2BC8E", "E586AB"},
                                                 std::tuple{"A7B4", "E2BC93", "E58BB9"}}) {
    for (const std::string& form : {std::string(code), "8EA1" + std::string(code)}) {
      expected[form] = {form, radical, ideograph};
    }
  }
  EXPECT_EQ(differences, expected);
}

// Every scalar value through wenmap U to E and glibc's EUC-TW: every character glibc writes is
// written as glibc writes it, and comes back from EUC as itself.
TEST(PeerEuc, EveryCharacterGlibcWritesIsWrittenSoAndComesBack) {
  const test::IconvOneByOne glibc("UTF-8", "EUC-TW");
  ASSERT_TRUE(glibc.opened()) << "glibc iconv with EUC-TW is needed (Debian package libc-bin)";
  const std::vector<std::string> scalars = test::EveryScalarBeyondAscii();
  const test::TempDir dir;
  const std::vector<std::string> ours = test::WenmapLines(dir, 'U', 'E', scalars);
  ASSERT_EQ(ours.size(), scalars.size());
  std::map<std::string, test::PeerDifference> differences;
  std::vector<std::string> written, writtenAsScalars;
  for (std::size_t i = 0; i < scalars.size(); ++i) {
    const std::optional<std::string> peer = glibc(scalars[i]);
    // glibc writes the tag characters U+E0000 ... U+E007F as nothing.
    if (!peer || peer->empty()) continue;
    if (ours[i] != *peer) differences[test::Hex(scalars[i])] = {test::Hex(scalars[i]), test::Hex(ours[i]), test::Hex(*peer)};
    written.push_back(ours[i]);
    writtenAsScalars.push_back(scalars[i]);
  }
  EXPECT_EQ(differences, (std::map<std::string, test::PeerDifference>{}));
  const std::vector<std::string> back = test::WenmapLines(dir, 'E', 'U', written);
  ASSERT_EQ(back.size(), written.size());
  std::map<std::string, std::string> another;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (back[i] != writtenAsScalars[i]) another[test::Hex(writtenAsScalars[i])] = test::Hex(back[i]);
  }
  // 亠 冫 勹 are written at the radical forms that glibc names as them, which read as the Kangxi
  // radicals (doc/known-differences.md (3)).
  const std::map<std::string, std::string> radicals = {
      {"E4BAA0", "E2BC87"}, {"E586AB", "E2BC8E"}, {"E58BB9", "E2BC93"}};
  EXPECT_EQ(another, radicals);
}

}  // namespace
}  // namespace wenmap
