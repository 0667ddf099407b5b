// The C interface: opening by name, errors, the list of code sets, a cut code held across calls,
// the flush without input, and reset.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "tests/library/library_support.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

// Converts `input` with `cd` into a string, all in one call with room enough.
std::string Convert(wenmap_t* cd, const std::string& input, bool last, int& status) {
  std::string out(wenmap_max_output(cd, input.size()), '\0');
  const char* in = input.data();
  std::size_t inleft = input.size();
  char* o = out.data();
  std::size_t outleft = out.size();
  status = wenmap_convert(cd, &in, &inleft, &o, &outleft, last);
  EXPECT_EQ(in, input.data() + input.size() - inleft);
  out.resize(out.size() - outleft);
  return out;
}

TEST(LibraryC, OpenTakesNamesAndSaysEinvalForOthers) {
  for (const char* name : {"B", "big5", "Telegraph", "euc-tw", "u"}) {
    wenmap_t* cd = wenmap_open(name, "UTF-8");
    EXPECT_NE(cd, nullptr) << name;
    wenmap_close(cd);
  }
  for (const char* name : {"", "BIG", "UTF-16"}) {
    errno = 0;
    EXPECT_EQ(wenmap_open(name, "UTF-8"), nullptr) << name;
    EXPECT_EQ(errno, EINVAL) << name;
    errno = 0;
    EXPECT_EQ(wenmap_open("UTF-8", name), nullptr) << name;
    EXPECT_EQ(errno, EINVAL) << name;
  }
  for (const int flags : {8, WENMAP_SKIP | WENMAP_STOP, -1}) {
    errno = 0;
    EXPECT_EQ(wenmap_open_flags("B", "U", flags), nullptr) << flags;
    EXPECT_EQ(errno, EINVAL) << flags;
  }
  errno = 0;
  EXPECT_EQ(wenmap_open(nullptr, "U"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  wenmap_close(nullptr);
}

// Every null pointer wenmap_convert can be given where it needs one: WENMAP_BAD_ARGUMENT with
// errno EINVAL, and neither the arguments nor the stream changed.
TEST(LibraryC, NullPointersInConvertAreBadArguments) {
  struct Case {
    const char* what;
    bool descriptor, in, inleft, out, outBuffer, outleft;
  };
  const Case cases[] = {
      {"descriptor", false, true, true, true, true, true},
      {"inleft with input", true, true, false, true, true, true},
      {"out", true, true, true, false, true, true},
      {"*out", true, true, true, true, false, true},
      {"outleft", true, true, true, true, true, false},
      {"out without input", true, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    wenmap_t* cd = wenmap_open("B", "U");
    const char* const start = "\xA4\x40";
    const char* in = start;
    std::size_t inleft = 2;
    char buffer[8];
    char* o = c.outBuffer ? buffer : nullptr;
    std::size_t outleft = sizeof buffer;
    errno = 0;
    EXPECT_EQ(wenmap_convert(c.descriptor ? cd : nullptr, c.in ? &in : nullptr, c.inleft ? &inleft : nullptr,
                             c.out ? &o : nullptr, c.outleft ? &outleft : nullptr, 1),
              WENMAP_BAD_ARGUMENT)
        << c.what;
    EXPECT_EQ(errno, EINVAL) << c.what;
    EXPECT_TRUE(in == start && inleft == 2 && outleft == sizeof buffer) << c.what;
    // The stream has not begun: the same input converts as on a fresh descriptor.
    int status;
    EXPECT_EQ(test::Hex(Convert(cd, "\xA4\x40", true, status)), "E4B880") << c.what;
    wenmap_close(cd);
  }
}

// No room at all: the output waits and nothing of the input is lost.
TEST(LibraryC, NoRoomKeepsTheOutputWaiting) {
  wenmap_t* cd = wenmap_open("B", "U");
  const char* in = "\xA4\x40";
  std::size_t inleft = 2;
  char buffer[4];
  char* o = buffer;
  std::size_t outleft = 0;
  EXPECT_EQ(wenmap_convert(cd, &in, &inleft, &o, &outleft, 1), WENMAP_OUTPUT_FULL);
  outleft = sizeof buffer;
  EXPECT_EQ(wenmap_convert(cd, &in, &inleft, &o, &outleft, 1), WENMAP_INPUT_EMPTY);
  EXPECT_EQ(test::Hex(std::string(buffer, o)), "E4B880");
  wenmap_close(cd);
}

// The other calls on a null descriptor or a null result pointer: a harmless answer, no crash.
TEST(LibraryC, OtherCallsAreSafeOnNull) {
  errno = 0;
  EXPECT_EQ(wenmap_max_output(nullptr, 10), 0u);
  EXPECT_EQ(errno, EINVAL);
  wenmap_reset(nullptr);
  wenmap_counts_t counts;
  std::memset(&counts, 0xFF, sizeof counts);
  wenmap_counts(nullptr, &counts);
  EXPECT_EQ(counts.invalid.count, 0u);
  EXPECT_EQ(counts.unmapped.count, 0u);
  EXPECT_EQ(counts.invalid.first_length, 0u);
  wenmap_tally_t tally;
  std::memset(&tally, 0xFF, sizeof tally);
  wenmap_private_use(nullptr, &tally);
  EXPECT_EQ(tally.count, 0u);
  EXPECT_EQ(tally.first_length, 0u);
  wenmap_record_t record;
  EXPECT_EQ(wenmap_take_records(nullptr, &record, 1), 0u);
  EXPECT_EQ(wenmap_code_set_info(0, nullptr), -1);

  // A descriptor with a record waiting: a null counts or records pointer takes nothing from it.
  wenmap_t* cd = wenmap_open_flags("B", "U", WENMAP_RECORD);
  int status;
  Convert(cd, "\xA3\xE2", true, status);
  wenmap_counts(cd, nullptr);
  wenmap_private_use(cd, nullptr);
  EXPECT_EQ(wenmap_take_records(cd, nullptr, 1), 0u);
  EXPECT_EQ(wenmap_take_records(cd, &record, 1), 1u);
  EXPECT_EQ(record.offset, 0u);
  wenmap_close(cd);
}

TEST(LibraryC, EveryStatusHasItsOwnSentence) {
  std::set<std::string> sentences;
  for (const int status : {WENMAP_INPUT_EMPTY, WENMAP_OUTPUT_FULL, WENMAP_STOPPED_INVALID, WENMAP_STOPPED_UNMAPPED,
                           WENMAP_BAD_ARGUMENT, WENMAP_NO_MEMORY}) {
    ASSERT_NE(wenmap_strerror(status), nullptr);
    EXPECT_TRUE(sentences.insert(wenmap_strerror(status)).second) << status;
  }
  EXPECT_NE(wenmap_strerror(99), nullptr);
}

TEST(LibraryC, CodeSetInfoIsTheCppList) {
  const auto sets = wenmap::code_sets();
  ASSERT_EQ(wenmap_code_set_count(), static_cast<int>(sets.size()));
  for (int n = 0; n < wenmap_code_set_count(); ++n) {
    wenmap_code_set_t info;
    ASSERT_EQ(wenmap_code_set_info(n, &info), 0);
    const wenmap::CodeSetInfo& set = sets[static_cast<std::size_t>(n)];
    EXPECT_EQ(info.letter, set.letter);
    EXPECT_EQ(info.name, set.name);
    EXPECT_EQ(info.alias == nullptr ? "" : std::string(info.alias), set.alias);
    EXPECT_EQ(info.title, set.title);
    EXPECT_EQ(info.about, set.about);
    EXPECT_EQ(std::string(info.substitute, info.substitute + info.substitute_length),
              std::string(set.substitute.bytes().begin(), set.substitute.bytes().end()));
  }
  wenmap_code_set_t info;
  EXPECT_EQ(wenmap_code_set_info(-1, &info), -1);
  EXPECT_EQ(wenmap_code_set_info(wenmap_code_set_count(), &info), -1);
  EXPECT_STREQ(wenmap_version(), WENMAP_VERSION);
}

// A Big5 code cut after its first byte is held by the descriptor: the call takes every byte,
// writes nothing for it, and the next call completes it.
TEST(LibraryC, CutCodeIsHeldUntilItsSecondByte) {
  wenmap_t* cd = wenmap_open("B", "U");
  int status;
  EXPECT_EQ(test::Hex(Convert(cd, "A\xA4", false, status)), "41");
  EXPECT_EQ(status, WENMAP_INPUT_EMPTY);
  EXPECT_EQ(test::Hex(Convert(cd, "\x40", true, status)), "E4B880");  // U+4E00
  EXPECT_EQ(status, WENMAP_INPUT_EMPTY);
  wenmap_close(cd);
}

// From IBM host in SO, the last call without input closes the stream; reset drops the shift state
// and the counts.
// User-defined characters are counted apart, and the records hold only substitutions.
TEST(LibraryC, UserDefinedCharactersCountedApart) {
  wenmap_t* cd = wenmap_open_flags("IBM5550", "BIG5", WENMAP_RECORD);
  int status;
  EXPECT_EQ(test::Hex(Convert(cd, "\xDB\x40\xFC\xFD\xDB\x41", true, status)), "FA40A140FA41");
  wenmap_tally_t tally;
  wenmap_private_use(cd, &tally);
  EXPECT_EQ(tally.count, 2u);
  EXPECT_EQ(tally.first_offset, 0u);
  EXPECT_EQ(test::Hex(std::string(reinterpret_cast<const char*>(tally.first), tally.first_length)), "DB40");
  wenmap_record_t records[4];
  ASSERT_EQ(wenmap_take_records(cd, records, 4), 1u);
  EXPECT_EQ(records[0].offset, 2u);
  EXPECT_EQ(records[0].unmapped, 0);
  wenmap_close(cd);
}

TEST(LibraryC, LastCallWithoutInputAndReset) {
  wenmap_t* cd = wenmap_open("B", "H");
  int status;
  const std::string first = Convert(cd, "\xA4\x40\xA3\xE2", false, status);
  char buffer[16];
  char* out = buffer;
  std::size_t outleft = sizeof buffer;
  EXPECT_EQ(wenmap_convert(cd, nullptr, nullptr, &out, &outleft, 1), WENMAP_INPUT_EMPTY);
  EXPECT_EQ(test::Hex(first + std::string(buffer, out)), test::Hex(wenmap::convert("\xA4\x40\xA3\xE2", "B", "H")));
  wenmap_counts_t counts;
  wenmap_counts(cd, &counts);
  EXPECT_EQ(counts.invalid.count, 1u);
  EXPECT_EQ(counts.invalid.first_offset, 2u);
  wenmap_reset(cd);
  wenmap_counts(cd, &counts);
  EXPECT_EQ(counts.invalid.count, 0u);
  EXPECT_EQ(Convert(cd, "\xA4\x40", true, status), wenmap::convert("\xA4\x40", "B", "H"));
  wenmap_close(cd);
}

}  // namespace
