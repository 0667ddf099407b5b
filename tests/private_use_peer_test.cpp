// The user-defined areas and the other codes beyond the areas against the peers that map them,
// both ways through UTF-8, over every two-byte code and every private-use code point of the Basic
// Multilingual Plane: BIG5 against ICU's windows-950-2000 (uconv), IBM 5550 against the JDK's
// x-IBM948, IBM host against glibc's IBM937. And every such character a set holds comes back from
// UTF-8 through it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace wenmap {
namespace {

// Prints each disagreement, one a line: "B read 8157 U+F83E U+2027" (the set, the way, the code or
// code point, what the peer gives, what wenmap gives; "-" for nothing) where either side reads a
// code as private use or the peer reads a code that wenmap does not, or a code point of `scalars`
// is written, and "B back U+E000" for a code point that the set writes but that does not come
// back from it.
constexpr const char* kSweep = R"(
import subprocess, sys
wenmap, java = sys.argv[1], sys.argv[2]
# For each set: the peer's reader and writer, the bytes around a code, the newline in its files.
peers = {
    "B": (["uconv", "-f", "windows-950-2000", "-t", "UTF-8", "--callback", "skip"],
          ["uconv", "-f", "UTF-8", "-t", "windows-950-2000", "--callback", "skip"], b"", b"", b"\n"),
    "I": (["java", java, "x-IBM948", "UTF-8", "/dev/stdin", "/dev/stdout"],
          ["java", java, "UTF-8", "x-IBM948", "/dev/stdin", "/dev/stdout"], b"", b"", b"\n"),
    "H": (["iconv", "-c", "-f", "IBM937", "-t", "UTF-8"], ["iconv", "-c", "-f", "UTF-8", "-t", "IBM937"],
          b"\x0e", b"\x0f", b"\x25"),
}
seconds = {"B": list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)),
           "I": list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)),
           "H": list(range(0x41, 0xFE))}  # with 0x80, which IBM937 reads in 4180
firsts = {"B": range(0x81, 0xFF), "I": range(0x81, 0xFD), "H": range(0x41, 0xFF)}

def run(command, lines, newline=b"\n", out_newline=b"\n"):
    out = subprocess.run(command, input=b"".join(l + newline for l in lines), capture_output=True).stdout
    parts = out.split(out_newline)[:-1]
    assert len(parts) == len(lines), (command, len(parts), len(lines))
    return parts

def points(text):
    return " ".join("U+%04X" % ord(c) for c in text) or "-"

def private(text):
    return len(text) == 1 and 0xE000 <= ord(text) <= 0xF8FF

# The private-use code points, and the characters of the codes beyond the areas that no family holds.
scalars = [chr(s) for s in range(0xE000, 0xF900)] + ["\u0430", "\u6491", "\u691E", "\u6EB8"]
for letter, (read, write, so, si, newline) in peers.items():
    codes = [bytes([a, b]) for a in firsts[letter] for b in seconds[letter]]
    theirs = [t.decode() for t in run(read, [so + c + si for c in codes], newline)]
    ours = [t.decode() for t in run([wenmap, "-q", letter, "-", "U", "-"], [so + c + si for c in codes])]
    # A peer that skips a bad first byte reads the second alone: that is no code it reads.
    alone = dict(zip(range(0x40, 0x100), [t.decode() for t in run(read, [bytes([b]) for b in range(0x40, 0x100)], newline)]))
    for code, t, o in zip(codes, theirs, ours):
        read_alone = letter != "H" and t == alone[code[1]]
        if t != o and (private(t) or private(o) or (t and not read_alone and o == "\ufffd")):
            print(letter, "read", code.hex().upper(), points(t), points(o))
    substitute = run([wenmap, "-q", "B", "-", letter, "-"], [b"\xa3\xe2"])[0]
    lines = [s.encode() for s in scalars]
    theirs = [t.replace(so, b"").replace(si, b"") for t in run(write, lines, b"\n", newline)]
    written = run([wenmap, "-q", "U", "-", letter, "-"], lines)
    for s, t, w in zip(scalars, theirs, written):
        o = w.replace(so, b"").replace(si, b"")
        if t != o and not (w == substitute and not t):
            print(letter, "write", points(s), t.hex().upper() or "-", o.hex().upper() or "-")
    held = [(s, w) for s, w in zip(scalars, written) if w != substitute]
    for (s, _), b in zip(held, run([wenmap, "-q", letter, "-", "U", "-"], [w for _, w in held])):
        if b.decode() != s:
            print(letter, "back", points(s))
)";

TEST(PrivateUsePeers, UserDefinedAreasAgreeBothWaysAndComeBack) {
  ASSERT_TRUE(test::HaveIconvCharset("IBM937")) << "glibc iconv with IBM937 is needed (libc-bin)";
  ASSERT_TRUE(test::HaveJava()) << "a JDK is needed (openjdk-17-jdk-headless)";
  ASSERT_EQ(test::RunShell("command -v uconv").status, 0) << "ICU's uconv is needed (icu-devtools)";
  const test::TempDir dir;
  test::WriteFile(dir / "sweep.py", kSweep);
  const test::RunResult python = test::RunShell("/usr/bin/python3 " + (dir / "sweep.py").string() + " " +
                                                test::Quote(WENMAP_EXE) + " " +
                                                test::Quote(std::string(WENMAP_SOURCE_DIR) + "/tests/JdkConvert.java"));
  ASSERT_EQ(python.status, 0) << python.err;
  std::set<std::string> found;
  std::istringstream lines(python.out);
  for (std::string line; std::getline(lines, line);) found.insert(line);
  // The only disagreements: the IBM symbol cells 8AA7-8AAA and 46A8-46AB, to which the IBM tables
  // give U+F83F-U+F842 and which wenmap reads as the symbols ︳ ╴ ︴ ﹏ of their place
  // (doc/known-differences.md (l)), so that those code points, read as the same symbols, come back
  // as them; and U+F8F8, which windows-950-2000 writes as the single byte FF, no BIG5 code.
  std::set<std::string> expected = {"B write U+F8F8 FF A140"};
  const struct {
    const char *ibm5550, *host, *point, *symbol;
  } cells[] = {{"8AA7", "46A8", "U+F83F", "U+FE33"},
               {"8AA8", "46A9", "U+F840", "U+2574"},
               {"8AA9", "46AA", "U+F841", "U+FE34"},
               {"8AAA", "46AB", "U+F842", "U+FE4F"}};
  for (const auto& cell : cells) {
    expected.insert(std::string("I read ") + cell.ibm5550 + " " + cell.point + " " + cell.symbol);
    expected.insert(std::string("H read ") + cell.host + " " + cell.point + " " + cell.symbol);
    expected.insert(std::string("I back ") + cell.point);
    expected.insert(std::string("H back ") + cell.point);
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace wenmap
