// What --list says about CP950, checked against Python's cp950 codec: over every two-byte code,
// wenmap's BIG5 and cp950 differ in C6A1-C7FC (kana and Cyrillic in cp950, private use here, as in
// Microsoft's mapping), A3C0-A3E0 and the other user-defined codes (wenmap only) and C94A DDFC (the
// compatibility ideographs against the characters they are equivalent to), nowhere else.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "cli/code_set_names.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

// Each code on which the two differ, one a line: "cp950 C6A1", "wenmap A3C0", "both C94A" (both
// read it, as different characters that are canonically equivalent) or "other C6A1" (both read
// it, wenmap as a private-use character).
constexpr const char* kCompare = R"(
import subprocess, sys, unicodedata
codes = [bytes([lead, trail]) for lead in range(0x81, 0xFF)
         for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))]
out = subprocess.run([sys.argv[1], "-q", "B", "-", "U", "-"], input=b"".join(c + b"\n" for c in codes),
                     capture_output=True, check=True).stdout.decode("utf-8").split("\n")
for code, ours in zip(codes, out):
    try:
        theirs = code.decode("cp950")
    except UnicodeDecodeError:
        theirs = None
    # A code it does not read is the substitute, and a trail byte below 0x80 is read as itself.
    ours = None if ours in ("\ufffd", "\ufffd" + chr(code[1])) else ours
    if ours == theirs:
        continue
    kind = "cp950" if ours is None else "wenmap" if theirs is None else "both"
    if kind == "both" and unicodedata.normalize("NFC", theirs) != ours:
        kind = "other" if len(ours) == 1 and 0xE000 <= ord(ours) <= 0xF8FF else "unexplained"
    print(kind, code.hex().upper())
)";

TEST(Cp950Peer, DiffersFromBig5WhereTheListSays) {
  const test::TempDir dir;
  test::WriteFile(dir / "compare.py", kCompare);
  const test::RunResult python =
      test::RunShell("/usr/bin/python3 " + (dir / "compare.py").string() + " " + test::Quote(WENMAP_EXE));
  ASSERT_EQ(python.status, 0) << python.err;
  std::map<std::string, std::set<std::string>> found;
  std::istringstream lines(python.out);
  for (std::string kind, code; lines >> kind >> code;) found[kind].insert(code);
  std::set<std::string> expectedWenmap, expectedOther;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail > 0x7E && trail < 0xA1) continue;
      const unsigned code = lead << 8 | trail;
      const std::string hex = test::Hex(std::string{static_cast<char>(lead), static_cast<char>(trail)});
      if (code >= 0xC6A1 && code <= 0xC7FC) {
        expectedOther.insert(hex);
      } else if (lead <= 0xA0 || (code >= 0xC6A1 && code <= 0xC8FE) || lead >= 0xFA || (code >= 0xA3C0 && code <= 0xA3E0)) {
        expectedWenmap.insert(hex);
      }
    }
  }
  EXPECT_EQ(found["cp950"], std::set<std::string>{});
  EXPECT_EQ(found["wenmap"], expectedWenmap);
  EXPECT_EQ(found["other"], expectedOther);
  EXPECT_EQ(found["both"], (std::set<std::string>{"C94A", "DDFC"}));
  EXPECT_EQ(found["unexplained"], std::set<std::string>{});
  // And the note names them.
  const auto notes = cli::NotesOf(code_sets()[0]);
  ASSERT_FALSE(notes.empty());
  for (const char* named : {"C6A1-C7FC", "A3C0-A3E0", "C94A DDFC", "U+FA0C U+FA0D"}) {
    EXPECT_NE(notes[0].note.find(named), std::string_view::npos) << named;
  }
}

}  // namespace
}  // namespace wenmap
