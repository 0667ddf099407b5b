// No ASCII byte is taken down with a bad code: a byte from 0x80 up that starts no code of its set
// is one invalid code on its own, and a lead byte before a byte below 0x80 with which it makes no
// code of its set is one invalid code, the byte after it read as itself. Every byte from 0x80 up
// of every set without shift state, before every byte below 0x80 and a line end, through both
// paths; and BIG5 against glibc iconv and Python's big5 where those two agree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "codesets/peer_codes.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::kLetters;

// The bytes from 0x80 up that start a two-byte code in each set's layout (first 0: a set with
// shift state or UTF-8, not swept here). EUC's 0x80-0xA0 but the single shift 0x8E, which opens
// its four-byte codes, are single bytes.
struct Leads {
  int first = 0, last = 0;
};
const auto kLeads = test::PerSet<Leads>(Leads{0x81, 0xFE}, Leads{0x81, 0xFC}, Leads{0xA1, 0xFE}, Leads{0xA1, 0xFE},
                                        Leads{0x81, 0xFD}, Leads{0xA1, 0xFE}, Leads{}, Leads{}, Leads{}, Leads{0x81, 0xFE},
                                        Leads{0x81, 0xFE});
constexpr int kEucSingleShift = 0x8E;

// How a set reads a byte from 0x80 up followed by a byte below 0x80.
enum class Read { Pair, LeadAlone, StartsNoCode, SingleByte };

Read ReadOf(int set, int first, int second) {
  const Leads& leads = kLeads[set];
  const bool eucShift = set == kEuc && first == kEucSingleShift;
  if (set == kEuc && first < leads.first && !eucShift) return Read::SingleByte;
  if (!eucShift && (first < leads.first || first > leads.last)) return Read::StartsNoCode;
  const CodeWord pair = Bytes(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
  // A control byte makes no code with a lead byte.
  return second >= 0x20 && test::OrderOf(kCodeSets[set], pair) != kInvalid ? Read::Pair : Read::LeadAlone;
}

TEST(BadLeadByte, EveryByteFromTheHighHalfBeforeEveryAsciiByte) {
  const std::string substitute = test::Text(kCodeSets[kUtf8].substitute);
  for (int set = 0; set < kCodeSetCount; ++set) {
    if (kLeads[set].first == 0) continue;
    SCOPED_TRACE(kLetters[set]);
    // All cases in one text, so that the compiled loop reads them two codes at a time, and the
    // output each case must give: one substitute and the second byte where the first byte is an
    // invalid code of its own, else what the code alone gives.
    std::string text, expected;
    std::uint64_t invalid = 0;
    Conversion alone(set, kUtf8, Conversion::Path::General);
    for (int first = 0x80; first <= 0xFF; ++first) {
      for (int second = 0; second < 0x80; ++second) {
        const std::string one(1, static_cast<char>(first)), next(1, static_cast<char>(second));
        text += one + next + "\n";
        switch (ReadOf(set, first, second)) {
          case Read::Pair:
            expected += test::ConvertText(alone, one + next) + "\n";
            EXPECT_TRUE(kCodeSets[set].laterBytes.Allows(static_cast<std::uint8_t>(second)))
                << "the compiled loop would leave " << test::Hex(one + next) << " to the general path";
            break;
          case Read::SingleByte:
            expected += test::ConvertText(alone, one) + next + "\n";
            break;
          case Read::LeadAlone:
          case Read::StartsNoCode:
            expected += substitute + next + "\n";
            ++invalid;
            break;
        }
      }
    }
    for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
      Conversion conversion(set, kUtf8, path);
      EXPECT_EQ(test::ConvertText(conversion, text), expected);
      EXPECT_EQ(conversion.invalid().count, invalid);
    }
  }
}

