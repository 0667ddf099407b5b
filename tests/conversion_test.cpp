// The conversion object: texts, spans cut anywhere, both paths, two runs side by side, counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::kLetters;

TEST(Conversion, UnknownCodeSetsAreRefused) {
  const std::pair<int, int> pairs[] = {{kCodeSetCount, 0}, {0, kCodeSetCount}, {-1, 0}, {0, -1}, {100, 100}};
  for (const auto& [in, out] : pairs) EXPECT_THROW(Conversion(in, out), std::invalid_argument) << in << " " << out;
}

TEST(Conversion, Big5ToBig5KeepsCharactersAndSingleBytesAndReplacesInvalidCodes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"\xA4\x40\xC6\x7E\xC9\x40\xF9\xD5\xA1\x40\n", "\xA4\x40\xC6\x7E\xC9\x40\xF9\xD5\xA1\x40\n"},
      {"\x01\x1B\x7F\n", "\x01\x1B\x7F\n"},
      // Lead bytes with a byte with which they make no code: a byte below 0x80 stays.
      {"\xA3\xE2|\xA4\x31|\xFA\x7F\n", "\xA1\x40|\xA1\x40" "1|\xA1\x40\x7F\n"},
      {"\x80\xA4\x40\xFF\xFF\n", "\xA1\x40\xA4\x40\xA1\x40\xA1\x40\n"},  // bytes that start no code
      {"\x81\x40\xC7\x40\xFE\xFE\n", "\x81\x40\xC7\x40\xFE\xFE\n"},  // user-defined codes
      {"\xA3\xE1\xF9\xD6\xF9\xFE\n", "\xA3\xE1\xF9\xD6\xF9\xFE\n"},  // the euro sign and the extension
      {"\xF9\xF9\xF9\xE9\n", "\xA2\xA4\xA2\xA5\n"},  // its copies of A2A4 and A2A5 are written as those
      {"\xA4\n", "\xA1\x40\n"},    // a lead byte before the newline is cut short: an invalid code
      {"end\xA4", "end\xA1\x40"},  // and so is a lone lead byte at the end
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(test::ConvertText(line, kBig5, kBig5), expected) << line;
}

// Every output set writes its substitute for an invalid code, never a zero byte.
TEST(Conversion, InvalidCodesBecomeTheOutputSetsSubstitute) {
  const auto expected = test::PerSet<std::string>("\xA1\x40", "\x81\x40", "\xA1\xA1", "\xA1\xA1", "\x81\x30",
                                                  "\xF5\xD1", "\x0E\x40\x40", "\x0E\x21\x21", "\xEF\xBF\xBD",
                                                  "\xA1\x40", "\xA1\x40");
  for (int out = 0; out < kCodeSetCount; ++out) {
    EXPECT_EQ(test::ConvertText("\xA3\xE2", kBig5, out), expected[out]) << kLetters[out];
    // The row's substitute is what its writer frames from the start of a run.
    OutputShift shift = OutputShift::SI;
    EXPECT_EQ(test::WriteAll(kCodeSets[out].write, {kCodeSets[out].substitute}, shift), expected[out])
        << kLetters[out];
  }
}

TEST(Conversion, ZeroBytesSplitTheTextAndAreKept) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("ab\0cd\n", 6), std::string("ab\0cd\n", 6)},
      {std::string("\0", 1), std::string("\0", 1)},
      {std::string("\xA4\0\x40\n", 4), std::string("\xA1\x40\0\x40\n", 5)},  // no character spans a zero byte
      {std::string("\xA4\x40\0\0\xA3\xE2", 6), std::string("\xA4\x40\0\0\xA1\x40", 6)},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(test::ConvertText(text, kBig5, kBig5), expected);
  // Each piece is a text of its own: H input left in SO closes every piece with SI.
  EXPECT_EQ(test::ConvertText(std::string("\x0E\x4C\x41\0\x4C\x41", 6), kIbmHost, kIbmHost),
            std::string("\x0E\x4C\x41\x0F\x0F\0\x0E\x4C\x41\x0F\x0F", 11));
}

