// BIG5-UAO: its layout and names, its extension's characters to and from the other sets, and
// every code through BIG5 and back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

const CodeSet& kUao = kCodeSets[kBig5Uao];

std::string CodeText(int position) {
  const int lead = big5uao::kFirstLead + position / big5::kRow.Cells();
  return {static_cast<char>(lead), static_cast<char>(big5::kRow.ByteOfCell(position % big5::kRow.Cells()))};
}

TEST(Big5Uao, AnswersToItsNamesAndLetterInAnyCase) {
  for (const char* name : {"BIG5-UAO", "big5-uao", "UAO", "Uao", "O", "o", "OE", "oa"}) {
    EXPECT_EQ(CodeSetOfName(name), kBig5Uao) << name;
  }
  EXPECT_EQ(CodeSetOfName("BIG5UAO"), -1);
  EXPECT_EQ(CodeSetOfName("UAO-BIG5"), -1);
}

// Big5's areas keep BIG5's orders; the other codes from 8140 on are scalar orders; bytes outside
// the layout are invalid, and a lone byte is a single byte.
TEST(Big5Uao, ReadsBig5AsBig5AndTheExtensionAsScalarOrders) {
  struct Case {
    CodeWord code;
    Order order;
  };
  const Case cases[] = {
      {Bytes(0xA4, 0x40), 0},                        // 一, BIG5's first frequently used character
      {Bytes(0xA1, 0x40), kFirstSymbol},             // the ideographic space
      {Bytes(0xF9, 0xFE), big5::ToOrder(Bytes(0xF9, 0xFE))},  // ▓ of the ETEN extension
      {Bytes(0x81, 0x40), ScalarOrder(0x4E17)},      // 丗, the extension's first code
      {Bytes(0x87, 0x40), ScalarOrder(0x7EF5)},      // 绵
      {Bytes(0xC6, 0xE7), ScalarOrder(0x3041)},      // ぁ, where BIG5 has no code
      {Bytes(0xFE, 0xFE), ScalarOrder(big5uao::kScalarOfCode.back())},
      {Bytes(0x80, 0x40), kInvalid},
      {Bytes(0xFF, 0x40), kInvalid},
      {Bytes(0x81, 0x7F), kInvalid},
      {Bytes(0x81, 0xA0), kInvalid},
      {Bytes(0x81, 0x0A), kInvalid},
      {Bytes(0x81), SingleByteOrder(0x81)},
  };
  for (const Case& c : cases) EXPECT_EQ(test::OrderOf(kUao, c.code), c.order) << test::Hex(c.code);
}

// Every code of the extension reads as its character and is written back as a code of that
// character, the one Ruby writes; a scalar order of a character it lacks has no code.
TEST(Big5Uao, WritesEveryExtensionCharacterAsRubyDoes) {
  for (int position = 0; position < big5uao::kCodes; ++position) {
    const std::string text = CodeText(position);
    const CodeWord code = Bytes(static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]));
    const Order order = test::OrderOf(kUao, code);
    if (!IsScalarOrder(order)) continue;
    const CodeWord written = test::CodeOf(kUao, order);
    ASSERT_FALSE(written.zero()) << test::Hex(code);
    // Ruby writes a few of them as the Big5 code of the same character.
    EXPECT_EQ(test::ConvertText(test::Text(written), kBig5Uao, kUtf8), test::ConvertText(text, kBig5Uao, kUtf8))
        << test::Hex(code) << " written as " << test::Hex(written);
  }
  EXPECT_TRUE(test::CodeOf(kUao, ScalarOrder(0x20000)).zero());
  EXPECT_TRUE(test::CodeOf(kUao, ScalarOrder(0x10FFFF)).zero());
}

