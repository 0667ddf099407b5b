// The report of substitutions: one line at the end of a run in which codes were replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wenmap/wenmap.hpp"

namespace wenmap::cli {

// A place in the input: line and byte in that line, both from 1.
struct Position {
  std::uint64_t line = 1, byte = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

// Finds the line and byte of offsets in the input of a run, which is handed over in order.
class LineLocator {
 public:
  // The input up to the end of `text`, which follows what has been passed, is passed.
  void Pass(std::string_view text);
  // The place of `offset` (from 0 in the whole input), which lies in the input passed. The
  // converter may give a code after it has taken line ends past it (it holds input until it can
  // convert it), so the starts of the latest lines are kept, not only that of the last; an offset
  // before them counts from the first of them.
  Position Locate(std::uint64_t offset) const;

 private:
  static constexpr std::size_t kKept = 1 << 16;  // far more line ends than a converter holds
  std::deque<std::uint64_t> starts_;             // of the latest lines but the first
  std::uint64_t dropped_ = 0;                    // the start of the line before them
  std::uint64_t lines_ = 0;                      // line ends passed
  std::uint64_t passed_ = 0;                     // bytes passed
};

// One kind of substitution: how many, and the place and bytes of the first.
struct Substitutions {
  std::uint64_t count = 0;
  Position first;
  std::string bytes;
};

// "2 invalid codes (first at line 3, byte 17: FF FE); 15 characters without a counterpart in
// telegraph code (first at line 1, byte 5: A1 41)", a kind that did not occur left out; "" when
// nothing was substituted. `outputSet` names the output code set.
std::string ReportText(const Substitutions& invalid, const Substitutions& unmapped, std::string_view outputSet);

// "3 user-defined characters kept as private-use characters", a line of its own beside the report;
// "" for none. They were converted, so --strict does not fail on them.
std::string PrivateUseText(std::uint64_t count);

// One line of --verbose, as compilers give places: "wenmap: IN:LINE:BYTE: XX YY: invalid code",
// or "...: no counterpart in OUTPUT-SET".
std::string FailureLine(std::string_view inputName, Position place, std::string_view bytes, Kind kind,
                        std::string_view outputSet);
// The line of -v for a user-defined character kept as a private-use character.
std::string PrivateUseLine(std::string_view inputName, Position place, std::string_view bytes);

// Calls onSubstitution for each substitution and onKept for each user-defined character that one
// call of the converter recorded, in input order (as -v lists them).
template <typename OnSubstitution, typename OnKept>
void InInputOrder(const std::vector<Substitution>& substitutions, const std::vector<KeptCode>& kept,
                  OnSubstitution onSubstitution, OnKept onKept) {
  auto s = substitutions.begin();
  auto k = kept.begin();
  while (s != substitutions.end() || k != kept.end()) {
    if (k == kept.end() || (s != substitutions.end() && s->offset < k->offset)) {
      onSubstitution(*s++);
    } else {
      onKept(*k++);
    }
  }
}

// The lines of --verbose on `stream`, one for each code that could not be converted, up to
// kListed of them; Finish then says how many more there were.
class FailureList {
 public:
  static constexpr std::uint64_t kListed = 1000;
  FailureList(std::string inputName, std::string outputSet, std::FILE* stream)
      : inputName_(std::move(inputName)), outputSet_(std::move(outputSet)), stream_(stream) {}
  // Whether the next code gets a line: its place is needed only then.
  bool Listing() const { return listed_ < kListed; }
  void Add(Kind kind, Position place, std::string_view bytes);
  // "wenmap: IN:LINE:BYTE: FA 40: user-defined character kept as a private-use character".
  void AddPrivateUse(Position place, std::string_view bytes);
  // Counts a code that gets no line.
  void AddUnlisted() { ++unlisted_; }
  // "wenmap: IN: 17 more codes not listed", when there are.
  void Finish() const;

 private:
  std::string inputName_, outputSet_;
  std::FILE* stream_;
  std::uint64_t listed_ = 0, unlisted_ = 0;
};

// The places of the first invalid code and of the first character without a counterpart in a
// run, noted right after the conversion call that met them.
class SubstitutionPlaces {
 public:
  // After a call of `converter`; `place` gives the place of an input offset of that call.
  template <typename Place>
  void Note(const Converter& converter, Place place) {
    if (!invalid_ && converter.invalid().count > 0) invalid_ = place(converter.invalid().first_offset);
    if (!unmapped_ && converter.unmapped().count > 0) unmapped_ = place(converter.unmapped().first_offset);
  }
  // The report of the run, as ReportText gives it.
  std::string Text(const Converter& converter) const;

 private:
  std::optional<Position> invalid_, unmapped_;
};

}  // namespace wenmap::cli