// Bytes that open shifts, sequences and double-byte codes, or end a line, come often, so that
// the framings meet them in every state.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  static constexpr std::uint8_t kTelling[] = {0x00, 0x0E, 0x0F, 0x1B, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x30, 0x31,
                                              0x35, 0x3D, 0x4E, 0x4F, 0x6E, 0x6F, 0x0A, 0x21, 0x80, 0x81, 0x8E,
                                              0xA1, 0xA2, 0xFF};
  std::string bytes(size, ' ');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() % 3 == 0 ? kTelling[random() % std::size(kTelling)] : random() % 256);
  }
  return bytes;
}

// UTF-8 text: characters of one, two, three and four bytes, the ideographs and symbols that the
// other sets hold, and now and then the hostile bytes above.
std::string RandomUtf8(std::mt19937& random, std::size_t size) {
  static constexpr std::pair<Order, Order> kRanges[] = {
      {0x20, 0x7E}, {0x80, 0x7FF}, {0x3000, 0x303F}, {0x4E00, 0x9FFF}, {0xF900, 0xFFFF}, {0x10000, 0x2FFFF}};
  std::string text;
  while (text.size() < size) {
    if (random() % 8 == 0) {
      text += RandomBytes(random, 1 + random() % 4);
      continue;
    }
    const auto [first, last] = kRanges[random() % std::size(kRanges)];
    const Order scalar = first + static_cast<Order>(random() % static_cast<unsigned>(last - first + 1));
    text += scalar < 0x80 ? std::string(1, static_cast<char>(scalar)) : test::Text(utf8::FromOrder(scalar));
  }
  return text;
}

// Feeds `input` to the conversion in pieces of the given sizes, each behind the rest the previous
// call left, as the file loop does; the output in exactly the room promised.
struct Feed {
  Conversion conversion;
  std::string held, output;

  Feed(int in, int out, Conversion::Path path) : conversion(in, out, path) {}

  void Give(const std::string& bytes, bool last) {
    held += bytes;
    std::vector<std::uint8_t> room(Conversion::Room(held.size()));
    const auto result = conversion.Convert(test::Data(held), test::Data(held) + held.size(), room.data(), last);
    output.append(room.data(), result.written);
    held.erase(0, static_cast<std::size_t>(result.read - test::Data(held)));
  }
};

std::string Whole(int in, int out, Conversion::Path path, const std::string& input) {
  Feed feed(in, out, path);
  feed.Give(input, true);
  return feed.output;
}

// The compiled conversion of `line` given in pieces of `piece` bytes, and the most bytes it held
// back after a piece.
struct Streamed {
  std::string output;
  std::size_t mostHeld = 0;
};
Streamed InPieces(int in, int out, const std::string& line, std::size_t piece) {
  Feed fed(in, out, Conversion::Path::Compiled);
  Streamed streamed;
  for (std::size_t at = 0; at < line.size(); at += piece) {
    fed.Give(line.substr(at, piece), false);
    streamed.mostHeld = std::max(streamed.mostHeld, fed.held.size());
  }
  fed.Give("", true);
  streamed.output = fed.output;
  return streamed;
}

// Converts `input` on both paths, the compiled one in random pieces, and expects the same bytes,
// the same counters and the same shift state.
void ExpectPathsAgree(int in, int out, const std::string& input, std::mt19937& random) {
  Feed general(in, out, Conversion::Path::General);
  general.Give(input, true);
  Feed compiled(in, out, Conversion::Path::Compiled);
  ASSERT_TRUE(compiled.conversion.compiled()) << "every pair has its table";
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t piece = random() % 40;
    compiled.Give(input.substr(at, piece), false);
    at += piece;
  }
  compiled.Give("", true);
  ASSERT_EQ(test::Hex(compiled.output), test::Hex(general.output));
  EXPECT_EQ(compiled.conversion.invalid(), general.conversion.invalid());
  EXPECT_EQ(compiled.conversion.unmapped(), general.conversion.unmapped());
  EXPECT_EQ(compiled.conversion.state().out, general.conversion.state().out);
  EXPECT_EQ(compiled.conversion.state().in, general.conversion.state().in);
}

