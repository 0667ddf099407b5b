// BIG5-HKSCS against glibc's BIG5-HKSCS, its source: every code read, every character written, the
// round trips through itself and BIG5, the letters with a combining mark, and a Hong Kong text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codesets/utf8.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

// glibc's iconv from one charset to another, for one text at a time; nullopt where it fails.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (open()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(std::string text) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(4 * text.size() + 16, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    // The end of the text writes what the encoder holds (a letter that a mark could follow).
    if (iconv(cd_, nullptr, nullptr, &o, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Code(unsigned lead, unsigned trail) { return {static_cast<char>(lead), static_cast<char>(trail)}; }

// Every single byte from 0x80 and every two-byte code of the Big5 layout from lead 0x81.
std::vector<std::string> EveryCode() {
  std::vector<std::string> codes;
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) codes.emplace_back(1, static_cast<char>(byte));
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail <= 0x7E || trail >= 0xA1) codes.push_back(Code(lead, trail));
    }
  }
  return codes;
}

// Each line converted by one conversion of the pair, the lines given back without their newlines.
std::vector<std::string> ConvertLines(const std::vector<std::string>& lines, int in, int out) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return test::SplitLines(test::ConvertText(text, in, out));
}

std::string Utf8(std::uint32_t scalar) { return test::Text(utf8::FromOrder(static_cast<Order>(scalar))); }

const std::string kSubstitute = "\xA1\x40";
const std::string kReplacement = "\xEF\xBF\xBD";

class Big5Hkscs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(decode_.open() && encode_.open() && big5_.open()) << "glibc iconv with BIG5-HKSCS is needed (libc-bin)";
  }
  const Iconv decode_{"UTF-8", "BIG5-HKSCS"};
  const Iconv encode_{"BIG5-HKSCS", "UTF-8"};
  const Iconv big5_{"BIG5", "UTF-8"};
};

// Every code reads as glibc reads it (a byte below 0x80 after a lead byte with which it makes no
// code kept as itself), but glibc's byte 80 (U+0080, a control that wenmap's Big5
// sets do not read) and the duplicates C94A DDFC, which wenmap reads as the characters they are
// equivalent to, as it reads BIG5's.
TEST_F(Big5Hkscs, ReadsEveryCodeAsGlibc) {
  const std::vector<std::string> codes = EveryCode();
  const std::vector<std::string> ours = ConvertLines(codes, kBig5Hkscs, kUtf8);
  ASSERT_EQ(ours.size(), codes.size());
  std::map<std::string, std::string> differences;
  int read = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::optional<std::string> theirs = decode_(codes[i]);
    // A code glibc does not read is one invalid code, but a byte below 0x80 after its lead byte,
    // which is read as itself.
    const bool asciiAfter = codes[i].size() == 2 && static_cast<unsigned char>(codes[i][1]) < 0x80;
    const std::string expected = theirs.value_or(asciiAfter ? kReplacement + codes[i][1] : kReplacement);
    read += theirs.has_value();
    if (ours[i] != expected) differences[test::Hex(codes[i])] = test::Hex(ours[i]) + " glibc " + test::Hex(expected);
  }
  const std::map<std::string, std::string> known = {
      {"80", "EFBFBD glibc C280"}, {"C94A", "E58580 glibc EFA88C"}, {"DDFC", "E59780 glibc EFA88D"}};
  EXPECT_EQ(differences, known);
  EXPECT_GT(read, 18000);
}

