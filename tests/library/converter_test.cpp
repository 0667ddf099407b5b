// The C++ interface: names, the list of code sets, the counts of substituted codes, room and
// held output, reset, and converters on two threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/library/library_support.h"
#include "wenmap/wenmap.hpp"

namespace {

using wenmap::Converter;
using wenmap::Status;

TEST(LibraryNames, LettersNamesAndAliasesInAnyCase) {
  struct Case {
    const char* name;
    char letter;
  };
  const Case cases[] = {{"BIG5", 'B'},    {"big5", 'B'},     {"b", 'B'},       {"BE", 'B'},      {"ba", 'B'},
                        {"IBM5550", 'I'}, {"ibm-5550", 'I'}, {"nsc", 'N'},     {"EUC-TW", 'E'},  {"euc", 'E'},
                        {"Tca", 'T'},     {"TELEGRAPH", 'L'}, {"tel", 'L'},    {"IBMHOST", 'H'}, {"ibm-host", 'H'},
                        {"nscp", 'P'},    {"UTF-8", 'U'},    {"utf8", 'U'},    {"u", 'U'}};
  for (const Case& c : cases) {
    EXPECT_EQ(Converter(c.name, "U").from().letter, c.letter) << c.name;
    EXPECT_EQ(Converter("U", c.name).to().letter, c.letter) << c.name;
    ASSERT_NE(wenmap::find_code_set(c.name), nullptr) << c.name;
    EXPECT_EQ(wenmap::find_code_set(c.name)->letter, c.letter) << c.name;
  }
}

TEST(LibraryNames, UnknownNamesThrowOneType) {
  for (const char* name : {"", "X", "BIG", "BIG5E", "UTF-16", "big5 ", "BX", "TELEGRAPHS"}) {
    try {
      Converter converter(name, "U");
      ADD_FAILURE() << "accepted " << name;
    } catch (const wenmap::UnknownCodeSet& error) {
      EXPECT_EQ(error.name(), name);
    }
    EXPECT_THROW(Converter("U", name), std::invalid_argument) << name;
    EXPECT_THROW(wenmap::convert("a", "B", name), wenmap::UnknownCodeSet) << name;
    EXPECT_EQ(wenmap::find_code_set(name), nullptr) << name;
  }
}

// Every listed set takes its own letter, name and alias, and writes its listed substitute for a
// character without a counterpart (U+1F600 from UTF-8, which no legacy set holds).
TEST(LibraryCodeSets, ListedNamesAndSubstitutesAreTheConvertersOwn) {
  const auto sets = wenmap::code_sets();
  ASSERT_EQ(sets.size(), 11u);
  std::string letters;
  for (const wenmap::CodeSetInfo& set : sets) {
    SCOPED_TRACE(set.name);
    letters += set.letter;
    EXPECT_EQ(Converter(std::string(1, set.letter), "U").from().name, set.name);
    EXPECT_EQ(Converter(set.name, "U").from().letter, set.letter);
    if (!set.alias.empty()) {
      EXPECT_EQ(Converter(set.alias, "U").from().letter, set.letter);
    }
    EXPECT_FALSE(set.title.empty());
    EXPECT_FALSE(set.about.empty());
    if (set.letter == 'U') continue;
    Converter converter("U", set.name);
    std::string out;
    const wenmap::Result result = converter.convert("\xF0\x9F\x98\x80", out, true);
    EXPECT_EQ(result.unmapped.count, 1u);
    const auto substitute = set.substitute.bytes();
    std::string expected(substitute.begin(), substitute.end());
    // IBM host opens its double-byte code with SO (the protocol's substitute holds its own), and
    // the stream's end closes both with SI.
    if (set.letter == 'H') expected = "\x0E" + expected;
    if (wenmap::has_shift_state(set.framing)) expected += "\x0F";
    EXPECT_EQ(test::Hex(out), test::Hex(expected));
  }
  EXPECT_EQ(letters, "BINETLHPUKO");
}

// The first code of each kind by hand: its offset in the stream and its bytes, also when the
// stream is cut inside it.
TEST(LibraryCounts, FirstOfEachKindAcrossCuts) {
  const std::string input = "ab\xFF" "c\xF0\x9F\x98\x80" "d\xFE\xF0\x9F\x98\x81";
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    SCOPED_TRACE(cut);
    Converter converter("UTF-8", "BIG5");
    std::string out;
    converter.convert(input.substr(0, cut), out);
    const wenmap::Result result = converter.convert(input.substr(cut), out, true);
    EXPECT_EQ(result.invalid.count, 2u);
    EXPECT_EQ(result.invalid.first_offset, 2u);
    EXPECT_EQ(test::Hex(result.invalid.first), "FF");
    EXPECT_EQ(result.unmapped.count, 2u);
    EXPECT_EQ(result.unmapped.first_offset, 4u);
    EXPECT_EQ(test::Hex(result.unmapped.first), "F09F9880");
    EXPECT_EQ(converter.invalid(), result.invalid);
    EXPECT_EQ(converter.unmapped(), result.unmapped);
    EXPECT_EQ(test::Hex(out), test::Hex("ab\xA1\x40" "c\xA1\x40" "d\xA1\x40\xA1\x40"));
  }
}