// The general path converts line by line; the compiled path whole spans. Both give the same
// bytes, the same counters and the same shift state, however the input is cut.
TEST(Conversion, CompiledAndGeneralPathsAgreeHoweverTheInputIsCut) {
  for (int in = 0; in < kCodeSetCount; ++in) {
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[in] << " to " << kLetters[out]);
      std::mt19937 random(static_cast<unsigned>(100 * in + out));
      ExpectPathsAgree(in, out, in == kUtf8 ? RandomUtf8(random, 20000) : RandomBytes(random, 20000), random);
    }
  }
}

// Shift-framed text of long runs in SI and in SO, between shifts, single shifts, designations
// and stray bytes: the compiled path reads the runs on its own, and must leave them, and the
// shift state, as the general path does.
// Each reader with shift state, with the bytes its runs are made of.
struct ShiftReader {
  int in;
  int firstByte, lastByte;
};
constexpr ShiftReader kShiftReaders[] = {{kNscProtocol, 0x21, 0x7E}, {kIbmHost, 0x20, 0xFF}};

// Random runs of the reader's bytes between shifts, escape sequences (whole and cut short) and
// odd bytes; with `lineEnds`, some of the pieces are line ends.
std::string ShiftFramedText(const ShiftReader& reader, std::size_t size, bool lineEnds, std::mt19937& random) {
  static constexpr const char* kPieces[] = {"\x0E", "\x0F", "\x1BN", "\x1BO", "\x1B$)H", "\x1B$)G", "\x1B$*H",
                                            "\x1B(B", "\x1Bn", "\x1B$", "\n", "\x1B", " ", "\x7F", "\x80",
                                            "\xA4", "\x01"};
  std::string text;
  while (text.size() < size) {
    if (random() % 3 == 0) {
      const std::string piece = kPieces[random() % std::size(kPieces)];
      if (piece != "\n" || lineEnds) text += piece;
      if (random() % 50 == 0) text += '\0';
    } else {
      for (unsigned n = random() % 40; n > 0; --n) {
        text += static_cast<char>(reader.firstByte + random() % (reader.lastByte - reader.firstByte + 1));
      }
    }
  }
  return text;
}

TEST(Conversion, PathsAgreeOnShiftFramedText) {
  for (const ShiftReader& reader : kShiftReaders) {
    std::mt19937 random(7);
    const std::string text = ShiftFramedText(reader, 30000, true, random);
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[reader.in] << " to " << kLetters[out]);
      ExpectPathsAgree(reader.in, out, text, random);
    }
  }
}

// A single shift in SI reads a code of G2 and leaves SI in force: valid, invalid and cut short, in
// SI and in SO, the same on both paths, counters and shift state included.
TEST(Conversion, PathsAgreeOnSingleShiftsInSI) {
  std::mt19937 random(11);
  std::string text;
  for (int n = 0; n < 200; ++n) {
    text += "a\x1BN\x21\x21" "b\x1BN\x7E\x7E" "\x1BN\x44\x21\x0E\x44\x21\x1BN\x21\x22\x0F \x1BN\x21";
    text += n % 3 == 0 ? "\n" : "";
  }
  for (int out = 0; out < kCodeSetCount; ++out) {
    SCOPED_TRACE(testing::Message() << "P to " << kLetters[out]);
    ExpectPathsAgree(kNscProtocol, out, text, random);
  }
}

// Input with shift state streams: a line that goes on past the span is converted as far as it
// can be cut, so that the bytes held back stay few however long the line, and the output is the
// line's as if it were converted whole.
TEST(Conversion, LongLinesOfShiftFramedTextStream) {
  constexpr std::size_t kPiece = 4096;
  for (const ShiftReader& reader : kShiftReaders) {
    std::mt19937 random(11);
    const std::string line = ShiftFramedText(reader, 100000, false, random);
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[reader.in] << " to " << kLetters[out]);
      const Streamed streamed = InPieces(reader.in, out, line, kPiece);
      EXPECT_LT(streamed.mostHeld, kPiece) << "a piece of the line was held back whole";
      ASSERT_EQ(test::Hex(streamed.output), test::Hex(Whole(reader.in, out, Conversion::Path::General, line)));
    }
  }
}

