// The substitution policies and the record of substitutions: skip, stop and record on every pair,
// as a stream cut at random places and as texts of their own, by a table of cases and on random
// input; and the same through the C interface's flags.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/library/library_support.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

using wenmap::Kind;
using wenmap::Options;
using wenmap::Policy;
using wenmap::Status;

// How the input is handed over: as a stream in pieces, in one call that ends the stream, or line
// by line as texts of their own.
enum class Mode { stream, single, texts };

struct Converted {
  std::string out;
  Status status = Status::input_empty;
  // Input bytes taken, over all calls; with held input, a stop can lie in bytes taken before.
  std::size_t read = 0;
  wenmap::Tally invalid, unmapped;
  std::vector<wenmap::Substitution> records;
};

Converted Convert(const std::string& from, const std::string& to, const std::string& input, Options options, Mode mode,
            unsigned seed) {
  wenmap::Converter converter(from, to, options);
  std::mt19937 random(seed);
  Converted run;
  const auto note = [&](const wenmap::Result& result) {
    run.status = result.status;
    run.read += result.read;
    run.invalid = result.invalid;
    run.unmapped = result.unmapped;
    for (const wenmap::Substitution& s : converter.take_substitutions()) run.records.push_back(s);
    return result.status == Status::input_empty;
  };
  for (std::size_t at = 0; at < input.size();) {
    std::size_t n = std::min<std::size_t>(random() % 67, input.size() - at);
    if (mode == Mode::texts) {
      const std::size_t newline = input.find('\n', at);
      n = newline == std::string::npos ? input.size() - at : newline + 1 - at;
    }
    if (mode == Mode::single) n = input.size();
    const std::string_view piece = std::string_view(input).substr(at, n);
    if (!note(mode == Mode::texts ? converter.convert_text(piece, run.out)
                                  : converter.convert(piece, run.out, mode == Mode::single))) {
      return run;
    }
    at += n;
  }
  if (mode != Mode::texts) note(converter.convert("", run.out, true));
  return run;
}

