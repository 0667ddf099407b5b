// Which code set a text is in: detection from the structure of its bytes, then from how well each
// code set that could hold them reads them. Reads at most a prefix of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wenmap {

// How much of a text detection reads, unless told otherwise.
inline constexpr std::size_t kDetectPrefix = std::size_t{1} << 20;

// How one code set read the text.
struct DetectCandidate {
  std::string_view name;        // as code_sets() names it
  double confidence = 0;        // 0 to 1
  double score = 0;             // how common its characters are, less the codes it cannot read:
                                // the mean weight per character, -4 to 2.5 (everyday text 1 to 1.5)
  std::uint64_t characters = 0;  // codes read beyond ASCII, invalid ones included
  std::uint64_t invalid = 0;     // codes not valid in the set
  std::uint64_t unplaced = 0;    // valid codes of characters without a place in Unicode
  bool sameReading = false;      // reads the text as the same characters as the one before it
};

enum class DetectVerdict {
  named,    // a code set reads it best: name and confidence
  ascii,    // seven-bit text without shifts or escapes: every code set reads it alike
  utf8,     // well-formed UTF-8 beyond ASCII
  unknown,  // no code set reads it as text
};

struct Detection {
  DetectVerdict verdict = DetectVerdict::unknown;
  std::string_view name;  // the set named, "ASCII" or "UTF-8"; empty when unknown
  double confidence = 0;  // 1 for ASCII and UTF-8, 0 when unknown
  std::vector<DetectCandidate> candidates;  // the sets scored, best first (none for ASCII and UTF-8)
  std::size_t examined = 0;                 // bytes of the text read

  // The candidate after the best when it is close enough to be named too, else nullptr.
  const DetectCandidate* close_second() const;
};

// Detects the code set of `text` from its first `prefix` bytes at most.
Detection detect(std::span<const unsigned char> text, std::size_t prefix = kDetectPrefix);
Detection detect(std::string_view text, std::size_t prefix = kDetectPrefix);

}  // namespace wenmap