// Lines of the shapes that hold no run of plain bytes to cut in: short SO runs between short ASCII
// fields, and escape sequences every few bytes. However long the line, a piece of it leaves no
// more than the bytes of one code or sequence held back, and the output is the line's whole.
TEST(Conversion, LinesOfShortShiftedRunsStreamInAnyPieces) {
  const struct {
    int in;
    std::string unit;
  } kShapes[] = {{kIbmHost, "\x0E\x4C\x41\x4C\x42\x0F\x20\x61\x62\x20"},
                 {kNscProtocol, "\x0E\x44\x21\x44\x22\x0F\x20\x61\x62\x20"},
                 {kNscProtocol, "\x1B$)G\x0E\x44\x21\x0F\x1BN\x21\x21 "},
                 {kNscProtocol, "\x1B$*H\x1BN\x21\x22\x1B$)0\x0E\x21\x21\x0F"},
                 {kIbmHost, "\x0E\x0F\x0E\x0F"}};
  for (const auto& shape : kShapes) {
    std::string line;
    while (line.size() < 20000) line += shape.unit;
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[shape.in] << " to " << kLetters[out] << ": " << test::Hex(shape.unit));
      for (const std::size_t piece : {1, 3, 7, 4096}) {
        const Streamed streamed = InPieces(shape.in, out, line, piece);
        EXPECT_LE(streamed.mostHeld, 4U) << "pieces of " << piece;
        ASSERT_EQ(test::Hex(streamed.output), test::Hex(Whole(shape.in, out, Conversion::Path::General, line)));
      }
    }
  }
}

// A line end ends every code: a span that ends with one is converted whole, on both paths, with
// nothing held back for the bytes that follow.
TEST(Conversion, ALineEndIsConvertedAsSoonAsItIsGiven) {
  const std::string big5 = "1\xA4\x40\n\xA4\x41\xA1\x40\n";
  for (int in = 0; in < kCodeSetCount; ++in) {
    const std::string text = Whole(kBig5, in, Conversion::Path::General, big5);
    for (int out = 0; out < kCodeSetCount; ++out) {
      for (const auto path : {Conversion::Path::Compiled, Conversion::Path::General}) {
        SCOPED_TRACE(testing::Message() << kLetters[in] << " to " << kLetters[out] << ": " << test::Hex(text));
        Feed fed(in, out, path);
        fed.Give(text, false);
        EXPECT_EQ(fed.held, "");
        EXPECT_EQ(test::Hex(fed.output), test::Hex(Whole(in, out, Conversion::Path::General, text)));
      }
    }
  }
}

// Two runs of different pairs, block by block in turn, give what each gives alone.
// A line given without its line end and converted as far as it can be cut is closed when the
// input ends, also when all of it was converted before, or when it ends with a zero byte.
TEST(Conversion, ALineThatGoesOnToTheEndOfTheInputIsClosed) {
  const std::string soLine = "\x0E" + std::string(40, '\x4C');
  const struct {
    int in, out;
    std::string line;
  } kCases[] = {{kIbmHost, kIbmHost, std::string("\x0E\x4C\x41\0", 4)},
                {kNscProtocol, kNscProtocol, std::string("\x0E\x44\x21\0", 4)},
                {kIbmHost, kIbmHost, soLine},
                {kIbmHost, kNscProtocol, soLine}};
  for (const auto& c : kCases) {
    Feed fed(c.in, c.out, Conversion::Path::Compiled);
    fed.Give(c.line, false);
    fed.Give("", true);
    EXPECT_EQ(test::Hex(fed.output), test::Hex(Whole(c.in, c.out, Conversion::Path::General, c.line)))
        << kLetters[c.in] << " to " << kLetters[c.out] << ": " << test::Hex(c.line);
  }
}

