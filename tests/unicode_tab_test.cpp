// The generated Unicode tables against real peers: glibc iconv's BIG5, EUC-TW and IBM937 and the
// JDK's x-IBM948, over every character and symbol, each code through the steps the engine takes
// (IbmToNsc for the IBM family, the symbol mapping's input step for symbols).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {

using test::CarrySymbol;
namespace {

constexpr int kBig5Symbols = 441;

// One code of a legacy set and the scalar value our tables give it (0: none).
struct Mapped {
  std::string code;
  std::uint32_t scalar;
};

Order Symbol(int s) { return static_cast<Order>(kFirstSymbol + s); }

std::uint32_t IbmCharacter(Order order) { return ScalarOfNscOrder(IbmToNsc(order)); }
std::uint32_t SymbolScalar(int codeSetNo, int s) { return ScalarOfSymbolKey(kCodeSets[codeSetNo].symbolKey(s)); }

std::string Named(std::uint32_t scalar) {
  if (scalar == 0) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", scalar);
  return text;
}

// The scalar values of one line of UTF-8 text, as "U+4E00" or "none".
std::string Scalars(const std::string& utf8) {
  std::string named;
  for (const CodeWord& code : test::ReadAll(utf8::Read, utf8)) {
    named += (named.empty() ? "" : " ") + Named(static_cast<std::uint32_t>(utf8::ToOrder(code)));
  }
  return named.empty() ? "none" : named;
}

// "code -> ours | peer" for every code on which the two differ, by the code in hexadecimal.
std::map<std::string, std::string> Differences(const std::vector<Mapped>& ours, const std::vector<std::string>& peer) {
  std::map<std::string, std::string> differences;
  EXPECT_EQ(ours.size(), peer.size());
  for (std::size_t i = 0; i < ours.size() && i < peer.size(); ++i) {
    if (Named(ours[i].scalar) != peer[i]) differences[test::Hex(ours[i].code)] = Named(ours[i].scalar) + " | " + peer[i];
  }
  return differences;
}

// Each code through iconv from `charset` to UTF-8, one line each; `frame` wraps a code into a line.
std::vector<std::string> Iconv(const std::string& charset, const std::vector<Mapped>& codes,
                               std::string (*frame)(const std::string&)) {
  const test::TempDir dir;
  std::string text;
  for (const Mapped& m : codes) text += frame(m.code);
  test::WriteFile(dir / "in", text);
  EXPECT_EQ(test::RunIconv(charset, "UTF-8", dir / "in", dir / "out").status, 0);
  std::vector<std::string> lines;
  for (const std::string& line : test::ReadLines(dir / "out")) lines.push_back(Scalars(line));
  return lines;
}

std::string PlainLine(const std::string& code) { return code + "\n"; }
// IBM937 frames a double-byte code by SO and SI; its newline is 0x25.
std::string HostLine(const std::string& code) { return "\x0E" + code + "\x0F\x25"; }

template <typename Encode>
void AddCharacters(std::vector<Mapped>& list, int last, Encode encode, std::uint32_t (*scalar)(Order)) {
  for (Order order = 0; order <= last; ++order) list.push_back({test::Text(encode(order)), scalar(order)});
}

template <typename Encode>
void AddSymbols(std::vector<Mapped>& list, int codeSetNo, int count, Encode encode) {
  for (int s = 0; s < count; ++s) list.push_back({test::Text(encode(Symbol(s))), SymbolScalar(codeSetNo, s)});
}

// Positions the NSC family uses: its symbol mapping keeps them (the others become symbol 0). The
// common indices of the gaps hold IBM 5550 symbols and are checked with those.
bool NscPosition(int key) { return CarrySymbol(kNscInternal, kNscInternal, Symbol(key)) == Symbol(key); }

TEST(UnicodePeer, EveryBig5CodeAgainstIconv) {
  std::vector<Mapped> codes;
  AddCharacters(codes, kIbmLastLessFrequent, big5::FromOrder, IbmCharacter);
  AddSymbols(codes, kBig5, kBig5Symbols, big5::FromOrder);
  std::map<std::string, std::string> expected = {
      // C255 is U+5F5D (CNS 3-5764); the common numbering puts it at CNS 1-7641, its variant
      // U+5F5E. By character iconv is right; ours keeps B to U equal to B to E to U.
      {"C255", "U+5F5E | U+5F5D"},
      // The duplicates of A461 and DCD1: glibc gives the compatibility ideographs, ours the
      // characters they stand for (canonically equal; U+FA0C and U+FA0D read back here). Ours is right.
      {"C94A", "U+5140 | U+FA0C"},
      {"DDFC", "U+55C0 | U+FA0D"},
  };
  // A3C0 ... A3DF and A3E0 are the control pictures U+2400 ... U+241F and U+2421 (CNS 1-4221 ...),
  // which glibc's BIG5 leaves out. Ours is right.
  for (int i = 0; i < 33; ++i) {
    expected[test::Hex(test::Text(big5::FromOrder(Symbol(408 + i))))] = Named(i < 32 ? 0x2400 + i : 0x2421) + " | none";
  }
  EXPECT_EQ(Differences(codes, Iconv("BIG5", codes, PlainLine)), expected);
}

TEST(UnicodePeer, EveryEucCodeAgainstIconv) {
  std::vector<Mapped> codes;
  AddCharacters(codes, kNscLastLessFrequent, euc::FromOrder, ScalarOfNscOrder);
  for (int key = 0; key < kCommonSymbols; ++key) {
    if (NscPosition(key)) codes.push_back({test::Text(euc::FromOrder(Symbol(key))), SymbolScalar(kEuc, key)});
  }
  std::map<std::string, std::string> expected = {
      // Common indices on which BIG5 and CNS hold symbols of another name: ours is BIG5's, so that
      // BIG5 text comes out as iconv reads it. By character iconv is right for EUC text.
      {"A1A6", "U+2027 | U+30FB"},  // hyphenation point, katakana middle dot: one glyph
      {"A1B6", "U+FF5C | U+FE31"},  // fullwidth vertical line, vertical em dash
      {"A1B7", "U+2013 | U+2014"},  // the en and em dash stand the other way round
      {"A1B9", "U+2014 | U+2013"},
      {"A1B8", "U+FE31 | U+FE32"},  // vertical em dash, vertical en dash
      {"A1EA", "U+2035 | U+2032"},  // the two primes the other way round
      {"A1EB", "U+2032 | U+2035"},
      {"A2A3", "U+00AF | U+203E"},  // macron, overline: one glyph
      {"A2C2", "U+FE65 | U+FE66"},  // small > and = the other way round
      {"A2C3", "U+FE66 | U+FE65"},
      {"A2C4", "U+FF5E | U+223C"},  // fullwidth tilde, tilde operator: one glyph
      {"A2D3", "U+2295 | U+2641"},  // circled plus, earth: one glyph
      {"A2D4", "U+2299 | U+2609"},  // circled dot, sun: one glyph
      {"A2DD", "U+2225 | U+2016"},  // parallel to, double vertical line
      {"A2DE", "U+2223 | U+FF5C"},  // divides; EUC-TW's U+FF5C is A1B6 here
      // Positions that glibc's EUC-TW leaves out, filled from BIG5 (the same common index). Ours is right.
      {"A1BA", "U+FE33 | none"},
      {"A1BB", "U+2574 | none"},
      {"A1BC", "U+FE34 | none"},
      {"A1BD", "U+FE4F | none"},
      {"A2A4", "U+FFE3 | none"},
      {"A2A6", "U+02CD | none"},
      {"A4BE", "U+5341 | none"},  // the numerals ten and thirty (BIG5 A2CC, A2CE)
      {"A4C0", "U+5345 | none"},
  };
  // The radical forms from A7A1: the Kangxi radicals in order without radical 34. glibc names
  // three of them by their ideographs and leaves out the rest. Ours is right.
  for (int i = 0; i < 213; ++i) {
    const int radical = i < 33 ? i + 1 : i + 2;
    const std::string code = test::Hex(test::Text(euc::FromOrder(Symbol(564 + i))));
    expected[code] = Named(0x2F00 + radical - 1) + " | none";
  }
  expected["A7A8"] = "U+2F07 | U+4EA0";
  expected["A7AF"] = "U+2F0E | U+51AB";
  expected["A7B4"] = "U+2F13 | U+52F9";
  EXPECT_EQ(Differences(codes, Iconv("EUC-TW", codes, PlainLine)), expected);
}

TEST(UnicodePeer, EveryIbmHostCodeAgainstIconv) {
  std::vector<Mapped> codes;
  AddCharacters(codes, kIbmLastLessFrequent, ibmhost::FromOrder, IbmCharacter);
  AddSymbols(codes, kIbmHost, kIbmHostSymbolsRead, ibmhost::FromOrder);
  const std::map<std::string, std::string> expected = {
      // Symbols whose common index holds another character in BIG5: ours is BIG5's. By character
      // iconv is right.
      {"4260", "U+FE63 | U+FF0D"},  // small hyphen-minus, fullwidth hyphen-minus
      {"42A1", "U+00AF | U+203E"},  // macron, overline
      {"43A1", "U+FF5E | U+223C"},  // fullwidth tilde, tilde operator
      {"444A", "U+2013 | U+2014"},  // en dash, em dash
      {"445A", "U+2014 | U+2010"},  // em dash, hyphen
      {"4555", "U+00B7 | U+02D9"},  // BIG5 A150 (middle dot) and A3BB (dot above) share this symbol
      // IBM gives private-use code points; ours BIG5's characters at the same common index. Ours is right.
      {"46A8", "U+FE33 | U+F83F"},
      {"46A9", "U+2574 | U+F840"},
      {"46AA", "U+FE34 | U+F841"},
      {"46AB", "U+FE4F | U+F842"},
      // The duplicates, as in BIG5: ours is the character itself. Ours is right.
      {"694B", "U+5140 | U+FA0C"},
      {"7AA4", "U+55C0 | U+FA0D"},
  };
  EXPECT_EQ(Differences(codes, Iconv("IBM937", codes, HostLine)), expected);
}

// What the JDK's x-IBM948 decodes each code to, by the tool that feeds the generators.
std::vector<std::string> Ibm948(const std::vector<Mapped>& codes) {
  std::string command = "java " WENMAP_SOURCE_DIR "/tools/JdkDecode.java x-IBM948";
  for (const Mapped& m : codes) command += " " + test::Hex(m.code);
  const test::RunResult run = test::RunShell(command);
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the JDK's version
  std::vector<std::string> decoded;
  while (std::getline(lines, line)) {
    const std::string points = line.substr(line.find(' ') + 1);
    decoded.push_back(points == "-" ? "none" : points);
  }
  return decoded;
}

TEST(UnicodePeer, EveryIbm5550CodeAgainstTheJdk) {
  std::vector<Mapped> codes;
  AddCharacters(codes, kIbmLastLessFrequent, ibm5550::FromOrder, IbmCharacter);
  AddSymbols(codes, kIbm5550, kIbm5550Symbols, ibm5550::FromOrder);
  // The same differences as the IBM host code's, for the same reasons.
  const std::map<std::string, std::string> expected = {
      {"8150", "U+00AF | U+203E"}, {"8160", "U+FF5E | U+223C"}, {"815C", "U+2013 | U+2014"},
      {"815D", "U+2014 | U+2010"}, {"817C", "U+FE63 | U+FF0D"}, {"8954", "U+00B7 | U+02D9"},
      {"8AA7", "U+FE33 | U+F83F"}, {"8AA8", "U+2574 | U+F840"}, {"8AA9", "U+FE34 | U+F841"},
      {"8AAA", "U+FE4F | U+F842"}, {"A94A", "U+5140 | U+FA0C"}, {"BAA3", "U+55C0 | U+FA0D"},
  };
  EXPECT_EQ(Differences(codes, Ibm948(codes)), expected);
}

std::uint32_t ScalarOfBig5(CodeWord code) { return ScalarOfNscOrder(IbmToNsc(big5::ToOrder(code))); }

// Every character's scalar leads back to it; every symbol key's to itself, or, where the key's
// character is also a character or a symbol with a common index, there.
TEST(UnicodeTables, EveryScalarLeadsBack) {
  for (Order order = 0; order <= kNscLastLessFrequent; ++order) {
    ASSERT_NE(ScalarOfNscOrder(order), 0u) << order;
    EXPECT_EQ(TargetOfScalar(ScalarOfNscOrder(order)), order) << order;
  }
  std::vector<int> commonToCharacter;
  for (int key = 0; key < kSymbolKeys; ++key) {
    const std::uint32_t scalar = ScalarOfSymbolKey(key);
    const UnicodeTarget target = TargetOfScalar(scalar);
    if (scalar == 0 || target == (kSymbolTarget | key)) continue;
    ASSERT_NE(target, kNoTarget) << key;
    if (key < kCommonSymbols) {
      commonToCharacter.push_back(key);
    } else if (target & kSymbolTarget) {
      EXPECT_LT(target & ~kSymbolTarget, kCommonSymbols) << key;
    } else {
      EXPECT_EQ(ScalarOfNscOrder(target), scalar) << key;
    }
  }
  // The numerals ten and thirty of BIG5 A2CC and A2CE are also the characters A451 and A4CA.
  EXPECT_EQ(commonToCharacter, (std::vector<int>{311, 313}));
  EXPECT_EQ(ScalarOfSymbolKey(311), ScalarOfBig5(Bytes(0xA4, 0x51)));
  EXPECT_EQ(ScalarOfSymbolKey(313), ScalarOfBig5(Bytes(0xA4, 0xCA)));
}

// Scalars that are read but never written: the other peers' characters for what we hold.
TEST(UnicodeTables, AlternatesReadBack) {
  struct Case {
    std::uint32_t scalar;
    UnicodeTarget target;
  };
  const auto big5 = [](std::uint8_t lead, std::uint8_t trail) {
    return static_cast<UnicodeTarget>(IbmToNsc(big5::ToOrder(Bytes(lead, trail))));
  };
  const auto key = [](int k) { return static_cast<UnicodeTarget>(kSymbolTarget | k); };
  const Case cases[] = {
      {0xFA0C, big5(0xA4, 0x61)},  // glibc's BIG5 C94A: 兀
      {0xFA0D, big5(0xDC, 0xD1)},  // glibc's BIG5 DDFC: 嗀
      {0xF902, big5(0xA8, 0xAE)},  // any compatibility ideograph reads as its character: 車
      {0x5284, big5(0xE3, 0x5A)},  // CNS 2-4C61, written
      {0x7B9A, big5(0xE3, 0x5A)},  // and the character the IRG source gives it, read
      {0x30FB, key(5)},            // EUC-TW's A1A6
      {0x2010, key(24)},           // x-IBM948's 815D, the hyphen (key 24 is BIG5's em dash)
      {0x223C, key(129)},          // EUC-TW's A2C4, the tilde operator (BIG5's A1E3 is U+FF5E)
      {0x4EA0, key(571)},          // EUC-TW's A7A8, the radical form U+2F07
      {0x2F07, key(571)},
      {0xF83F, key(25)},           // x-IBM948's 8AA7
  };
  for (const Case& c : cases) EXPECT_EQ(TargetOfScalar(c.scalar), c.target) << Named(c.scalar);
}

// The steps of the Unicode family, with the codes of the expected orders read by the code sets.
TEST(UnicodeSteps, ScalarToTheNscFamilyAndBack) {
  struct Case {
    Order scalar;
    Order nsc;
  };
  const Case toNsc[] = {
      {0x4E00, euc::ToOrder(Bytes(0xC4, 0xA1))},              // 一
      {0x7B9A, euc::ToOrder(Bytes(0x8E, 0xA2, 0xCC, 0xE1))},  // read as CNS 2-4C61
      {0xFF0C, euc::ToOrder(Bytes(0xA1, 0xA2))},              // ，, a symbol
      {0x2F00, euc::ToOrder(Bytes(0xA7, 0xA1))},              // the first radical form
      {0x3062, Symbol(456)},                              // an IBM 5550 symbol in a gap of the NSC area
      {0x3000, kFirstSymbol},                             // the first symbol itself
      {0x1F600, kNoNscCounterpart},
      {0xFFFD, kNoNscCounterpart},
      {kInvalid, kNoNscCounterpart},
      {0x110000, kNoNscCounterpart},
  };
  for (const Case& c : toNsc) EXPECT_EQ(UnicodeToNsc(c.scalar), c.nsc) << Named(c.scalar);

  EXPECT_EQ(NscToUnicode(euc::ToOrder(Bytes(0xC4, 0xA1))), 0x4E00);
  EXPECT_EQ(NscToUnicode(euc::ToOrder(Bytes(0x8E, 0xA2, 0xCC, 0xE1))), 0x5284);
  for (Order nsc : {kInvalid, kFirstSymbol, 13051, 14000}) EXPECT_EQ(NscToUnicode(nsc), kFirstSymbol) << nsc;
  EXPECT_EQ(utf8::SymbolOrder(0), 0x3000);
  for (int key : {-1, kSymbolKeys, kIbmHostOnlyKeys + kIbmHostSymbols}) {
    EXPECT_EQ(utf8::SymbolOrder(key), kFirstSymbol) << key;
  }
}

// A scalar that only an IBM symbol without a common index holds has nothing in the NSC family.
TEST(UnicodeSteps, IbmOnlySymbolsHaveNoCommonIndex) {
  int own = 0;
  for (int key = kIbm5550OnlyKeys; key < kSymbolKeys; ++key) {
    const Order scalar = utf8::SymbolOrder(key);
    if (scalar == kFirstSymbol || TargetOfScalar(static_cast<std::uint32_t>(scalar)) != (kSymbolTarget | key)) continue;
    ++own;
    EXPECT_EQ(UnicodeToNsc(scalar), kNoNscCounterpart) << key;
  }
  EXPECT_GT(own, 0);
}

TEST(UnicodeTables, ScalarsWithoutACounterpart) {
  for (std::uint32_t scalar : {0x80u, 0xFFFDu, 0xFEFFu, 0xD800u, 0x10FFFFu, 0x110000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(TargetOfScalar(scalar), kNoTarget) << Named(scalar);
  }
}

}  // namespace
}  // namespace wenmap
