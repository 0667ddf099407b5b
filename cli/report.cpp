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
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++count;
    after = static_cast<std::size_t>(p - text.data()) + 1;
  }
  return count;
}

}  // namespace

Position LineLocator::Locate(std::uint64_t offset, std::string_view text) const {
  if (offset < passed_) return {line_, offset - lineStart_ + 1};
  std::size_t after = 0;
  const std::uint64_t newlines = Newlines(text.substr(0, static_cast<std::size_t>(offset - passed_)), after);
  if (newlines == 0) return {line_, offset - lineStart_ + 1};
  return {line_ + newlines, offset - (passed_ + after) + 1};
}

void LineLocator::Pass(std::string_view text) {
  std::size_t after = 0;
  const std::uint64_t newlines = Newlines(text, after);
  if (newlines > 0) {
    line_ += newlines;
    lineStart_ = passed_ + after;
  }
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

std::string FailureLine(std::string_view inputName, Position place, std::string_view bytes, Failure failure,
                        std::string_view outputSet) {
  const std::string what = failure == Failure::Invalid ? "invalid code" : "no counterpart in " + std::string(outputSet);
  return "wenmap: " + std::string(inputName) + ":" + std::to_string(place.line) + ":" + std::to_string(place.byte) +
         ": " + Hex(bytes) + ": " + what;
}

void FailureList::Add(Failure failure, Position place, std::string_view bytes) {
  ++listed_;
  std::fprintf(stream_, "%s\n", FailureLine(inputName_, place, bytes, failure, outputSet_).c_str());
}

void FailureList::Finish() const {
  if (unlisted_ > 0) {
    std::fprintf(stream_, "wenmap: %s: %llu more codes not listed\n", inputName_.c_str(),
                 static_cast<unsigned long long>(unlisted_));
  }
}

std::string SubstitutionPlaces::Text(const Conversion& conversion, std::string_view outputSet) const {
  const auto kind = [](const SubstitutionCount& count, const std::optional<Position>& place) {
    std::string bytes;
    const CodeWord code = count.firstCode;
    for (std::size_t n = 0; n < code.Byte.size() && (n == 0 || code.Byte[n] != 0); ++n) {
      bytes.push_back(static_cast<char>(code.Byte[n]));
    }
    return Substitutions{count.count, place.value_or(Position{}), bytes};
  };
  return ReportText(kind(conversion.invalid(), invalid_), kind(conversion.unmapped(), unmapped_), outputSet);
}

}  // namespace wenmap::cli
