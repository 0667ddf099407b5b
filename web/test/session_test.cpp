// The page's sessions (web/wenmap_web.h) run natively, and under the sanitizers in that build: a
// file cut into pieces of any size converts and reports as the whole file in one piece does, and
// the report has the places, lines and limits of -v.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "web/wenmap_web.h"
#include "wenmap/wenmap.hpp"

namespace {

// Holds everything a session hands out. The defaulted equality compares all six members, so a
// difference that the cutting causes in any one of them fails the test. The stream operator is
// what gtest prints on a mismatch; it cuts the failures to 600 characters to keep the message
// readable.
struct Converted {
  std::string output, failures, report;
  double invalid = 0, unmapped = 0, unlisted = 0;
  friend bool operator==(const Converted&, const Converted&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Converted& c) {
    return out << c.output.size() << " bytes out, " << c.invalid << " invalid, " << c.unmapped << " unmapped, "
               << c.unlisted << " unlisted; report: " << c.report << "\nfailures:\n" << c.failures.substr(0, 600);
  }
};

// `input` through a session in pieces of the sizes of `pieces`, taken in turn.
Converted Convert(const char* from, const char* to, const std::string& input, const std::vector<std::size_t>& pieces,
                  bool skip = false) {
  wmw_session* session = wmw_open(from, to, skip, "in.txt");
  Converted converted;
  std::size_t start = 0;
  // The sizes repeat in turn, so {2, 3} gives pieces of 2, 3, 2, 3 and so on, the last one
  // shortened to what is left. Empty input still gets one call, with `last` set. A list of nothing
  // but zeros would never reach the end of a non-empty input.
  for (std::size_t n = 0;; ++n) {
    const std::size_t size = std::min(pieces[n % pieces.size()], input.size() - start);
    const bool last = start + size == input.size();
    // An empty piece asks for no room, since a fresh session's buffer may have a null address,
    // which memcpy must not be given even for zero bytes.
    if (size > 0) std::memcpy(wmw_input(session, size), input.data() + start, size);
    const std::size_t written = wmw_convert(session, size, last);
    converted.output.append(reinterpret_cast<const char*>(wmw_output(session)), written);
    // Each wmw_convert replaces the session's failures, so they are gathered after every piece.
    // The report and the counts cover the whole stream and are read once, after the last piece.
    converted.failures += wmw_failures(session);
    start += size;
    if (last) break;
  }
  converted.report = wmw_report(session);
  converted.invalid = wmw_count(session, 0);
  converted.unmapped = wmw_count(session, 1);
  converted.unlisted = wmw_unlisted(session);
  wmw_close(session);
  return converted;
}

// Random bytes with line ends among them, as hostile input of every code set.
std::string RandomText(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  // About one byte in sixteen is forced to be a line end; the others take any value from 0 to 255,
  // NUL included. The fixed seed makes a failing run repeatable.
  for (char& c : text) c = static_cast<char>(random() % 16 == 0 ? '\n' : random() % 256);
  return text;
}

TEST(WebSession, PiecesOfAnySizeGiveTheWholeConversionAndReport) {
  const std::string input = RandomText(40000, 30);
  // Pieces of one byte split every code of several bytes, the larger sizes let a cut fall at
  // varying points of a code, and {0, 5} puts an empty call before each piece.
  const std::vector<std::vector<std::size_t>> cuts = {{1}, {2, 3}, {7, 4099}, {4096}, {0, 5}};
  for (const wenmap::CodeSetInfo& set : wenmap::code_sets()) {
    const std::string name(set.name);
    for (const auto& [from, to] : {std::pair{name, std::string("UTF-8")}, std::pair{name, std::string("BIG5")},
                                   std::pair{std::string("UTF-8"), name}}) {
      for (const bool skip : {false, true}) {
        SCOPED_TRACE(from + " to " + to + (skip ? " skipping" : ""));
        const Converted whole = Convert(from.c_str(), to.c_str(), input, {input.size()}, skip);
        // The library's one-call conversion is given no policy here, so it is compared only with
        // the sessions that substitute.
        if (!skip) {
          EXPECT_EQ(whole.output, wenmap::convert(input, from, to));
        }
        for (const auto& pieces : cuts) {
          EXPECT_EQ(Convert(from.c_str(), to.c_str(), input, pieces, skip), whole) << "pieces of " << pieces[0] << " first";
        }
      }
    }
  }
}

TEST(WebSession, ReportsPlacesAsMinusV) {
  const Converted converted = Convert("BIG5", "TELEGRAPH", "ab\xA4\xD1\xA3\xE2\n\xA1\x41\n\xA4", {3});
  EXPECT_EQ(converted.failures,
            "invalid\t1\t5\tA3 E2\twenmap: in.txt:1:5: A3 E2: invalid code\n"
            "unmapped\t2\t1\tA1 41\twenmap: in.txt:2:1: A1 41: no counterpart in telegraph code\n"
            "invalid\t3\t1\tA4\twenmap: in.txt:3:1: A4: invalid code\n");
  EXPECT_EQ(converted.report,
            "2 invalid codes (first at line 1, byte 5: A3 E2); 1 character without a counterpart in telegraph code "
            "(first at line 2, byte 1: A1 41)");
  EXPECT_EQ(converted.invalid, 2);
  EXPECT_EQ(converted.unmapped, 1);
  EXPECT_EQ(Convert("BIG5", "UTF-8", "ab\n", {1}).report, "");
}

// A code that the converter reports only after it has taken line ends past it.
TEST(WebSession, PlacesCodesReportedAfterLaterLineEnds) {
  // Fed a byte at a time, the place of A5 has to be found from lines that passed in earlier calls.
  // FB comes after "xyz" on the third line, hence 3:4.
  EXPECT_EQ(Convert("UTF-8", "BIG5", "\xA5-\n\nxyz\xFB", {1}).failures,
            "invalid\t1\t1\tA5\twenmap: in.txt:1:1: A5: invalid code\n"
            "invalid\t3\t4\tFB\twenmap: in.txt:3:4: FB: invalid code\n");
}

TEST(WebSession, ListsTheFirstThousandFailuresAndCountsTheRest) {
  std::string input;
  // Each failure takes two bytes, so a piece of 700 holds 350 of them and the limit of 1000 falls
  // inside the third piece: 300 of its failures get a line and 50 do not. The tally must carry
  // over from call to call.
  for (int n = 0; n < 1500; ++n) input += "\xFF\n";
  const Converted converted = Convert("BIG5", "UTF-8", input, {700});
  std::size_t lines = 0;
  for (const char c : converted.failures) lines += c == '\n';
  EXPECT_EQ(lines, 1000u);
  EXPECT_EQ(converted.unlisted, 500);
  EXPECT_EQ(converted.invalid, 1500);
}

TEST(WebSession, NamesThatAreNoCodeSetOpenNothing) {
  // One unknown name is enough to refuse the session, whichever side it is on.
  for (const auto& [from, to] : {std::pair{"BIG6", "UTF-8"}, std::pair{"BIG5", ""}, std::pair{"", ""}}) {
    EXPECT_EQ(wmw_open(from, to, 0, "in.txt"), nullptr) << from << " to " << to;
  }
}

TEST(WebSession, CodeSetsComeFromTheLibrarysList) {
  ASSERT_EQ(wmw_code_set_count(), static_cast<int>(wenmap::code_sets().size()));
  for (int n = 0; n < wmw_code_set_count(); ++n) {
    const wenmap::CodeSetInfo& set = wenmap::code_sets()[n];
    EXPECT_EQ(wmw_code_set_letter(n), set.letter);
    EXPECT_EQ(wmw_code_set_field(n, 0), set.name);
    EXPECT_EQ(wmw_code_set_field(n, 1), set.alias);
    EXPECT_EQ(wmw_code_set_field(n, 2), set.title);
    EXPECT_EQ(wmw_code_set_field(n, 3), set.about);
  }
  // The count is one past the last index, so this asks for a set that does not exist and must get
  // an empty string, not null.
  EXPECT_STREQ(wmw_code_set_field(wmw_code_set_count(), 0), "");
}

}  // namespace
