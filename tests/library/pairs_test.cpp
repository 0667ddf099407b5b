// Every pair of code sets on random input: the C++ and C interfaces, given the input cut at
// random places and random room for the output, give exactly the executable's bytes for the
// whole input, and the counts of one call over all of it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/library/library_support.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

struct Counts {
  wenmap::Tally invalid, unmapped;
  friend bool operator==(const Counts&, const Counts&) = default;
};

struct Converted {
  std::string out;
  Counts counts;
};

// Input pieces of 0 to 66 bytes, and room of 0 to 40 bytes or the room max_output names.
struct Cuts {
  explicit Cuts(unsigned seed) : random(seed) {}
  std::size_t Piece() { return random() % 67; }
  std::size_t Room(std::size_t enough) { return random() % 4 == 0 ? enough : random() % 41; }
  std::mt19937 random;
};

// The C++ interface over spans: every piece is given until it is taken, and the stream ends with
// an empty last call, repeated while output waits.
Converted BySpans(const std::string& from, const std::string& to, const std::string& input, unsigned seed) {
  wenmap::Converter converter(from, to);
  Cuts cuts(seed);
  Converted done;
  wenmap::Result result{};
  const auto give = [&](std::span<const unsigned char> piece, bool last) {
    do {
      std::vector<unsigned char> room(cuts.Room(converter.max_output(piece.size())));
      result = converter.convert(piece, room, last);
      done.out.append(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(result.written));
      piece = piece.subspan(result.read);
    } while (result.status == wenmap::Status::output_full);
    EXPECT_TRUE(piece.empty());
  };
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t n = std::min(cuts.Piece(), input.size() - at);
    give(test::Bytes(input).subspan(at, n), false);
    at += n;
  }
  give({}, true);
  done.counts = {result.invalid, result.unmapped};
  return done;
}

// The C++ interface over strings, each piece's output appended.
Converted ByStrings(const std::string& from, const std::string& to, const std::string& input, unsigned seed) {
  wenmap::Converter converter(from, to);
  Cuts cuts(seed);
  Converted done;
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t n = std::min(cuts.Piece(), input.size() - at);
    const wenmap::Result result = converter.convert(std::string_view(input).substr(at, n), done.out);
    EXPECT_EQ(result.status, wenmap::Status::input_empty);
    EXPECT_EQ(result.read, n);
    at += n;
  }
  converter.convert("", done.out, true);
  done.counts = {converter.invalid(), converter.unmapped()};
  return done;
}

wenmap::Tally TallyOf(const wenmap_tally_t& t) {
  wenmap::Tally tally{t.count, t.first_offset, {}};
  std::copy(t.first, t.first + 4, tally.first.data.begin());
  tally.first.size = t.first_length;
  return tally;
}

// The C interface, the pointers advanced by each call; the last call without input (NULL).
Converted ByC(const std::string& from, const std::string& to, const std::string& input, unsigned seed) {
  wenmap_t* cd = wenmap_open(from.c_str(), to.c_str());
  EXPECT_NE(cd, nullptr);
  Cuts cuts(seed);
  Converted done;
  const auto give = [&](const char* piece, std::size_t n, bool last) {
    const char* in = piece;
    std::size_t inleft = n;
    int status;
    do {
      std::vector<char> room(cuts.Room(wenmap_max_output(cd, inleft)) + 1);
      char* out = room.data();
      std::size_t outleft = room.size() - 1;
      status = wenmap_convert(cd, piece != nullptr ? &in : nullptr, &inleft, &out, &outleft, last);
      EXPECT_EQ(out + outleft, room.data() + room.size() - 1);
      done.out.append(room.data(), out);
    } while (status == WENMAP_OUTPUT_FULL);
    EXPECT_EQ(status, WENMAP_INPUT_EMPTY);
    EXPECT_EQ(inleft, 0u);
  };
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t n = std::min(cuts.Piece(), input.size() - at);
    give(input.data() + at, n, false);
    at += n;
  }
  give(nullptr, 0, true);
  wenmap_counts_t counts;
  wenmap_counts(cd, &counts);
  done.counts = {TallyOf(counts.invalid), TallyOf(counts.unmapped)};
  wenmap_close(cd);
  return done;
}

using Interface = Converted (*)(const std::string&, const std::string&, const std::string&, unsigned);

TEST(LibraryPairs, EveryPairCutAtRandomGivesTheExecutablesBytes) {
  const struct {
    const char* name;
    Interface convert;
  } interfaces[] = {{"C++ spans", BySpans}, {"C++ strings", ByStrings}, {"C", ByC}};
  for (const wenmap::CodeSetInfo& from : wenmap::code_sets()) {
    for (const wenmap::CodeSetInfo& to : wenmap::code_sets()) {
      const unsigned seed = static_cast<unsigned>(from.letter * 256 + to.letter);
      SCOPED_TRACE(std::string(1, from.letter) + " to " + to.letter);
      std::string input = test::RandomText(seed, 6000);
      const std::string expected = test::ExecutableConversion(from.letter, to.letter, input);
      wenmap::Converter whole(from.name, to.name);
      std::string wholeOut;
      const wenmap::Result result = whole.convert(input, wholeOut, true);
      ASSERT_TRUE(wholeOut == expected) << "one call";
      ASSERT_TRUE(wenmap::convert(input, from.name, to.name) == expected) << "wenmap::convert";
      const Counts counts{result.invalid, result.unmapped};
      for (const auto& interface : interfaces) {
        const Converted converted = interface.convert(from.name.data(), to.name.data(), input, seed);
        ASSERT_EQ(converted.out.size(), expected.size()) << interface.name;
        ASSERT_TRUE(converted.out == expected) << interface.name;
        ASSERT_TRUE(converted.counts == counts) << interface.name;
      }
    }
  }
}

}  // namespace
