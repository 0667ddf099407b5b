// The report of substitutions.
#include "cli/report.h"

#include <cstring>

#include "cli/console.h"

namespace wenmap::cli {

namespace {

// The number of newlines in `text`; `after` gets the position after the last one (unchanged when none).
std::uint64_t Newlines(std::string_view text, std::size_t& after) {
  std::uint64_t count = 0;
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); p < end; ++p) {
    // Leaves `p` on the newline found; the loop's increment then steps past it. For "ab\ncd" the
    // count is 1 and `after` is 3, the index of the "c".
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++count;
    after = static_cast<std::size_t>(p - text.data()) + 1;
  }
  return count;
}

}  // namespace

Position LineLocator::Locate(std::uint64_t offset, std::string_view text) const {
  // Bytes already passed are no longer at hand, so only the line still open can be answered for;
  // an offset before `lineStart_` would wrap in the subtraction.
  if (offset < passed_) return {line_, offset - lineStart_ + 1};
  std::size_t after = 0;
  // Only the text before `offset` is searched, so a newline at `offset` itself still belongs to
  // the line it ends.
  const std::uint64_t newlines = Newlines(text.substr(0, static_cast<std::size_t>(offset - passed_)), after);
  if (newlines == 0) return {line_, offset - lineStart_ + 1};
  return {line_ + newlines, offset - (passed_ + after) + 1};
}

void LineLocator::Pass(std::string_view text) {
  std::size_t after = 0;
  const std::uint64_t newlines = Newlines(text, after);
  // Without a newline the open line and its start stay as they are, so byte numbers keep counting
  // through a line that spans several calls.
  if (newlines > 0) {
    line_ += newlines;
    lineStart_ = passed_ + after;
  }
  // Must come last, because `lineStart_` above is worked out from the position where `text`
  // begins.
  passed_ += text.size();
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
    if (!text.empty()) text += "; ";
    text += Part(unmapped, "character", "characters", " without a counterpart in " + std::string(outputSet));
  }
  return text;
}

std::string FailureLine(std::string_view inputName, Position place, std::string_view bytes, Kind kind,
                        std::string_view outputSet) {
  const std::string what = kind == Kind::invalid ? "invalid code" : "no counterpart in " + std::string(outputSet);
  return "wenmap: " + std::string(inputName) + ":" + std::to_string(place.line) + ":" + std::to_string(place.byte) +
         ": " + Hex(bytes) + ": " + what;
}

// The limit is not checked here: the caller asks Listing() first and calls AddUnlisted() once it
// returns false, otherwise lines beyond kListed are printed.
void FailureList::Add(Kind kind, Position place, std::string_view bytes) {
  ++listed_;
  std::fprintf(stream_, "%s\n", FailureLine(inputName_, place, bytes, kind, outputSet_).c_str());
}

void FailureList::Finish() const {
  if (unlisted_ > 0) {
    std::fprintf(stream_, "wenmap: %s: %llu more codes not listed\n", inputName_.c_str(),
                 static_cast<unsigned long long>(unlisted_));
  }
}

std::string SubstitutionPlaces::Text(const Converter& converter) const {
  const auto kind = [](const Tally& tally, const std::optional<Position>& place) {
    // The qualifier is needed because this member function's own name hides the free function
    // Text.
    return Substitutions{tally.count, place.value_or(Position{}), std::string(cli::Text(tally.first))};
  };
  return ReportText(kind(converter.invalid(), invalid_), kind(converter.unmapped(), unmapped_), converter.to().title);
}

}  // namespace wenmap::cli
