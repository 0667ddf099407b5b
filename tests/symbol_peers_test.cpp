// Symbols go to the symbol of the same character, by the character each set's peer converter
// gives it (glibc BIG5, EUC-TW and IBM937, the JDK's x-IBM948), and keep the place of their
// common index where a peer has none; the extension that Big5 files hold; 彝.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

struct CharacterCase {
  int in, out;
  std::string code, converted;
  const char* why;
};

// Each with what the peers write for it, or with wenmap's own where the peers hold no such code.
const CharacterCase kCases[] = {
    // Dashes and bars that the two codes order differently: ｜ – ︱ — and EUC's ︲.
    {kBig5, kEuc, "\xA1\x55\xA1\x56\xA1\x57\xA1\x58", "\xA2\xDE\xA1\xB9\xA1\xB6\xA1\xB7", "dashes and bars"},
    {kEuc, kBig5, "\xA2\xDE\xA1\xB9\xA1\xB6\xA1\xB7", "\xA1\x55\xA1\x56\xA1\x57\xA1\x58", "dashes and bars back"},
    {kEuc, kUtf8, "\xA1\xB6\xA1\xB7\xA1\xB8\xA1\xB9", "\uFE31\u2014\uFE32\u2013", "EUC's own characters"},
    // Pairs that stand the other way round: ‵ ′, ﹥ ﹦.
    {kBig5, kEuc, "\xA1\xAB\xA1\xAC\xA1\xE1\xA1\xE2", "\xA1\xEB\xA1\xEA\xA2\xC3\xA2\xC2", "swapped pairs"},
    // ／ ∕ ＼ ﹨ by glibc's BIG5, whose order the JDK's BIG5 does not share (╱ ／ ╲ ＼).
    {kBig5, kIbm5550, "\xA1\xFE\xA2\x41\xA2\x40\xA2\x42", "\x81\x5E\x8A\xD9\x81\x5F\x86\x59", "／ ∕ ＼ ﹨"},
    // Small forms: ﹐ ﹑ in the IBM sets' own rows, 0x86 and 0x47.
    {kBig5, kIbm5550, "\xA1\x4D\xA1\x4E", "\x86\x41\x86\x42", "small forms"},
    {kBig5, kIbmHost, "\xA1\x4D\xA1\x4E", "\x0E\x47\x42\x47\x43", "small forms"},
    {kIbmHost, kBig5, "\x0E\x47\x42\x47\x43\x0F", "\xA1\x4D\xA1\x4E", "small forms back"},
    {kIbm5550, kUtf8, "\x86\x41", "\uFE50", "small form"},
    // An IBM symbol in UTF-8 is x-IBM948's character, not the BIG5 symbol of its place (－ —).
    {kIbm5550, kUtf8, "\x81\x7C\x81\x5C", "\uFF0D\u2014", "IBM symbols in UTF-8"},
    {kIbmHost, kUtf8, "\x0E\x42\x60\x44\x4A\x0F", "\uFF0D\u2014", "IBM symbols in UTF-8"},
    // Kept as they are: the control pictures, which glibc's BIG5 lacks, by the common index.
    {kBig5, kEuc, "\xA3\xC0\xA3\xE0", "\xC2\xA1\xC2\xC1", "control pictures"},
    {kEuc, kBig5, "\xC2\xA1", "\xA3\xC0", "control pictures back"},
    // One symbol to which the two peers give two code points (‧ ¯): its place.
    {kBig5, kEuc, "\xA1\x45\xA1\xC2", "\xA1\xA6\xA2\xA3", "one symbol, two code points"},
    {kEuc, kUtf8, "\xA1\xA6", "\u30FB", "EUC's own code point"},
    // Cells that no peer maps, EUC A1BA and A2A4: the BIG5 symbols of their place.
    {kEuc, kBig5, "\xA1\xBA\xA2\xA4", "\xA1\x59\xA1\xC3", "cells no peer maps"},
    // The numerals ten and thirty of the symbol area stay symbols.
    {kBig5, kEuc, "\xA2\xCC\xA2\xCE", "\xA4\xBE\xA4\xC0", "numerals"},
    {kBig5, kIbm5550, "\xA2\xCC\xA2\xCE", "\x89\x49\x89\x4B", "numerals"},
    // The radical forms of CNS 11643 are the Kangxi radicals, also the three EUC-TW names as
    // ideographs (A7A8 亠).
    {kEuc, kUtf8, "\xA7\xA1\xA7\xA8", "\u2F00\u2F07", "radical forms"},
    // The private-use cells of the IBM tables are the BIG5 symbols of their place.
    {kIbmHost, kUtf8, "\x0E\x46\xA8\x0F", "\uFE33", "private-use cell"},
    // The extension of Big5 files, and the euro sign.
    {kBig5, kUtf8, "\xF9\xD6\xF9\xDC\xF9\xDD\xF9\xFE\xA3\xE1", "碁嫺╔▓€", "extension"},
    {kUtf8, kBig5, "碁嫺╔▓€", "\xF9\xD6\xF9\xDC\xF9\xDD\xF9\xFE\xA3\xE1", "extension back"},
    // Its ideographs are CNS 11643 plane-3 characters, which EUC holds.
    {kBig5, kEuc, "\xF9\xD6\xF9\xDC", "\x8E\xA3\xC3\xB7\x8E\xA3\xCB\xDC", "extension in CNS plane 3"},
    {kEuc, kBig5, "\x8E\xA3\xC3\xB7\x8E\xA3\xCB\xDC", "\xF9\xD6\xF9\xDC", "CNS plane 3 back"},
    // Its copies of ═ ╞ ╪ ╡ and ╭ ╮ ╰ ╯ read as those, which are written at A2A4 ... and A27E ...
    {kBig5, kUtf8, "\xF9\xF9\xF9\xE9\xF9\xFA", "═╞╭", "copies"},
    {kBig5, kBig5, "\xF9\xF9\xF9\xE9\xF9\xEA\xF9\xEB\xF9\xFA\xF9\xFD", "\xA2\xA4\xA2\xA5\xA2\xA6\xA2\xA7\xA2\x7E\xA2\xA3",
     "copies written as the first"},
    {kBig5, kIbm5550, "\xF9\xF9", "\x8A\x80", "a copy in IBM 5550"},
    {kBig5, kIbmHost, "\xF9\xF9", "\x0E\x46\x81", "a copy in IBM host"},
    // 彝 C255 is U+5F5D both ways, and U+5F5E reads as it too; in the NSC family it keeps CNS 1-7641.
    {kBig5, kUtf8, "\xC2\x55", "\u5F5D", "彝"},
    {kUtf8, kBig5, "\u5F5D\u5F5E", "\xC2\x55\xC2\x55", "彝 and 彞"},
    {kBig5, kEuc, "\xC2\x55", "\xF6\xC1", "彝 in CNS 1-7641"},
    {kEuc, kBig5, "\xF6\xC1", "\xC2\x55", "CNS 1-7641 back"},
    {kIbm5550, kUtf8, "\xA5\x5F", "\u5F5E", "IBM 5550 holds 彞 there"},
};

