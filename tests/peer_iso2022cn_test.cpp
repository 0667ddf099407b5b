// NSC with protocol reads what glibc iconv writes as ISO-2022-CN and ISO-2022-CN-EXT: characters
// that it puts in CNS 11643 planes 1 and 2 exactly, those of the sets this program does not hold
// (GB 2312, ISO-IR-165, CNS planes 3 to 7) as substitutes; and streams that designate planes 1
// and 2 by their registered final bytes on every line read back exactly.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codesets/euc.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

constexpr char SO = 0x0E, SI = 0x0F, ESC = 0x1B;
const std::string kEucSubstitute = "\xA1\xA1";  // the first symbol, what EUC output gets for an invalid code

// A character of an ISO-2022-CN stream: the final byte of the designation it was read under
// ('\0' for a single byte), and its bytes.
struct StreamCharacter {
  char set;
  std::string bytes;
};

// The characters of each line of a stream in the forms glibc's encoder writes: designations
// ESC $ I F, SO and SI, and the single shifts ESC N and ESC O before one character each.
std::vector<std::vector<StreamCharacter>> StreamCharacters(const std::string& stream) {
  std::vector<std::vector<StreamCharacter>> lines(1);
  char finals[4] = {};
  bool shiftOut = false;
  int singleShift = 0;
  for (std::size_t i = 0; i < stream.size();) {
    const char byte = stream[i];
    if (byte == ESC && stream[i + 1] == '$') {
      finals[stream[i + 2] - 0x28] = stream[i + 3];
      i += 4;
    } else if (byte == ESC) {
      singleShift = stream[i + 1] == 'N' ? 2 : 3;
      i += 2;
    } else if (byte == SO || byte == SI) {
      shiftOut = byte == SO;
      ++i;
    } else if (singleShift != 0 || shiftOut) {
      lines.back().push_back({finals[singleShift != 0 ? singleShift : 1], stream.substr(i, 2)});
      singleShift = 0;
      i += 2;
    } else {
      lines.back().push_back({'\0', stream.substr(i, 1)});
      if (byte == '\n') lines.emplace_back();
      ++i;
    }
  }
  lines.pop_back();
  return lines;
}

// The characters of each line of an EUC-TW text, newline included.
std::vector<std::vector<std::string>> EucCharacters(const std::string& text) {
  std::vector<std::vector<std::string>> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = byte == 0x8E ? 4 : byte >= 0xA1 ? 2 : 1;
    lines.back().push_back(text.substr(i, length));
    if (byte == '\n') lines.emplace_back();
    i += length;
  }
  lines.pop_back();
  return lines;
}

struct PeerRun {
  std::string ours, expected;
  std::map<char, int> characters;  // characters read under each designation's final byte
};

