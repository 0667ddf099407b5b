// Round trips of every character through the wenmap executable, between BIG5 and the NSC family.
#include <gtest/gtest.h>

#include <map>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "codesets/nsc.h"
#include "codesets/tca.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

struct RoundTrip {
  char start;
  char via;
  std::vector<std::string> characters;
  std::map<int, std::string> changed;  // line -> what comes back instead of the input
};

// The two second copies of BIG5 (C94A of A461, DDFC of DCD1) have one NSC character only and come back
// as the first copy.
const std::map<int, std::string> kBig5Duplicates = {{5411, "\xA4\x61"}, {8695, "\xDC\xD1"}};

TEST(NscFamilyRoundTrip, EveryCharacterComesBack) {
  const auto big5 = test::CharacterLines(0, 13052, BIG5code);
  const RoundTrip trips[] = {
      {'B', 'T', big5, kBig5Duplicates},
      {'B', 'N', big5, kBig5Duplicates},
      {'B', 'E', big5, kBig5Duplicates},
      {'E', 'N', test::CharacterLines(0, 13050, EUCcode), {}},
      {'N', 'B', test::CharacterLines(0, 13050, NSCcode), {}},
      {'T', 'B', test::CharacterLines(0, 13050, TCAcode), {}},
  };
  test::TempDir dir;
  for (const RoundTrip& trip : trips) {
    const auto there = test::WenmapLines(dir, trip.start, trip.via, trip.characters);
    const auto back = test::WenmapLines(dir, trip.via, trip.start, there);
    ASSERT_EQ(back.size(), trip.characters.size()) << trip.start << " to " << trip.via;
    std::map<int, std::string> changed;
    for (std::size_t i = 0; i < back.size(); ++i) {
      if (back[i] != trip.characters[i]) changed[static_cast<int>(i)] = back[i];
    }
    EXPECT_EQ(changed, trip.changed) << trip.start << " to " << trip.via << " and back";
  }
}

}  // namespace
}  // namespace wenmap