// User-defined characters are counted apart from the substitutions, first one by offset and bytes,
// on the compiled and the general path; reset drops the count.
TEST(LibraryCounts, UserDefinedCharactersApart) {
  const std::string input = "a\xFA\x40\xA3\xE2\xFE\xFE";
  for (const wenmap::Policy policy : {wenmap::Policy::substitute, wenmap::Policy::skip}) {
    Converter converter("BIG5", "UTF-8", {.policy = policy});
    std::string out;
    const wenmap::Result result = converter.convert(input, out, true);
    EXPECT_EQ(result.invalid.count, 1u);
    EXPECT_EQ(converter.private_use().count, 2u);
    EXPECT_EQ(converter.private_use().first_offset, 1u);
    EXPECT_EQ(test::Hex(converter.private_use().first), "FA40");
    const std::string kept = policy == wenmap::Policy::skip ? "" : "\xEF\xBF\xBD";
    EXPECT_EQ(test::Hex(out), test::Hex("a\xEE\x80\x80" + kept + "\xEE\x8C\x90"));
    converter.reset();
    EXPECT_EQ(converter.private_use().count, 0u);
  }
}

// With record, each of them is handed over apart from the substitutions, once.
TEST(LibraryCounts, UserDefinedCharactersRecorded) {
  Converter converter("IBMHOST", "BIG5", {.record = true});
  std::string out;
  converter.convert(std::string_view("\x0E\xC2\x41\xFF\xFF\xC2\x42\x0F"), out, true);
  const std::vector<wenmap::KeptCode> kept = converter.take_private_use();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].offset, 1u);
  EXPECT_EQ(test::Hex(kept[0].code), "C241");
  EXPECT_EQ(kept[1].offset, 5u);
  EXPECT_EQ(converter.take_substitutions().size(), 1u);
  EXPECT_TRUE(converter.take_private_use().empty());
  EXPECT_EQ(test::Hex(out), "FA40A140FA41");
}

// With less room than the output needs, the output waits in the converter and comes first in the
// following calls; the bytes are those of one call with room enough.
TEST(LibraryRoom, OutputThatDoesNotFitWaits) {
  const std::string input = test::Big5Paragraph();
  const std::string expected = wenmap::convert(input, "B", "P");
  for (const std::size_t room : {1u, 2u, 3u, 7u, 64u, 5000u}) {
    SCOPED_TRACE(room);
    Converter converter("B", "P");
    std::vector<unsigned char> buffer(room);
    std::string out;
    std::size_t at = 0;
    bool full = false;
    for (;;) {
      const auto in = test::Bytes(input).subspan(at);
      const wenmap::Result result = converter.convert(in, buffer, true);
      ASSERT_LE(result.read, in.size());
      ASSERT_LE(result.written, room);
      out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.written));
      at += result.read;
      if (result.status == Status::input_empty) break;
      ASSERT_EQ(result.status, Status::output_full);
      ASSERT_EQ(result.written, room) << "output full with room left";
      full = true;
    }
    EXPECT_EQ(at, input.size());
    EXPECT_EQ(full, room < expected.size());
    EXPECT_EQ(test::Hex(out), test::Hex(expected));
  }
}

// The room max_output names is always enough, whatever the converter holds.
TEST(LibraryRoom, MaxOutputIsEnough) {
  const std::string input = test::RandomText(11, 4000);
  for (const auto& pair : {std::pair{"H", "P"}, std::pair{"P", "H"}, std::pair{"U", "H"}, std::pair{"B", "U"}}) {
    SCOPED_TRACE(pair.first + std::string(" to ") + pair.second);
    Converter converter(pair.first, pair.second);
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t n = std::min<std::size_t>(input.size() - at, 1 + at % 37);
      const bool last = at + n == input.size();
      std::vector<unsigned char> out(converter.max_output(n));
      const wenmap::Result result = converter.convert(test::Bytes(input).subspan(at, n), out, last);
      ASSERT_EQ(result.status, Status::input_empty) << "at " << at;
      ASSERT_EQ(result.read, n);
      at += n;
    }
  }
}