std::string Remove(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string BytesOf(const wenmap::CodeBytes& code) { return {code.bytes().begin(), code.bytes().end()}; }

// A code of the input set that the policy acts on, between codes converted as they are: `before`
// and `after` convert the same with or without it around.
struct Case {
  const char* from;
  const char* to;
  std::string before, bad, after;
  Kind kind;
  std::size_t shiftBytes = 0;  // bytes of a shift that the code brings in front of it
};

const Case kCases[] = {
    {"B", "U", "A", "\xA3\xE2", "B\n", Kind::invalid},
    {"B", "H", "\xA4\x40", "\xA3\xE2", "\xA4\x40", Kind::invalid},
    {"B", "P", "\xA4\x40", "\xA3\xE2", "\xA4\x40" "a\n", Kind::invalid},
    {"B", "L", "\xA4\x40", "\xA1\x42", "\xA4\x40", Kind::unmapped},
    {"I", "N", "\x81\x40", "\x81\x4B", "\x81\x40\n", Kind::unmapped},
    {"U", "B", "a", "\xF0\x9F\x98\x80", "b", Kind::unmapped},
    {"U", "H", "\xE4\xB8\x80", "\xF0\x9F\x98\x80", "\xE4\xB8\x80\n", Kind::unmapped},
    {"U", "T", "\xE4\xB8\x80", "\xFF", "\xE4\xB8\x80", Kind::invalid},
    {"H", "U", "\x0E\x4C\x41", "\x92\x41", "\x4C\x41\x0F\n", Kind::invalid},
    {"H", "B", "\x0E\x4C\x41", "\x41\x5A", "\x0F", Kind::unmapped},
    {"H", "U", "A", "\x0E\x92\x41", "\x0F" "B", Kind::invalid, 1},
};

TEST(LibraryPolicy, TableOfCasesOnStreamsAndTexts) {
  for (const Case& c : kCases) {
    for (const Mode mode : {Mode::stream, Mode::single, Mode::texts}) {
      SCOPED_TRACE(std::string(c.from) + " to " + c.to + ": " + test::Hex(c.before) + " " + test::Hex(c.bad) + " " +
                   test::Hex(c.after) + " mode " + std::to_string(static_cast<int>(mode)));
      const std::string input = c.before + c.bad + c.after;
      const Converted substituted = Convert(c.from, c.to, input, {Policy::substitute, true}, mode, 1);
      ASSERT_EQ(substituted.records.size(), 1u);
      const wenmap::Substitution& record = substituted.records[0];
      EXPECT_EQ(record.kind, c.kind);
      EXPECT_EQ(record.offset, c.before.size() + c.shiftBytes);
      EXPECT_EQ(test::Hex(BytesOf(record.code)), test::Hex(c.bad.substr(c.shiftBytes)));

      const Converted skipped = Convert(c.from, c.to, input, {Policy::skip, true}, mode, 2);
      const Converted without = Convert(c.from, c.to, c.before + c.after, {}, mode, 3);
      EXPECT_EQ(test::Hex(skipped.out), test::Hex(without.out));
      EXPECT_EQ(skipped.records.size(), 1u);
      EXPECT_EQ(skipped.invalid, substituted.invalid);
      EXPECT_EQ(skipped.unmapped, substituted.unmapped);

      const Converted stopped = Convert(c.from, c.to, input, {Policy::stop, false}, mode, 4);
      const Converted head = Convert(c.from, c.to, c.before, {}, Mode::texts, 5);
      EXPECT_EQ(stopped.status, c.kind == Kind::invalid ? Status::stopped_invalid : Status::stopped_unmapped);
      if (mode != Mode::stream) {
        EXPECT_EQ(stopped.read, c.before.size());
      }
      if (mode != Mode::texts) {
        // The stream stops with the output where it stood, not closed as a text.
        EXPECT_TRUE(head.out.starts_with(stopped.out)) << test::Hex(stopped.out);
        EXPECT_TRUE(substituted.out.starts_with(stopped.out)) << test::Hex(stopped.out);
      }
      const wenmap::Tally& tally = c.kind == Kind::invalid ? stopped.invalid : stopped.unmapped;
      EXPECT_EQ(tally.count, 1u);
      EXPECT_EQ(tally.first_offset, record.offset);
    }
  }
}

// Random input on every pair: the records are the counted codes, in input order, each the bytes
// at its offset, the first of each kind that of the counts; skipping writes the same minus the
// substitutes and counts the same; stopping ends in front of the first record.
TEST(LibraryPolicy, EveryPairOnRandomInput) {
  for (const wenmap::CodeSetInfo& from : wenmap::code_sets()) {
    for (const wenmap::CodeSetInfo& to : wenmap::code_sets()) {
      const unsigned seed = static_cast<unsigned>(from.letter * 256 + to.letter);
      const std::string input = test::RandomText(seed, 3000);
      const std::string f(from.name), t(to.name);
      for (const Mode mode : {Mode::stream, Mode::single, Mode::texts}) {
        SCOPED_TRACE(f + " to " + t + " mode " + std::to_string(static_cast<int>(mode)));
        const Converted plain = Convert(f, t, input, {}, mode, seed);
        const Converted substituted = Convert(f, t, input, {Policy::substitute, true}, mode, seed + 1);
        ASSERT_TRUE(substituted.out == plain.out) << "recording changes the output";
        ASSERT_EQ(substituted.invalid, plain.invalid);
        ASSERT_EQ(substituted.unmapped, plain.unmapped);

        const auto& records = substituted.records;
        ASSERT_EQ(records.size(), plain.invalid.count + plain.unmapped.count);
        bool seenInvalid = false, seenUnmapped = false;
        for (std::size_t n = 0; n < records.size(); ++n) {
          const wenmap::Substitution& r = records[n];
          if (n > 0) {
            ASSERT_GT(r.offset, records[n - 1].offset);
          }
          ASSERT_EQ(test::Hex(input.substr(r.offset, r.code.size)), test::Hex(BytesOf(r.code))) << "at " << r.offset;
          bool& seen = r.kind == Kind::invalid ? seenInvalid : seenUnmapped;
          const wenmap::Tally& tally = r.kind == Kind::invalid ? plain.invalid : plain.unmapped;
          if (!seen) {
            ASSERT_EQ(r.offset, tally.first_offset);
            ASSERT_EQ(r.code, tally.first);
          }
          seen = true;
        }

        const Converted skipped = Convert(f, t, input, {Policy::skip, true}, mode, seed + 2);
        ASSERT_EQ(skipped.invalid, plain.invalid);
        ASSERT_EQ(skipped.unmapped, plain.unmapped);
        ASSERT_TRUE(skipped.records == records);
        // Into UTF-8, where U+FFFD is no other character's bytes, when every substituted code got
        // the substitute (a symbol without a counterpart gets the output set's symbol for none).
        const std::string replacement = BytesOf(to.substitute);
        if (to.letter == 'U' && Occurrences(plain.out, replacement) == records.size()) {
          ASSERT_EQ(test::Hex(skipped.out), test::Hex(Remove(plain.out, replacement)));
        }

        const Converted stopped = Convert(f, t, input, {Policy::stop, false}, mode, seed + 3);
        if (records.empty()) {
          ASSERT_EQ(stopped.status, Status::input_empty);
          ASSERT_TRUE(stopped.out == plain.out);
          continue;
        }
        const wenmap::Substitution& first = records[0];
        ASSERT_EQ(stopped.status, first.kind == Kind::invalid ? Status::stopped_invalid : Status::stopped_unmapped);
        const wenmap::Tally& tally = first.kind == Kind::invalid ? stopped.invalid : stopped.unmapped;
        const wenmap::Tally& other = first.kind == Kind::invalid ? stopped.unmapped : stopped.invalid;
        ASSERT_EQ(tally.count, 1u);
        ASSERT_EQ(tally.first_offset, first.offset);
        ASSERT_EQ(other.count, 0u);
        // Only shifts and escape sequences stand between where the stop leaves the input and the
        // code; in pieces, the stop may lie in bytes held from an earlier call.
        if (mode != Mode::stream) {
          ASSERT_LE(stopped.read, first.offset);
          if (from.letter != 'H' && from.letter != 'P') {
            ASSERT_EQ(stopped.read, first.offset);
          }
        }
        if (mode != Mode::texts) {
          ASSERT_TRUE(plain.out.starts_with(stopped.out));
        }
      }
    }
  }
}

// The C interface's flags give what the C++ options give.
TEST(LibraryPolicy, CFlagsAreTheOptions) {
  const std::string input = test::RandomText(9, 2000);
  const struct {
    int flags;
    Options options;
  } cases[] = {{WENMAP_SKIP | WENMAP_RECORD, {Policy::skip, true}}, {WENMAP_STOP, {Policy::stop, false}},
               {WENMAP_RECORD, {Policy::substitute, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const Converted expected = Convert("B", "U", input, c.options, Mode::stream, 0);
    wenmap_t* cd = wenmap_open_flags("B", "U", c.flags);
    ASSERT_NE(cd, nullptr);
    std::string out(wenmap_max_output(cd, input.size()), '\0');
    const char* in = input.data();
    std::size_t inleft = input.size();
    char* o = out.data();
    std::size_t outleft = out.size();
    const int status = wenmap_convert(cd, &in, &inleft, &o, &outleft, 1);
    out.resize(out.size() - outleft);
    EXPECT_EQ(status, c.flags == WENMAP_STOP ? WENMAP_STOPPED_INVALID : WENMAP_INPUT_EMPTY);
    EXPECT_EQ(input.size() - inleft, expected.read);
    EXPECT_TRUE(out == expected.out);
    std::vector<wenmap_record_t> records(expected.records.size() + 1);
    // Taken in two calls: one record, then the rest.
    std::size_t taken = wenmap_take_records(cd, records.data(), 1);
    taken += wenmap_take_records(cd, records.data() + taken, records.size() - taken);
    ASSERT_EQ(taken, c.options.record ? expected.records.size() : 0u);
    for (std::size_t n = 0; n < taken; ++n) {
      const wenmap::Substitution& e = expected.records[n];
      EXPECT_EQ(records[n].offset, e.offset);
      EXPECT_EQ(std::string(records[n].code, records[n].code + records[n].length), BytesOf(e.code));
      EXPECT_EQ(records[n].unmapped != 0, e.kind == Kind::unmapped);
    }
    wenmap_close(cd);
  }
}

}  // namespace
