// UTF-8 framing and code set: what the reader frames, what each code stands for, what is written.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "codesets/utf8.h"
#include "framings/utf8.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

// Pairs the bytes the reader framed with the order the code set gives them, so a case fails when
// either the boundaries or the decoding is wrong.
struct Framed {
  CodeWord code;
  Order order;

  friend bool operator==(const Framed&, const Framed&) = default;
};

// gtest prints a mismatch through this operator, as hexadecimal bytes and the decimal order:
// E4B880:19968 for U+4E00.
std::ostream& operator<<(std::ostream& out, const Framed& f) {
  return out << test::Hex(test::Text(f.code)) << ":" << f.order;
}

// Frames the whole text first and then decodes each code by itself. An ill-formed subpart keeps
// its bytes and gets the invalid order: E4 B8 41 gives E4B8 with -1, then 41 with the order of
// 'A'.
std::vector<Framed> Frame(const std::string& text) {
  std::vector<Framed> result;
  for (const CodeWord& code : test::ReadAll(utf8::Read, text)) result.push_back({code, utf8::ToOrder(code)});
  return result;
}

// ASCII has the orders of single bytes, not its scalar values, so expectations must write A('A')
// and not 0x41. The cast keeps a signed char from turning negative.
constexpr Order A(char c) { return SingleByteOrder(static_cast<std::uint8_t>(c)); }

struct FrameCase {
  const char* what;
  std::string text;
  // In text order, and together they cover each input byte once: the reader neither drops nor
  // repeats any, even in ill-formed text.
  std::vector<Framed> expected;
};

