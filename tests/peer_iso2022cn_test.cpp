// NSC with protocol reads what glibc iconv writes as ISO-2022-CN and ISO-2022-CN-EXT: characters
// that it puts in CNS 11643 planes 1 to 7 exactly, those of the sets this program does not hold
// (GB 2312, ISO-IR-165) as substitutes; streams that designate planes 1 and 2 by their registered
// final bytes on every line read back exactly; and every character of planes 3 to 7 both ways.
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
// ("G") or 2 ("H") as iconv's EUC-TW gives it for the fixture's character, one of planes 3 to 7
// ("I" ... "M") as wenmap writes the fixture's character in EUC, each of any other set as the
// substitute. (iconv's own reading of the stream is no oracle: glibc 2.36 ignores a new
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
  test::RunWenmap({"-q", "U", "text.utf8", "E", "written.euc"}, dir.path());

  const auto stream = StreamCharacters(test::ReadFile(dir / "text.p"));
  const auto euc = EucCharacters(test::ReadFile(dir / "text.euc"));
  const auto written = EucCharacters(test::ReadFile(dir / "written.euc"));
  EXPECT_EQ(stream.size(), lines);
  EXPECT_EQ(euc.size(), lines);
  EXPECT_EQ(written.size(), lines);
  for (std::size_t line = 0; line < stream.size() && line < euc.size() && line < written.size(); ++line) {
    EXPECT_EQ(stream[line].size(), euc[line].size()) << "line " << line + 1;
    EXPECT_EQ(stream[line].size(), written[line].size()) << "line " << line + 1;
    for (std::size_t k = 0; k < stream[line].size() && k < euc[line].size() && k < written[line].size(); ++k) {
      const StreamCharacter& c = stream[line][k];
      ++run.characters[c.set];
      if (c.set == '\0' || c.set == 'G' || c.set == 'H') {
        run.expected += euc[line][k];
      } else if (c.set >= 'I' && c.set <= 'M') {
        run.expected += written[line][k];
      } else {
        run.expected += kEucSubstitute;
      }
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

// Every place of CNS 11643 planes 3 to 7, one a line, with glibc's EUC-TW: its character in UTF-8,
// an empty line for an empty place.
std::vector<std::string> PlacesOfPlanes3To7(const test::TempDir& dir) {
  std::vector<std::string> places;
  for (int plane = 3; plane <= 7; ++plane) {
    for (int row = 0xA1; row <= 0xFE; ++row) {
      for (int cell = 0xA1; cell <= 0xFE; ++cell) {
        places.push_back({static_cast<char>(0x8E), static_cast<char>(0xA0 + plane), static_cast<char>(row),
                          static_cast<char>(cell)});
      }
    }
  }
  test::WriteLines(dir / "places.euc", places);
  test::RunIconv("EUC-TW", "UTF-8", dir / "places.euc", dir / "places.utf8");
  return test::ReadLines(dir / "places.utf8");
}

// Each character of planes 3 to 7 both ways with glibc's ISO-2022-CN-EXT, one a line: what glibc
// writes through G3 (ESC $ + I ... ESC $ + M) wenmap reads as the same character; wenmap writes
// through G3 every one that the NSC family has no code for, and glibc reads those back. (The
// others it writes in planes 1 and 2, which glibc reads with their designations in front.)
TEST(PeerIso2022Cn, EveryCharacterOfPlanes3To7BothWays) {
  ASSERT_TRUE(test::HaveIconvCharset("ISO-2022-CN-EXT")) << "glibc iconv with ISO-2022-CN-EXT is needed (libc-bin)";
  const test::TempDir dir;
  const std::vector<std::string> places = PlacesOfPlanes3To7(dir);
  ASSERT_EQ(places.size(), 5u * 94 * 94);
  ASSERT_EQ(test::RunShell("iconv -f UTF-8 -t ISO-2022-CN-EXT " + (dir / "places.utf8").string() + " >" +
                           (dir / "glibc.p").string()).status, 0);
  ASSERT_EQ(test::RunWenmap({"-q", "P", "glibc.p", "U", "read.utf8"}, dir.path()).status, 0);
  ASSERT_EQ(test::RunWenmap({"-q", "U", "places.utf8", "P", "ours.p"}, dir.path()).status, 0);
  ASSERT_EQ(test::RunWenmap({"-q", "U", "places.utf8", "N", "family.nsc"}, dir.path()).status, 0);
  std::vector<std::string> designated;
  for (const std::string& line : test::ReadLines(dir / "ours.p")) designated.push_back("\x1b$)G\x1b$*H" + line);
  test::WriteLines(dir / "ours.designated.p", designated);
  ASSERT_EQ(test::RunShell("iconv -f ISO-2022-CN-EXT -t UTF-8 " + (dir / "ours.designated.p").string() + " >" +
                           (dir / "back.utf8").string()).status, 0);

  const auto glibc = test::ReadLines(dir / "glibc.p"), read = test::ReadLines(dir / "read.utf8");
  const auto ours = test::ReadLines(dir / "ours.p"), family = test::ReadLines(dir / "family.nsc");
  const auto back = test::ReadLines(dir / "back.utf8");
  ASSERT_TRUE(glibc.size() == places.size() && read.size() == places.size() && ours.size() == places.size() &&
              family.size() == places.size() && back.size() == places.size());
  std::size_t readThroughG3 = 0, writtenThroughG3 = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].empty()) continue;
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + test::Hex(places[i]));
    if (glibc[i].starts_with("\x1b$+")) {
      ++readThroughG3;
      EXPECT_EQ(test::Hex(read[i]), test::Hex(places[i]));
    }
    const bool throughG3 = ours[i].find("\x1bO") != std::string::npos;
    EXPECT_EQ(throughG3, family[i] == "\xA1\xA1") << test::Hex(ours[i]);
    if (throughG3) {
      ++writtenThroughG3;
      EXPECT_EQ(test::Hex(back[i]), test::Hex(places[i])) << test::Hex(ours[i]);
    }
  }
  // Nearly all of the 36,756 characters go through G3 both ways.
  EXPECT_GT(readThroughG3, 30000u);
  EXPECT_GT(writtenThroughG3, 30000u);
}

}  // namespace
}  // namespace wenmap