TEST(Conversion, TwoRunsInterleavedGiveWhatEachGivesAlone) {
  const std::pair<int, int> pairs[][2] = {
      {{kNscProtocol, kBig5}, {kIbmHost, kNscProtocol}},
      {{kBig5, kIbmHost}, {kEuc, kTelegraph}},
      {{kIbmHost, kIbmHost}, {kNscProtocol, kNscProtocol}},
  };
  std::mt19937 random(7);
  for (const auto& [first, second] : pairs) {
    const std::string a = RandomBytes(random, 30000), b = RandomBytes(random, 30000);
    Feed one(first.first, first.second, Conversion::Path::Compiled);
    Feed two(second.first, second.second, Conversion::Path::Compiled);
    for (std::size_t at = 0; at < a.size(); at += 1000) {
      one.Give(a.substr(at, 1000), false);
      two.Give(b.substr(at, 1000), false);
    }
    one.Give("", true);
    two.Give("", true);
    EXPECT_EQ(one.output, Whole(first.first, first.second, Conversion::Path::Compiled, a));
    EXPECT_EQ(two.output, Whole(second.first, second.second, Conversion::Path::Compiled, b));
  }
}

struct CountCase {
  int in, out;
  std::string input;
  std::uint64_t invalid, firstInvalidOffset;
  std::string firstInvalid;
  std::uint64_t unmapped, firstUnmappedOffset;
  std::string firstUnmapped;
};

TEST(Conversion, CountsInvalidCodesAndCharactersWithoutCounterpart) {
  const CountCase cases[] = {
      {kBig5, kBig5, "ab\n\xA4\x40", 0, 0, "", 0, 0, ""},
      // A3E2 is no BIG5 code, nor a lead byte cut short; the euro sign A3E1 has no NSC counterpart;
      // NSC A3CF is symbol 234, which BIG5 lacks.
      {kBig5, kEuc, "ab\n\xA3\xE2 \xA3\xE2\xA3\xC0\xA3\xE1\xA4", 3, 3, "\xA3\xE2", 1, 10, "\xA3\xE1"},
      {kNscInternal, kBig5, "x\xA3\xCF\n\xA3\xCF\xFE\xFE", 1, 6, "\xFE\xFE", 2, 1, "\xA3\xCF"},
      // A byte that starts no code is one invalid code, whatever follows it.
      {kNscInternal, kBig5, "x\xFF\xFF\xA0\xA4\xA1", 3, 1, "\xFF", 0, 0, ""},
      // The same through the shift framing: the offset counts the shifts before the code.
      {kNscProtocol, kBig5, "a\x0E\x21\x21\x7E\x7E", 1, 4, "\x7E\x7E", 0, 0, ""},
  };
  for (const auto& c : cases) {
    for (const auto path : {Conversion::Path::Compiled, Conversion::Path::General}) {
      Feed feed(c.in, c.out, path);
      for (const char byte : c.input) feed.Give(std::string(1, byte), false);
      feed.Give("", true);
      const SubstitutionCount& invalid = feed.conversion.invalid();
      const SubstitutionCount& unmapped = feed.conversion.unmapped();
      EXPECT_EQ(invalid.count, c.invalid) << test::Hex(c.input);
      EXPECT_EQ(unmapped.count, c.unmapped) << test::Hex(c.input);
      if (c.invalid != 0) {
        EXPECT_EQ(invalid.firstOffset, c.firstInvalidOffset) << test::Hex(c.input);
        EXPECT_EQ(test::Text(invalid.firstCode), c.firstInvalid) << test::Hex(c.input);
      }
      if (c.unmapped != 0) {
        EXPECT_EQ(unmapped.firstOffset, c.firstUnmappedOffset) << test::Hex(c.input);
        EXPECT_EQ(test::Text(unmapped.firstCode), c.firstUnmapped) << test::Hex(c.input);
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