TEST(SymbolPeers, SymbolsGoToTheSameCharacter) {
  for (const CharacterCase& c : kCases) {
    for (const Conversion::Path path : {Conversion::Path::Compiled, Conversion::Path::General}) {
      Conversion conversion(c.in, c.out, path);
      EXPECT_EQ(test::Hex(test::ConvertText(conversion, c.code)), test::Hex(c.converted))
          << test::kLetters[c.in] << " to " << test::kLetters[c.out] << ": " << c.why;
      EXPECT_EQ(conversion.invalid().count + conversion.unmapped().count, 0u) << c.why;
    }
  }
}

// The extension where the output set has no such character: a character without a counterpart,
// counted as such, never an invalid code.
TEST(SymbolPeers, TheExtensionElsewhereHasNoCounterpart) {
  const struct {
    int out;
    std::string code;
  } cases[] = {
      {kNscInternal, "\xF9\xD6"}, {kEuc, "\xF9\xDD"}, {kEuc, "\xA3\xE1"},  {kIbm5550, "\xF9\xD6"},
      {kIbmHost, "\xF9\xDD"}, {kTca, "\xF9\xFE"}, {kTelegraph, "\xA3\xE1"},
  };
  for (const auto& c : cases) {
    Conversion conversion(kBig5, c.out);
    OutputShift shift = OutputShift::SI;
    EXPECT_EQ(test::ConvertText(conversion, c.code), test::WriteAll(kCodeSets[c.out].write, {kCodeSets[c.out].substitute}, shift))
        << test::Hex(c.code);
    EXPECT_EQ(conversion.unmapped().count, 1u) << test::Hex(c.code);
    EXPECT_EQ(conversion.invalid().count, 0u) << test::Hex(c.code);
  }
}

// Every symbol that a set's peer gives a character is read back from that character as itself,
// unless the peer writes the character with another of the set's symbols.
TEST(SymbolPeers, EveryPeerCharacterLeadsBackToItsSymbol) {
  for (const SymbolPeers* peers : {&kBig5Peers, &kNscPeers, &kIbm5550Peers, &kIbmHostPeers}) {
    int back = 0;
    for (std::size_t s = 0; s < peers->scalarOfSymbol.size(); ++s) {
      const std::uint32_t scalar = peers->scalarOfSymbol[s];
      if (scalar == 0) continue;
      const Order order = peers->OrderOfScalar(scalar);
      if (order == kInvalid) {
        // The peer writes none of the symbols that hold the character.
        EXPECT_GT(std::count(peers->scalarOfSymbol.begin(), peers->scalarOfSymbol.end(), scalar), 1) << s;
        continue;
      }
      back += order == kFirstSymbol + static_cast<Order>(s);
      EXPECT_EQ(peers->ScalarOfSymbol(order - kFirstSymbol), scalar) << s;
    }
    EXPECT_GT(back, 400);
  }
}

}  // namespace
}  // namespace wenmap