// Converts the first `lines` lines of the Traditional Chinese fixture to `charset` with iconv and
// reads the result with wenmap P to E. Expected: each character that iconv put in CNS plane 1
// ("G") or 2 ("H") as iconv's EUC-TW gives it for the fixture's character, each of any other set
// as the substitute. (iconv's own reading of the stream is no oracle: glibc 2.36 ignores a new
// designation of G1 while SO is in force. Nor does any line of the fixture start with a character
// of plane 2 or 3: after one, glibc writes the plane-1 characters that follow without SO.)
PeerRun ReadIconvStream(const char* charset, std::size_t lines) {
  const test::TempDir dir;
  std::vector<std::string> text = test::ReadLines(std::string(WENMAP_SOURCE_DIR) + "/tests/fixtures/traditional.txt");
  text.resize(lines);
  test::WriteLines(dir / "text.utf8", text);
  PeerRun run;
  const test::RunResult toStream = test::RunShell("iconv -f UTF-8 -t " + std::string(charset) + " " +
                                                  (dir / "text.utf8").string() + " >" + (dir / "text.p").string());
  EXPECT_EQ(toStream.status, 0) << toStream.err;
  const test::RunResult toEuc = test::RunShell("iconv -f UTF-8 -t EUC-TW " + (dir / "text.utf8").string() + " >" +
                                               (dir / "text.euc").string());
  EXPECT_EQ(toEuc.status, 0) << toEuc.err;
  const test::RunResult ours = test::RunWenmap({"P", "text.p", "E", "ours.euc"}, dir.path());
  EXPECT_EQ(ours.status, 0) << ours.err;
  run.ours = test::ReadFile(dir / "ours.euc");

  const auto stream = StreamCharacters(test::ReadFile(dir / "text.p"));
  const auto euc = EucCharacters(test::ReadFile(dir / "text.euc"));
  EXPECT_EQ(stream.size(), lines);
  EXPECT_EQ(euc.size(), lines);
  for (std::size_t line = 0; line < stream.size() && line < euc.size(); ++line) {
    EXPECT_EQ(stream[line].size(), euc[line].size()) << "line " << line + 1;
    for (std::size_t k = 0; k < stream[line].size() && k < euc[line].size(); ++k) {
      const StreamCharacter& c = stream[line][k];
      ++run.characters[c.set];
      const bool readExactly = c.set == '\0' || c.set == 'G' || c.set == 'H';
      run.expected += readExactly ? euc[line][k] : kEucSubstitute;
    }
  }
  return run;
}

TEST(PeerIso2022Cn, IconvOutputOfATraditionalParagraph) {
  ASSERT_TRUE(test::HaveIconvCharset("ISO-2022-CN-EXT")) << "glibc iconv with ISO-2022-CN is needed (libc-bin)";
  const struct {
    const char* charset;
    std::size_t lines;  // ISO-2022-CN cannot carry the last line's characters of CNS plane 3
    std::vector<char> sets;
  } cases[] = {
      {"ISO-2022-CN", 7, {'A', 'G', 'H'}},
      {"ISO-2022-CN-EXT", 8, {'A', 'E', 'G', 'H', 'I'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    const PeerRun run = ReadIconvStream(c.charset, c.lines);
    EXPECT_EQ(test::Hex(run.ours), test::Hex(run.expected));
    // The fixture must lead iconv into each of these sets for the comparison to show anything.
    for (char set : c.sets) EXPECT_GT(run.characters.count(set), 0u) << "no character under final " << set;
  }
}

// Every character of the NSC family, 40 to a line; each line designates plane 1 into G1 and plane
// 2 into G2 by the registered finals G and H, and reaches them by SO and ESC N.
TEST(PeerIso2022Cn, RegisteredDesignationsOnEveryLineReadBackExactly) {
  std::vector<std::string> eucLines, streamLines;
  std::string euc, stream;
  bool shiftOut = false;
  auto add = [&](const std::string& code) {
    const bool plane2 = code.size() == 4;
    std::string pair = code.substr(plane2 ? 2 : 0, 2);
    for (char& byte : pair) byte = static_cast<char>(byte & 0x7F);
    if (plane2) {
      stream += std::string{ESC, 'N'} + pair;
    } else {
      if (!shiftOut) stream += SO;
      shiftOut = true;
      stream += pair;
    }
    euc += code;
  };
  auto endLine = [&]() {
    if (shiftOut) stream += SI;
    shiftOut = false;
    eucLines.push_back(euc);
    streamLines.push_back("\x1b$)G\x1b$*H" + stream);
    euc.clear();
    stream.clear();
  };
  const auto characters = test::CharacterLines(0, 13050, euc::FromOrder);
  for (std::size_t k = 0; k < characters.size(); ++k) {
    add(characters[k]);
    if ((k + 1) % 40 == 0) endLine();
  }
  endLine();
  const test::TempDir dir;
  test::WriteLines(dir / "in.p", streamLines);
  ASSERT_EQ(test::RunWenmap({"P", "in.p", "E", "out.euc"}, dir.path()).status, 0);
  EXPECT_EQ(test::ReadLines(dir / "out.euc"), eucLines);
}

}  // namespace
}  // namespace wenmap
