// The report of substitutions.
#include "cli/report.h"

#include <algorithm>
#include <cstring>

#include "cli/console.h"

namespace wenmap::cli {

// Turns input offsets into line and byte positions, and words the substitution report and the -v
// lines from them. Text goes through LineLocator::Pass in input order, and Locate then searches
// the recorded line starts. The resulting Position is printed at once by FailureList or kept by
// SubstitutionPlaces, whose Text builds the final report.
void LineLocator::Pass(std::string_view text) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    // `passed_` still excludes this text: with 10 bytes passed and a line end at index 4, the next
    // line starts at 15.
    starts_.push_back(passed_ + at + 1);
    if (starts_.size() > kKept) {
      // `dropped_` stays the start of the line just before the oldest one kept, so Locate can
      // still place offsets in that line.
      dropped_ = starts_.front();
      starts_.pop_front();
    }
    ++lines_;
  }
  passed_ += text.size();
}

Position LineLocator::Locate(std::uint64_t offset) const {
  // The first start beyond `offset`; the one before it begins the line, so an offset equal to a
  // start is byte 1 of that line.
  const auto later = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::uint64_t start = later == starts_.begin() ? dropped_ : *(later - 1);
  const auto after = static_cast<std::uint64_t>(starts_.end() - later);
  return {lines_ + 1 - after, offset >= start ? offset - start + 1 : 1};
}

namespace {

// "15 characters ... (first at line 1, byte 5: A1 41)".
std::string Part(const Substitutions& kind, std::string_view one, std::string_view many, std::string_view after) {
  return std::to_string(kind.count) + " " + std::string(kind.count == 1 ? one : many) + std::string(after) +
         " (first at line " + std::to_string(kind.first.line) + ", byte " + std::to_string(kind.first.byte) + ": " +
         Hex(kind.bytes) + ")";
}

}  // namespace

std::string ReportText(const Substitutions& invalid, const Substitutions& unmapped, std::string_view outputSet) {
  std::string text;
  if (invalid.count > 0) text = Part(invalid, "invalid code", "invalid codes", "");
  if (unmapped.count > 0) {
    // The separator is needed only when invalid codes were reported first.
    if (!text.empty()) text += "; ";
    text += Part(unmapped, "character", "characters", " without a counterpart in " + std::string(outputSet));
  }
  return text;
}

std::string PrivateUseText(std::uint64_t count) {
  if (count == 0) return "";
  if (count == 1) return "1 user-defined character kept as a private-use character";
  return std::to_string(count) + " user-defined characters kept as private-use characters";
}

std::string FailureLine(std::string_view inputName, Position place, std::string_view bytes, Kind kind,
                        std::string_view outputSet) {
  const std::string what = kind == Kind::invalid ? "invalid code" : "no counterpart in " + std::string(outputSet);
  return "wenmap: " + std::string(inputName) + ":" + std::to_string(place.line) + ":" + std::to_string(place.byte) +
         ": " + Hex(bytes) + ": " + what;
}

void FailureList::Add(Kind kind, Position place, std::string_view bytes) {
  // The limit is not checked here: callers ask Listing() first and use AddUnlisted() beyond it.
  // Private-use lines draw on the same count.
  ++listed_;
  std::fprintf(stream_, "%s\n", FailureLine(inputName_, place, bytes, kind, outputSet_).c_str());
}

std::string PrivateUseLine(std::string_view inputName, Position place, std::string_view bytes) {
  return "wenmap: " + std::string(inputName) + ":" + std::to_string(place.line) + ":" + std::to_string(place.byte) +
         ": " + Hex(bytes) + ": user-defined character kept as a private-use character";
}

void FailureList::AddPrivateUse(Position place, std::string_view bytes) {
  ++listed_;
  std::fprintf(stream_, "%s\n", PrivateUseLine(inputName_, place, bytes).c_str());
}

void FailureList::Finish() const {
  if (unlisted_ > 0) {
    std::fprintf(stream_, "wenmap: %s: %llu more codes not listed\n", inputName_.c_str(),
                 static_cast<unsigned long long>(unlisted_));
  }
}

std::string SubstitutionPlaces::Text(const Converter& converter) const {
  const auto kind = [](const Tally& tally, const std::optional<Position>& place) {
    // A kind that never occurred gets the default position, which ReportText does not print
    // because its count is 0. The qualified cli::Text is needed because this member hides the free
    // function.
    return Substitutions{tally.count, place.value_or(Position{}), std::string(cli::Text(tally.first))};
  };
  return ReportText(kind(converter.invalid(), invalid_), kind(converter.unmapped(), unmapped_), converter.to().title);
}

}  // namespace wenmap::cli