// Every scalar value (and the four pairs) is written as glibc writes it, but where wenmap's BIG5
// writes the same code and glibc's BIG5 writes none (the equivalents that wenmap's Unicode mapping
// reads for a character of the common order), and the few it writes as its BIG5 does.
TEST_F(Big5Hkscs, WritesEveryCharacterAsGlibc) {
  std::vector<std::string> characters;
  for (std::uint32_t scalar = 0x80; scalar <= kLastScalar; ++scalar) {
    if (!IsSurrogate(static_cast<Order>(scalar))) characters.push_back(Utf8(scalar));
  }
  for (const char* pair : {"\u00CA\u0304", "\u00CA\u030C", "\u00EA\u0304", "\u00EA\u030C"}) characters.emplace_back(pair);
  const std::vector<std::string> ours = ConvertLines(characters, kUtf8, kBig5Hkscs);
  const std::vector<std::string> asBig5 = ConvertLines(characters, kUtf8, kBig5);
  ASSERT_EQ(ours.size(), characters.size());
  ASSERT_EQ(asBig5.size(), characters.size());
  std::set<std::string> differences;
  int equivalents = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // glibc writes nothing, and fails on nothing, for the tag characters U+E0000 ... U+E007F.
    const std::optional<std::string> glibc = encode_(characters[i]);
    const std::string expected = glibc && !glibc->empty() ? *glibc : kSubstitute;
    if (ours[i] == expected) continue;
    if (ours[i] == asBig5[i] && !big5_(characters[i])) {
      ++equivalents;
      continue;
    }
    differences.insert(test::Hex(characters[i]) + " " + test::Hex(ours[i]) + " glibc " + test::Hex(expected));
  }
  // U+0080 (glibc: the byte 80); the IBM private-use points U+F83F U+F841 U+F842 as the BIG5
  // symbols of their place; the compatibility ideographs U+FA0C U+FA0D as the characters.
  const std::set<std::string> known = {"C280 A140 glibc 80", "EFA0BF A159 glibc A140", "EFA181 A15B glibc A140",
                                       "EFA182 A15C glibc A140", "EFA88C A461 glibc C94A", "EFA88D DCD1 glibc DDFC"};
  EXPECT_EQ(differences, known);
  EXPECT_GT(equivalents, 700);
  EXPECT_LT(equivalents, 760);
}

// A code through BIG5-HKSCS itself comes back as glibc writes the character it reads (a code
// glibc reads and writes elsewhere, such as the copies A2A4 of F9F9, comes back as that), and
// through BIG5 as it comes back through itself wherever glibc's BIG5 writes its character.
TEST_F(Big5Hkscs, CodesComeBackThroughItselfAndBig5) {
  std::vector<std::string> codes;
  for (const std::string& code : EveryCode()) {
    if (code.size() == 2 && decode_(code)) codes.push_back(code);
  }
  const std::vector<std::string> itself = ConvertLines(codes, kBig5Hkscs, kBig5Hkscs);
  const std::vector<std::string> big5 = ConvertLines(codes, kBig5Hkscs, kBig5);
  const std::vector<std::string> back = ConvertLines(big5, kBig5, kBig5Hkscs);
  ASSERT_EQ(itself.size(), codes.size());
  ASSERT_EQ(back.size(), codes.size());
  int held = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string glibc = encode_(*decode_(codes[i])).value_or(kSubstitute);
    EXPECT_EQ(test::Hex(itself[i]), test::Hex(glibc)) << test::Hex(codes[i]);
    if (!big5_(*decode_(codes[i]))) continue;
    ++held;
    EXPECT_EQ(test::Hex(back[i]), test::Hex(itself[i])) << test::Hex(codes[i]) << " via BIG5 " << test::Hex(big5[i]);
  }
  EXPECT_GT(held, 13000);
}