// One code per well-formed sequence, one invalid code (-1) per maximal ill-formed subpart.
TEST(Utf8Reader, FramesSequencesAndMaximalIllFormedSubparts) {
  // The second byte decides how far an ill-formed subpart reaches. ED allows only 80 to 9F after
  // it, so ED A0 80 falls into three invalid codes, while F0 9F 98 is a good beginning and stays
  // one. Where a letter that is also a hexadecimal digit follows an escape, the literal is split,
  // or the escape would swallow it.
  const FrameCase cases[] = {
      {"ASCII", "A\n", {{Bytes('A'), A('A')}, {Bytes('\n'), A('\n')}}},
      {"two bytes", "\xC2\x80\xDF\xBF", {{Bytes(0xC2, 0x80), 0x80}, {Bytes(0xDF, 0xBF), 0x7FF}}},
      {"three bytes", "\xE0\xA0\x80\xE4\xB8\x80\xEF\xBF\xBF",
       {{Bytes(0xE0, 0xA0, 0x80), 0x800}, {Bytes(0xE4, 0xB8, 0x80), 0x4E00}, {Bytes(0xEF, 0xBF, 0xBF), 0xFFFF}}},
      {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       {{Bytes(0xF0, 0x90, 0x80, 0x80), 0x10000}, {Bytes(0xF4, 0x8F, 0xBF, 0xBF), 0x10FFFF}}},
      {"byte-order mark, dropped only by the engine", "\xEF\xBB\xBF", {{utf8::kByteOrderMark, 0xFEFF}}},
      {"lone continuation bytes", "\x80\xBF", {{Bytes(0x80), kInvalid}, {Bytes(0xBF), kInvalid}}},
      {"C0 and C1 only ever start overlong forms", "\xC0\xAF\xC1\xBF",
       {{Bytes(0xC0), kInvalid}, {Bytes(0xAF), kInvalid}, {Bytes(0xC1), kInvalid}, {Bytes(0xBF), kInvalid}}},
      {"overlong three bytes", "\xE0\x80\xAF", {{Bytes(0xE0), kInvalid}, {Bytes(0x80), kInvalid}, {Bytes(0xAF), kInvalid}}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF",
       {{Bytes(0xF0), kInvalid}, {Bytes(0x8F), kInvalid}, {Bytes(0xBF), kInvalid}, {Bytes(0xBF), kInvalid}}},
      {"surrogate", "\xED\xA0\x80\xED\x9F\xBF",
       {{Bytes(0xED), kInvalid}, {Bytes(0xA0), kInvalid}, {Bytes(0x80), kInvalid}, {Bytes(0xED, 0x9F, 0xBF), 0xD7FF}}},
      {"above U+10FFFF", "\xF4\x90\x80\x80",
       {{Bytes(0xF4), kInvalid}, {Bytes(0x90), kInvalid}, {Bytes(0x80), kInvalid}, {Bytes(0x80), kInvalid}}},
      {"bytes that open no sequence", "\xF5\x80\xFF",
       {{Bytes(0xF5), kInvalid}, {Bytes(0x80), kInvalid}, {Bytes(0xFF), kInvalid}}},
      {"sequence cut by an ASCII byte", "\xE4\xB8" "A", {{Bytes(0xE4, 0xB8), kInvalid}, {Bytes('A'), A('A')}}},
      {"sequence cut by a new lead byte", "\xF0\x9F\x98\xE4\xB8\x80",
       {{Bytes(0xF0, 0x9F, 0x98), kInvalid}, {Bytes(0xE4, 0xB8, 0x80), 0x4E00}}},
      {"a control byte is never part of a sequence", "\xE4\n\xC2\x1F\xF0\x9F\x0D",
       {{Bytes(0xE4), kInvalid},
        {Bytes('\n'), A('\n')},
        {Bytes(0xC2), kInvalid},
        {Bytes(0x1F), A('\x1F')},
        {Bytes(0xF0, 0x9F), kInvalid},
        {Bytes('\r'), A('\r')}}},
      {"truncated at the end of the text: two of three", "a\xE4\xB8", {{Bytes('a'), A('a')}, {Bytes(0xE4, 0xB8), kInvalid}}},
      {"truncated at the end of the text: three of four", "\xF0\x9F\x98", {{Bytes(0xF0, 0x9F, 0x98), kInvalid}}},
      {"truncated at the end of the text: a lead byte", "\xC2", {{Bytes(0xC2), kInvalid}}},
      // The example of Unicode's chapter 3 (U+FFFD substitution of maximal subparts).
      {"61 F1 80 80 E1 80 C2 62 80 63 80 BF 64", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {{Bytes(0x61), A('a')},
        {Bytes(0xF1, 0x80, 0x80), kInvalid},
        {Bytes(0xE1, 0x80), kInvalid},
        {Bytes(0xC2), kInvalid},
        {Bytes(0x62), A('b')},
        {Bytes(0x80), kInvalid},
        {Bytes(0x63), A('c')},
        {Bytes(0x80), kInvalid},
        {Bytes(0xBF), kInvalid},
        {Bytes(0x64), A('d')}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Frame(c.text), c.expected) << c.what;
  }
}

// Codes that no reader gives but that a code-to-order routine must still refuse.
TEST(Utf8CodeSet, CodesThatAreNotOneWellFormedSequenceAreInvalid) {
  // The whole word counts, not just its beginning: C2 80 41 opens with a good U+0080 and is
  // refused for the byte left over, E4 00 80 for the gap inside it.
  const CodeWord codes[] = {
      Bytes(0x80),                    Bytes(0xFF),       Bytes(0xE4, 0xB8),     Bytes(0x41, 0x42),
      Bytes(0xC2, 0x80, 0x41),        Bytes(0xC0, 0x80), Bytes(0xED, 0xA0, 0x80), Bytes(0xF4, 0x90, 0x80, 0x80),
      Bytes(0xE4, 0xB8, 0x80, 0x80),  Bytes(0xE4, 0x00, 0x80),
  };
  for (const CodeWord& code : codes) EXPECT_EQ(utf8::ToOrder(code), kInvalid) << test::Hex(test::Text(code));
}

struct EncodeCase {
  Order order;
  // Empty when the order has no code.
  std::string bytes;
};

// The engine writes the substitute U+FFFD for the zero CodeWord.
TEST(Utf8CodeSet, OrdersWithoutAScalarHaveNoCode) {
  // Two ranges of orders have codes: the single-byte orders of ASCII, and scalar values from 0x80
  // on without the surrogates. So A('\x7F') is written, but the plain number 0x7F is not.
  const EncodeCase cases[] = {
      {A('A'), "A"},  {A('\x7F'), "\x7F"}, {SingleByteOrder(0x80), ""}, {SingleByteOrder(0xFF), ""},
      {kInvalid, ""}, {kFirstSymbol, ""},  {0, ""},                    {0x7F, ""},
      {0xD800, ""},   {0xDFFF, ""},        {0x110000, ""},             {-2000, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(test::Text(utf8::FromOrder(c.order)), c.bytes) << c.order;
}

// Every scalar value, written in one text, against iconv's UTF-32 to UTF-8; then read back.
TEST(Utf8CodeSet, EveryScalarValueInShortestFormAgainstIconv) {
  std::string utf32;
  std::vector<CodeWord> codes;
  // ASCII is left out because its orders are not its scalar values.
  for (Order scalar = 0x80; scalar <= kLastScalar; ++scalar) {
    if (IsSurrogate(scalar)) continue;
    // Least significant byte first, as UTF-32LE wants it: U+4E00 becomes 00 4E 00 00.
    for (int shift = 0; shift < 32; shift += 8) utf32 += static_cast<char>(scalar >> shift & 0xFF);
    codes.push_back(utf8::FromOrder(scalar));
  }
  const std::string ours = test::WriteAll(utf8::Write, codes);
  const test::TempDir dir;
  test::WriteFile(dir / "in", utf32);
  ASSERT_EQ(test::RunIconv("UTF-32LE", "UTF-8", dir / "in", dir / "out").status, 0);
  // Compared as a bool, because EXPECT_EQ would print both texts, over 4 MB each.
  EXPECT_TRUE(ours == test::ReadFile(dir / "out")) << "UTF-8 differs from iconv's";

  Order expected = 0x80;
  for (const CodeWord& code : test::ReadAll(utf8::Read, ours)) {
    // Follows the gap left when writing: after U+D7FF comes U+E000.
    if (IsSurrogate(expected)) expected = 0xE000;
    // Stops at the first slip, since every later code would be out of step too.
    ASSERT_EQ(utf8::ToOrder(code), expected) << test::Hex(test::Text(code));
    ++expected;
  }
  // Catches a reader that stops early, which the loop alone would let pass.
  EXPECT_EQ(expected, kLastScalar + 1);
}

// Bytes drawn mostly from the places where UTF-8 goes wrong: lead bytes, their second-byte
// limits, continuation bytes, control bytes; no zero byte (the engine splits texts there).
std::string HostileBytes(std::size_t length, unsigned seed) {
  static constexpr std::uint8_t kBytes[] = {0x01, 0x0A, 0x1F, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                            0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                                            0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    // About a third of the draws are continuation bytes, so that longer sequences often get
    // completed. Plain remainders of mt19937 give the same text for a seed with every standard
    // library, which the standard distributions do not promise.
    text += static_cast<char>(random() % 3 == 0 ? 0x80 + random() % 0x40 : kBytes[random() % std::size(kBytes)]);
  }
  return text;
}

// What U to U makes of hostile bytes, against Python's decoder, which also gives one U+FFFD per
// maximal ill-formed subpart.
TEST(Utf8Reader, OneReplacementPerMaximalSubpartLikePython) {
  const std::string text = HostileBytes(200000, 14);
  std::vector<CodeWord> out;
  for (const CodeWord& code : test::ReadAll(utf8::Read, text)) {
    const Order order = utf8::ToOrder(code);
    // Stands in for the engine's substitution: E4 B8 41 comes out as EF BF BD 41.
    out.push_back(order == kInvalid ? kReplacementCharacter : utf8::FromOrder(order));
  }
  const test::TempDir dir;
  test::WriteFile(dir / "in", text);
  // Python reads and writes in binary, so no newline translation or locale encoding can alter the
  // bytes compared.
  const test::RunResult python = test::RunShell(
      "python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], \"rb\").read()"
      ".decode(\"utf-8\", \"replace\").encode(\"utf-8\"))' " + (dir / "in").string());
  ASSERT_EQ(python.status, 0) << python.err;
  EXPECT_TRUE(test::WriteAll(utf8::Write, out) == python.out);
}

}  // namespace
}  // namespace wenmap