// And a byte that starts no code is one invalid code before a byte from 0x80 up too, which then
// starts the next code.
TEST(BadLeadByte, AByteThatStartsNoCodeLeavesTheNextCodeWhole) {
  for (int set = 0; set < kCodeSetCount; ++set) {
    if (kLeads[set].first == 0) continue;
    for (int first = 0x80; first <= 0xFF; ++first) {
      if (ReadOf(set, first, 'A') != Read::StartsNoCode) continue;
      const CodeWord code = test::CodeOf(kCodeSets[set], 0);  // the first frequently used character
      const std::string text = std::string(1, static_cast<char>(first)) + test::Text(code) + "\n";
      for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
        Conversion conversion(set, set, path);
        EXPECT_EQ(test::ConvertText(conversion, text), test::Text(kCodeSets[set].substitute) + test::Text(code) + "\n")
            << kLetters[set] << " " << std::hex << first;
        EXPECT_EQ(conversion.invalid().count, 1u) << kLetters[set] << " " << std::hex << first;
      }
    }
  }
}

// Each case on a line of its own through wenmap, glibc iconv -c and Python's big5 with
// "replace"; for each case on which the two peers agree, whether they keep the second byte after
// an invalid first byte ("keep") or take the two as one code ("take"), with its bytes and what
// wenmap gives: "kept" (U+FFFD and the second byte), "pair" (one character) or "other".
constexpr const char* kCompare = R"(
import subprocess, sys
cases = [bytes([first, second]) for first in range(0x80, 0x100) for second in range(0x80)]
data = b"".join(case + b"\n" for case in cases)
def per_case(text):  # a case whose second byte is a line end takes two lines
    lines, pieces, at = text.split("\n"), [], 0
    for case in cases:
        n = 1 + case.count(b"\n")
        pieces.append("\n".join(lines[at:at + n]))
        at += n
    return pieces
ours = per_case(subprocess.run([sys.argv[1], "-q", "B", "-", "U", "-"], input=data, capture_output=True,
                               check=True).stdout.decode())
glibc = per_case(subprocess.run(["iconv", "-c", "-f", "BIG5", "-t", "UTF-8"], input=data,
                                capture_output=True).stdout.decode())
python = per_case(data.decode("big5", "replace"))
for case, o, g, p in zip(cases, ours, glibc, python):
    kept = chr(case[1])
    if g == kept and p == "\ufffd" + kept:
        kind = "keep"
    elif len(g) == 1 and g != kept and len(p) == 1 and p != "\ufffd":
        kind = "take"
    else:
        continue
    shape = "kept" if o == "\ufffd" + kept else "pair" if len(o) == 1 and o != "\ufffd" else "other"
    print(kind, case.hex().upper(), shape)
)";

TEST(BadLeadByte, Big5AsGlibcAndPythonReadIt) {
  ASSERT_TRUE(test::HaveIconvCharset("BIG5")) << "glibc iconv with BIG5 is needed (Debian package libc-bin)";
  const test::TempDir dir;
  test::WriteFile(dir / "compare.py", kCompare);
  const test::RunResult python =
      test::RunShell("/usr/bin/python3 " + (dir / "compare.py").string() + " " + test::Quote(WENMAP_EXE));
  ASSERT_EQ(python.status, 0) << python.err;
  int keeps = 0, takes = 0;
  std::istringstream lines(python.out);
  for (std::string kind, hex, shape; lines >> kind >> hex >> shape;) {
    const int code = std::stoi(hex, nullptr, 16);
    const bool held = ReadOf(kBig5, code >> 8, code & 0xFF) == Read::Pair;
    if (kind == "keep") {
      ++keeps;
      // The peers read no user-defined code; wenmap reads them as private-use characters.
      const bool userDefined = IsPrivateUse(ScalarOfScalarOrder(big5::ToOrder(Bytes(code >> 8, code & 0xFF))));
      EXPECT_EQ(shape, userDefined ? "pair" : "kept") << hex;
      continue;
    }
    ++takes;
    // Where wenmap does not hold the peers' character, the code is invalid here, its second byte kept.
    EXPECT_EQ(shape, held ? "pair" : "kept") << hex;
  }
  EXPECT_GT(keeps, 0);
  EXPECT_GT(takes, 0);
}

}  // namespace
}  // namespace wenmap
