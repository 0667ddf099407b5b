// UTF-8 through the wenmap executable: real text against iconv, the byte-order mark, a telegraph
// file made readable.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

// A Traditional Chinese manual page (tests/data/README.md) into BIG5 and back.
TEST(Utf8Exe, RealTextAgainstIconv) {
  const TempDir dir;
  const std::string page = ReadFile(WENMAP_SOURCE_DIR "/tests/data/cp.zh_TW.1");
  WriteFile(dir / "page.u8", page);
  ASSERT_EQ(test::RunIconv("UTF-8", "BIG5", dir / "page.u8", dir / "iconv.b5").status, 0);
  ASSERT_EQ(RunWenmap({"U", "page.u8", "B", "page.b5"}, dir.path()).status, 0);
  EXPECT_TRUE(ReadFile(dir / "page.b5") == ReadFile(dir / "iconv.b5")) << "U to B differs from iconv";
  ASSERT_EQ(RunWenmap({"B", "iconv.b5", "U", "back.u8"}, dir.path()).status, 0);
  EXPECT_TRUE(ReadFile(dir / "back.u8") == page) << "B to U differs from the page";
}

struct BomCase {
  const char* what;
  std::string input;
  char out;
  std::string expected;
};

TEST(Utf8Exe, AByteOrderMarkIsDroppedAtTheStartOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  const BomCase cases[] = {
      {"at the start", bom + "a\n", 'B', "a\n"},
      {"at the start, to UTF-8", bom + "a" + bom + "\n", 'U', "a" + bom + "\n"},
      {"later it has no counterpart", "a" + bom + "\n", 'B', "a\xA1\x40\n"},
      {"only the first of two", bom + bom, 'B', "\xA1\x40"},
      {"alone", bom, 'B', ""},
      {"cut short it is ill-formed", "\xEF\xBB", 'B', "\xA1\x40"},
  };
  const TempDir dir;
  for (const BomCase& c : cases) {
    WriteFile(dir / "in", c.input);
    ASSERT_EQ(RunWenmap({"U", "in", std::string(1, c.out), "out"}, dir.path()).status, 0) << c.what;
    EXPECT_EQ(test::Hex(ReadFile(dir / "out")), test::Hex(c.expected)) << c.what;
  }
}

// Telegraph numbers 0022 5478 3046 0948 (中華民國), written as the code set writes them:
// 0xA1 + n / 94, 0xA1 + n mod 94.
TEST(Utf8Exe, ATelegraphFileBecomesReadable) {
  const TempDir dir;
  WriteFile(dir / "in.tel", "\xA1\xB7\xDB\xBB\xC1\xC7\xAB\xA9 1949\n");
  ASSERT_EQ(RunWenmap({"L", "in.tel", "U", "out.txt"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "out.txt"), "中華民國 1949\n");
}

}  // namespace
}  // namespace wenmap