// Every code through BIG5 and back: the codes of Big5's areas come back; an extension code whose
// character BIG5 holds comes back as BIG5's code, which reads as the same character; the others
// become BIG5's substitute, counted. BIG5's own changes stay: its extension's copies of box drawing
// are written as A2A4-A2A7 and A27E A2A1-A2A3, and a few characters become another of BIG5's.
TEST(Big5Uao, EveryCodeComesBackThroughBig5) {
  const std::map<std::string, std::string> changed = {
      {"\xF9\xE9", "\xA2\xA5"}, {"\xF9\xEA", "\xA2\xA6"}, {"\xF9\xEB", "\xA2\xA7"}, {"\xF9\xF9", "\xA2\xA4"},
      {"\xF9\xFA", "\xA2\x7E"}, {"\xF9\xFB", "\xA2\xA1"}, {"\xF9\xFC", "\xA2\xA2"}, {"\xF9\xFD", "\xA2\xA3"},
      {"\x9F\xEC", "\xA1\x56"},  // ‐ as – (BIG5 has no ‐: the symbol of its place)
      {"\xC8\xB8", "\xA1\x45"},  // ・ as ‧ (BIG5 has one symbol for both)
      {"\xFA\xD6", "\xE3\x5A"},  // 箚 as 劄 (CNS 2-4C61 holds both)
  };
  int kept = 0;
  for (int position = 0; position < big5uao::kCodes; ++position) {
    const std::string code = CodeText(position);
    Conversion there(kBig5Uao, kBig5);
    const std::string big5 = test::ConvertText(there, code);
    if (there.unmapped().count == 1) {
      EXPECT_EQ(big5, "\xA1\x40") << test::Hex(code);
      continue;
    }
    const std::string back = test::ConvertText(big5, kBig5, kBig5Uao);
    const auto change = changed.find(code);
    if (change != changed.end()) {
      EXPECT_EQ(back, change->second) << test::Hex(code);
    } else if (IsScalarOrder(test::OrderOf(kUao, Bytes(static_cast<std::uint8_t>(code[0]), static_cast<std::uint8_t>(code[1]))))) {
      EXPECT_EQ(test::ConvertText(back, kBig5Uao, kUtf8), test::ConvertText(code, kBig5Uao, kUtf8)) << test::Hex(code);
    } else {
      EXPECT_EQ(back, code) << test::Hex(code);
      ++kept;
    }
  }
  // Big5's areas less the eight copies.
  EXPECT_EQ(kept, big5::kSymbols + 5401 + 7652 - 8);
}

// The extension's characters reach the other sets by character: to UTF-8 as themselves, to the
// NSC family where CNS 11643 holds them, else to the substitute, counted.
TEST(Big5Uao, TheExtensionReachesOtherSetsByCharacter) {
  struct Case {
    std::string uao;
    int out;
    std::string expected;
    int unmapped;
  };
  const Case cases[] = {
      {"\x87\x40\xC6\xE7\n", kUtf8, "\xE7\xBB\xB5\xE3\x81\x81\n", 0},  // 绵 ぁ
      {"\x87\x40\xC6\xE7\n", kEuc, "\xA1\xA1\xA1\xA1\n", 2},
      {"\xC6\xA1\xA4\x40\n", kBig5, "\xA1\x40\xA4\x40\n", 1},  // ① has no BIG5 code
      {"\x95\x6D\n", kBig5, "\xF9\xD9\n", 0},                      // its copy of 墻 is BIG5's F9D9
  };
  for (const Case& c : cases) {
    Conversion conversion(kBig5Uao, c.out);
    EXPECT_EQ(test::ConvertText(conversion, c.uao), c.expected) << test::Hex(c.uao) << " to " << test::kLetters[c.out];
    EXPECT_EQ(conversion.unmapped().count, static_cast<std::uint64_t>(c.unmapped)) << test::Hex(c.uao);
  }
  // From UTF-8 the extension's characters come back (① as 9741, of its two codes the one Ruby
  // writes), and a symbol of another set whose character only the extension holds reaches it.
  EXPECT_EQ(test::ConvertText("\xE7\xBB\xB5\xE3\x81\x81\xE2\x91\xA0\n", kUtf8, kBig5Uao), "\x87\x40\xC6\xE7\x97\x41\n");
  EXPECT_EQ(test::ConvertText(test::ConvertText("\xE2\x91\xA0", kUtf8, kIbm5550), kIbm5550, kBig5Uao), "\x97\x41");
  // A scalar that the NSC numbering takes as another character goes to the set's own code of it:
  // U+FA0C to C94A and 箚 U+7B9A to FAD6, where BIG5 writes 兀 A461 and 劄 E35A.
  EXPECT_EQ(test::ConvertText("\xEF\xA8\x8C\xE7\xAE\x9A", kUtf8, kBig5Uao), "\xC9\x4A\xFA\xD6");
  EXPECT_EQ(test::ConvertText("\xEF\xA8\x8C\xE7\xAE\x9A", kUtf8, kBig5), "\xA4\x61\xE3\x5A");
}

}  // namespace
}  // namespace wenmap