// A line the conversion needs whole (into IBM host, whose texts close with SI) and that comes in
// small pieces is held across calls until its end: the output is that of one call, whether the
// pieces go into spans of small room or into strings.
TEST(LibraryRoom, LongLineInSmallPieces) {
  std::string line;
  for (int n = 0; n < 100000; ++n) line += n % 7 == 0 ? std::string("A") : std::string("\xA4\x40");
  const std::string input = line + "\n" + line;
  for (const char* to : {"H", "P", "U"}) {
    SCOPED_TRACE(to);
    const std::string expected = wenmap::convert(input, "B", to);
    Converter byString("B", to), bySpan("B", to);
    std::string viaString, viaSpan;
    std::vector<unsigned char> room(100);
    for (std::size_t at = 0, n = 1; at <= input.size(); at += n, n = n % 97 + 1) {
      const bool last = at + n >= input.size();
      const std::string piece = input.substr(at, n);
      byString.convert(piece, viaString, last);
      auto rest = test::Bytes(piece);
      wenmap::Result result;
      do {
        result = bySpan.convert(rest, room, last);
        viaSpan.append(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(result.written));
        rest = rest.subspan(result.read);
      } while (result.status == Status::output_full);
      if (last) break;
    }
    EXPECT_TRUE(viaString == expected);
    EXPECT_TRUE(viaSpan == expected);
  }
}

// reset() starts a new stream: in the middle of a shift, of a code and of a line, and with
// output waiting, it gives what a new converter gives.
TEST(LibraryReset, GivesWhatANewConverterGives) {
  const std::string start = "\x0E\x4C\x41\x4C";  // IBM host: SO, a code, half a code
  const std::string input = test::RandomText(5, 500);
  for (const char* to : {"B", "P", "U"}) {
    Converter fresh("H", to), used("H", to);
    std::string ignored;
    used.convert(start, ignored);
    std::vector<unsigned char> tiny(1);
    used.convert(test::Bytes(input), tiny);  // leaves output waiting
    used.reset();
    std::string a, b;
    const wenmap::Result ra = fresh.convert(input, a, true);
    const wenmap::Result rb = used.convert(input, b, true);
    EXPECT_EQ(test::Hex(a), test::Hex(b)) << to;
    EXPECT_EQ(ra.invalid, rb.invalid);
    EXPECT_EQ(ra.unmapped, rb.unmapped);
  }
}

// Texts of their own, as the column reformatter converts them: each closed in the initial shift
// state, the input shift state carried from text to text.
TEST(LibraryText, EachTextClosedWithItsOwnShifts) {
  Converter converter("B", "H");
  std::string out;
  converter.convert_text("\xA4\x40" "A", out);
  converter.convert_text("B\xA4\x40" "C", out);
  const std::string each = wenmap::convert("\xA4\x40" "A", "B", "H") + wenmap::convert("B\xA4\x40" "C", "B", "H");
  EXPECT_EQ(test::Hex(out), test::Hex(each));
  std::vector<unsigned char> tiny(1);
  Converter small("B", "H");
  std::string pieces;
  wenmap::Result result = small.convert_text(test::Bytes(std::string("\xA4\x40" "A")), tiny);
  EXPECT_EQ(result.read, 3u);
  for (;;) {
    pieces.append(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(result.written));
    if (result.status == Status::input_empty) break;
    result = small.convert_text({}, tiny);
  }
  EXPECT_EQ(test::Hex(pieces), test::Hex(wenmap::convert("\xA4\x40" "A", "B", "H")));
}

// A stream that ends out of SI, in every set with a shift state, is closed with SI at `last`, so
// that the next file's ASCII after it stays ASCII; the same when `last` comes with no input.
TEST(LibraryStreamEnd, EveryStreamEndsInTheInitialShiftState) {
  const std::string text = "\u4E2D" "ab\u4E2D";  // ends in a double-byte character, no line end
  for (const wenmap::CodeSetInfo& to : wenmap::code_sets()) {
    if (!wenmap::has_shift_state(to.framing)) continue;
    for (const wenmap::CodeSetInfo& from : wenmap::code_sets()) {
      const std::string input = wenmap::convert(text, "UTF-8", from.name);
      const std::string whole = wenmap::convert(input, from.name, to.name);
      Converter pieces(from.name, to.name);
      std::string cut;
      pieces.convert(input, cut);
      pieces.convert(std::string_view(), cut, true);
      EXPECT_EQ(test::Hex(cut), test::Hex(whole)) << from.name << " to " << to.name;
      EXPECT_EQ(wenmap::convert(whole + "xy\n", to.name, "UTF-8"), text + "xy\n") << from.name << " to " << to.name;
    }
  }
}

// Two converters on two threads, each over its own stream, give what each gives alone.
TEST(LibraryThreads, TwoConvertersNeverMeet) {
  const std::string a = test::RandomText(1, 200000), b = test::RandomText(2, 200000);
  const std::string expectedA = wenmap::convert(a, "H", "P"), expectedB = wenmap::convert(b, "U", "H");
  std::string outA, outB;
  std::thread first([&] {
    Converter converter("H", "P");
    for (std::size_t at = 0; at < a.size(); at += 1000) converter.convert(a.substr(at, 1000), outA);
    converter.convert("", outA, true);
  });
  std::thread second([&] {
    Converter converter("U", "H");
    for (std::size_t at = 0; at < b.size(); at += 999) converter.convert(b.substr(at, 999), outB);
    converter.convert("", outB, true);
  });
  first.join();
  second.join();
  EXPECT_TRUE(outA == expectedA);
  EXPECT_TRUE(outB == expectedB);
}

}  // namespace