// Ê and ê are held back for a combining macron or caron after them, in both paths and whatever
// follows; a mark alone has no code.
TEST(Big5HkscsMarks, LettersWithAMarkAreOneCode) {
  struct Case {
    std::string utf8, hkscs;
    std::uint64_t unmapped;
  };
  const Case cases[] = {
      {"\u00CA\u0304", "\x88\x62", 0},
      {"\u00CA\u030C\u00EA\u0304\u00EA\u030C\n", "\x88\x64\x88\xA3\x88\xA5\n", 0},
      {"\u00CA", "\x88\x66", 0},                           // the letter at the end of the text
      {"\u00CA\n\u0304", "\x88\x66\n\xA1\x40", 1},         // a line end between them
      {"\u00EAa\u00CA\u00CA\u0304", "\x88\xA7" "a\x88\x66\x88\x62", 0},
      {"\u00CA\u0301", "\x88\x66\xA1\x40", 1},             // an accent that has no code with it
      {"\u00CA\u4E00", "\x88\x66\xA4\x40", 0},
      {"\u0304\u00EA", "\xA1\x40\x88\xA7", 1},
  };
  for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
    for (const Case& c : cases) {
      Conversion conversion(kUtf8, kBig5Hkscs, path);
      EXPECT_EQ(test::Hex(test::ConvertText(conversion, c.utf8)), test::Hex(c.hkscs)) << test::Hex(c.utf8);
      EXPECT_EQ(conversion.unmapped().count, c.unmapped) << test::Hex(c.utf8);
      Conversion back(kBig5Hkscs, kUtf8, path);
      if (c.unmapped == 0) {
        EXPECT_EQ(test::ConvertText(back, c.hkscs), c.utf8) << test::Hex(c.hkscs);
      }
    }
  }
}

// A stream cut anywhere converts as the whole: the letter waits for the bytes after it.
TEST(Big5HkscsMarks, StreamsCutAnywhere) {
  const std::string text = "x\u00CA\u0304\u00CA\u00EA\u030C y\u00CA\n\u00EA";
  const std::string expected = test::ConvertText(text, kUtf8, kBig5Hkscs);
  ASSERT_EQ(test::Hex(expected), test::Hex(std::string("x\x88\x62\x88\x66\x88\xA5 y\x88\x66\n\x88\xA7")));
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Conversion conversion(kUtf8, kBig5Hkscs);
    std::string out(Conversion::Room(text.size()) * 2, '\0');
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* begin = test::Data(text);
    const Conversion::Result first = conversion.Convert(begin, begin + cut, o, false);
    const std::string rest = text.substr(static_cast<std::size_t>(first.read - begin));
    const Conversion::Result second = conversion.Convert(test::Data(rest), test::Data(rest) + rest.size(), first.written, true);
    out.resize(static_cast<std::size_t>(second.written - o));
    EXPECT_EQ(test::Hex(out), test::Hex(expected)) << "cut at " << cut;
  }
}

// A Hong Kong text, written as glibc writes it, reads as it was written, and is written back so.
TEST_F(Big5Hkscs, HongKongTextAsIconv) {
  const std::string text =
      "\u9999\u6E2F\u7279\u5225\u884C\u653F\u5340\u653F\u5E9C\u516C\u5E03\uFF1A\u4ECA\u65E5\u5929\u6C23\u6674\u6717\u3002\n"
      "\u4F62\u54CB\u5605\u5497\u5572\uFF0C\u5187\u5622\u5514\u4FC2\u55BA\u5EF3\u4E0B\u3002\u569F\u98DF\u98EF\u35CE\u4E5C\uFF1F\n"
      "\u5625\u6530\u7650\U00020779\U000210C1\u4E6A\u6C39\u43F0\U00027267 \u7CB5\u8A9E \u00CA\u0304 \u00EA\u030C \u00CA\u00EA\n"
      "\u2460\u2461\u2170\u3041\u30A2\u0410\u0451 \u81FA\u7063 HK$100\n";
  const std::optional<std::string> hkscs = encode_(text);
  ASSERT_TRUE(hkscs.has_value());
  ASSERT_EQ(decode_(*hkscs), text);  // iconv reads back every character
  const test::TempDir dir;
  test::WriteFile(dir / "hk.txt", *hkscs);
  ASSERT_EQ(test::RunWenmap({"-q", "BIG5-HKSCS", "hk.txt", "UTF-8", "hk.utf8"}, dir.path()).status, 0);
  EXPECT_EQ(test::ReadFile(dir / "hk.utf8"), text);
  test::WriteFile(dir / "utf8.txt", text);
  ASSERT_EQ(test::RunWenmap({"-q", "U", "utf8.txt", "K", "back.txt"}, dir.path()).status, 0);
  EXPECT_EQ(test::Hex(test::ReadFile(dir / "back.txt")), test::Hex(*hkscs));
}

}  // namespace
}  // namespace wenmap
