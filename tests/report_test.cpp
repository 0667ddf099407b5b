// The report of substitutions: its text, and lines and bytes from offsets in the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/report.h"

namespace wenmap {
namespace {

TEST(ReportText, CountsPlacesAndBytesOfEachKind) {
  const Substitutions none, twoInvalid = {2, {3, 17}, "\xFF\xFE"}, oneInvalid = {1, {1, 1}, "\x80"},
                            fifteenUnmapped = {15, {1, 5}, "\xA1\x41"}, oneUnmapped = {1, {9, 2}, "\x8E\xA2\xA1\xA1"};
  const struct {
    Substitutions invalid, unmapped;
    std::string text;
  } cases[] = {
      {none, none, ""},
      {twoInvalid, fifteenUnmapped,
       "2 invalid codes (first at line 3, byte 17: FF FE); 15 characters without a counterpart in telegraph code "
       "(first at line 1, byte 5: A1 41)"},
      {oneInvalid, none, "1 invalid code (first at line 1, byte 1: 80)"},
      {none, oneUnmapped, "1 character without a counterpart in telegraph code (first at line 9, byte 2: 8E A2 A1 A1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportText(c.invalid, c.unmapped, "telegraph code"), c.text);
}

// The input "ab\ncd\n\nefg" handed over in pieces of every size; every offset located in the
// piece that holds it, and the offsets before it in the open line.
TEST(LineLocator, EveryOffsetInPiecesOfEverySize) {
  const std::string input = "ab\ncd\n\nefg";
  const std::vector<Position> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3},
                                          {3, 1}, {4, 1}, {4, 2}, {4, 3}};
  for (std::size_t size = 1; size <= input.size(); ++size) {
    LineLocator locator;
    std::size_t lineStart = 0;  // of the line open before the piece
    for (std::size_t start = 0; start < input.size(); start += size) {
      const std::string_view piece = std::string_view(input).substr(start, size);
      for (std::size_t offset = lineStart; offset < start + piece.size(); ++offset) {
        EXPECT_EQ(locator.Locate(offset, piece), expected[offset]) << "pieces of " << size << ", offset " << offset;
      }
      locator.Pass(piece);
      const std::size_t newline = input.rfind('\n', start + piece.size() - 1);
      if (newline != std::string::npos && newline >= start) lineStart = newline + 1;
    }
  }
}

}  // namespace
}  // namespace wenmap
