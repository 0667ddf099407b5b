// Detection of a text's code set. Structure first: seven-bit text without shifts is ASCII,
// well-formed UTF-8 is UTF-8, and the shifts of IBM host and of NSC with protocol decide whether
// those sets may hold the text. Every code set that may is then scored by reading the text through
// a Converter to UTF-8: how common the characters it reads are (Unihan's kFrequency classes), less
// the codes it cannot read. The scores are log-likelihood ratios, so the confidences are the
// posterior of each reading among the distinct readings.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "mappings/frequency_tab.h"
#include "wenmap/detect.hpp"
#include "wenmap/wenmap.hpp"

namespace wenmap {

namespace {

constexpr unsigned char kSO = 0x0E, kSI = 0x0F, kESC = 0x1B;

// What one character read tells, as the log of how much likelier it is in text than in a wrong
// reading. A wrong reading lands on any code of a set's table, most of them rare characters.
constexpr std::array<float, 6> kHanWeight = {-1.5F, 2.5F, 1.2F, 0.3F, -0.6F, -1.4F};  // no class, 1 ... 5
constexpr float kPunctuationWeight = 1.0F;  // CJK punctuation and full-width forms
constexpr float kRareHanWeight = -1.5F;     // Han outside the unified block: extensions, compatibility
constexpr float kOtherWeight = -0.5F;       // other symbols and letters beyond ASCII
constexpr float kPrivateWeight = -2.0F;     // private use
constexpr float kControlWeight = -4.0F;     // C1 controls: a byte no set reads as a character
constexpr double kInvalidWeight = -4.0;     // a code not valid in the set
constexpr double kUnplacedWeight = -3.0;    // a valid code whose character has no place in Unicode

// Below this mean weight per character no reading is taken for text.
constexpr double kUnknownBelow = -0.25;
// How the mean weight of the best reading bounds its confidence: 1 / (1 + exp(-k * mean)).
constexpr double kPlausibility = 3.0;
// A second candidate at least this confident is named beside the first.
constexpr double kCloseSecond = 0.1;

// Input a candidate's Converter takes at a time.
constexpr std::size_t kPiece = 1 << 16;
// A reading this far behind the best (in log-likelihood) after a piece is read no further.
constexpr double kFarBehind = 200;

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

float WeightOfCodePoint(char32_t c) {
  if (InRange(c, 0x80, 0x9F)) return kControlWeight;
  if (InRange(c, 0x3000, 0x303F) || InRange(c, 0xFF00, 0xFFEF)) return kPunctuationWeight;
  if (InRange(c, 0x3400, 0x4DBF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x20000, 0x3FFFF)) {
    return kRareHanWeight;
  }
  if (InRange(c, 0x4E00, 0x9FFF)) return kHanWeight[0];
  if (InRange(c, 0xE000, 0xF8FF) || c >= 0xF0000) return kPrivateWeight;
  return kOtherWeight;
}

// The weight of every code point of the Basic Multilingual Plane.
using BmpWeights = std::array<float, 0x10000>;

const BmpWeights& Weights() {
  static const BmpWeights weights = [] {
    BmpWeights table{};
    for (char32_t c = 0; c < table.size(); ++c) table[c] = WeightOfCodePoint(c);
    for (const HanFrequency& han : HanFrequencyTable) table[han.codePoint] = kHanWeight[han.frequencyClass];
    return table;
  }();
  return weights;
}

// The bytes of the text that decide which sets may hold it.
struct Census {
  std::size_t high = 0;     // bytes 0x80 and above
  std::size_t shifts = 0;   // SO and SI
  std::size_t escapes = 0;  // ESC
  // Every byte between an SO and its SI is one of a double-byte code in IBM host's layout.
  bool hostLayout = true;
};

Census TakeCensus(std::span<const unsigned char> text) {
  Census census;
  bool inRun = false;
  for (const unsigned char byte : text) {
    if (byte >= 0x80) ++census.high;
    if (byte == kSO || byte == kSI) {
      ++census.shifts;
      inRun = byte == kSO;
    } else if (byte == kESC) {
      ++census.escapes;
    } else if (inRun && !InRange(byte, 0x40, 0xFE)) {
      census.hostLayout = false;
    }
  }
  return census;
}

// The length of the UTF-8 sequence that `lead` begins, 0 for a byte that begins none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (InRange(lead, 0xC2, 0xDF)) return 2;
  if (InRange(lead, 0xE0, 0xEF)) return 3;
  if (InRange(lead, 0xF0, 0xF4)) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Whether the sequence of `length` bytes at `p` is well-formed (no overlong form, surrogate or
// value beyond U+10FFFF); only its first `available` bytes are there to be checked.
bool WellFormedSequence(const unsigned char* p, std::size_t length, std::size_t available) {
  for (std::size_t i = 1; i < std::min(length, available); ++i) {
    if (!IsContinuation(p[i])) return false;
  }
  if (available < 2) return true;
  const unsigned char lead = p[0], second = p[1];
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

// Whether the text is well-formed UTF-8 with a whole sequence beyond ASCII. A text may begin
// inside a sequence (up to three continuation bytes) and end inside one, as a file cut out of a
// longer one, or cut short, does.
bool IsUtf8(std::span<const unsigned char> text) {
  std::size_t i = 0;
  while (i < text.size() && i < 3 && IsContinuation(text[i])) ++i;
  bool beyondAscii = false;
  while (i < text.size()) {
    const std::size_t length = Utf8Length(text[i]);
    if (length == 0) return false;
    const std::size_t available = std::min(length, text.size() - i);
    if (!WellFormedSequence(&text[i], length, available)) return false;
    beyondAscii = beyondAscii || (length > 1 && available == length);
    i += length;
  }
  return beyondAscii;
}

// One candidate's reading of the text.
struct Reading {
  DetectCandidate candidate;
  double weight = 0;            // the sum of its characters' weights, the log-likelihood ratio
  std::uint64_t identity = 0;   // a hash of the characters it read
  Converter converter;          // reads the text in the set, to UTF-8
};

void AddCharacter(Reading& reading, char32_t c, const BmpWeights& weights) {
  if (c == 0xFFFD) return;  // a substitute: counted from the Converter's tallies
  ++reading.candidate.characters;
  reading.weight += c < weights.size() ? weights[c] : WeightOfCodePoint(c);
}

// Takes the characters of well-formed UTF-8 `out` into the reading.
void TakeOutput(Reading& reading, std::string_view out, const BmpWeights& weights) {
  constexpr std::uint64_t kFnvPrime = 0x100000001B3;
  for (std::size_t i = 0; i < out.size();) {
    const auto lead = static_cast<unsigned char>(out[i]);
    reading.identity = (reading.identity ^ lead) * kFnvPrime;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = std::max<std::size_t>(Utf8Length(lead), 2);
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < out.size(); ++k) {
      const auto byte = static_cast<unsigned char>(out[i + k]);
      reading.identity = (reading.identity ^ byte) * kFnvPrime;
      c = (c << 6) | (byte & 0x3F);
    }
    AddCharacter(reading, c, weights);
    i += length;
  }
}

// Starts the reading of a text in code set `set`, through a Converter to UTF-8.
Reading StartReading(const CodeSetInfo& set) {
  Reading reading{.candidate = {.name = set.name}, .converter = Converter(set.name, "UTF-8")};
  reading.identity = 0xCBF29CE484222325;
  return reading;
}

// Reads the next piece of the text; `last` when it ends the text (not cut by the prefix).
void ReadPiece(Reading& reading, std::string_view piece, bool last, std::string& out) {
  out.clear();
  const Result result = reading.converter.convert(piece, out, last);
  TakeOutput(reading, out, Weights());
  DetectCandidate& candidate = reading.candidate;
  const std::uint64_t invalid = result.invalid.count - candidate.invalid;
  const std::uint64_t unplaced = result.unmapped.count - candidate.unplaced;
  candidate.invalid = result.invalid.count;
  candidate.unplaced = result.unmapped.count;
  candidate.characters += invalid + unplaced;
  reading.weight += kInvalidWeight * static_cast<double>(invalid) + kUnplacedWeight * static_cast<double>(unplaced);
  candidate.score = candidate.characters == 0 ? 0 : reading.weight / static_cast<double>(candidate.characters);
}

// Reads the text in every set of `letters`, a piece at a time. A reading that falls so far behind
// the best that it cannot catch up on any likely text stops being read, so that a long text costs
// little more than its best readings; its figures are then those of the pieces it read.
std::vector<Reading> ReadAll(std::string_view letters, std::string_view text, bool cut) {
  std::vector<Reading> readings;
  for (const char letter : letters) readings.push_back(StartReading(*find_code_set(std::string_view(&letter, 1))));
  std::vector<bool> alive(readings.size(), true);
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    const bool last = !cut && at + kPiece >= text.size();
    double best = -HUGE_VAL;
    for (std::size_t i = 0; i < readings.size(); ++i) {
      if (!alive[i]) continue;
      ReadPiece(readings[i], text.substr(at, kPiece), last, out);
      best = std::max(best, readings[i].weight);
    }
    for (std::size_t i = 0; i < readings.size(); ++i) alive[i] = alive[i] && readings[i].weight >= best - kFarBehind;
  }
  return readings;
}

// The code sets, by letter, in the order that decides between equal readings: the most used first.
constexpr std::string_view kPreference = "BENITLPHU";

std::size_t PreferenceOf(std::string_view name) {
  return kPreference.find(find_code_set(name)->letter);
}

// The sets that may hold a text of this census.
std::string Candidates(const Census& census) {
  std::string letters;
  if (census.high > 0) letters += "BINETLU";
  // Both shift-based sets need their shifts; NSC with protocol is seven-bit.
  if (census.shifts > 0 && census.hostLayout) letters += 'H';
  if (census.high == 0 && census.shifts + census.escapes > 0) letters += 'P';
  return letters;
}

bool ComesFirst(const Reading& a, const Reading& b) {
  if (a.weight != b.weight) return a.weight > b.weight;
  return PreferenceOf(a.candidate.name) < PreferenceOf(b.candidate.name);
}

// The confidences: each distinct reading's posterior among the distinct readings, times how
// plausible its characters are as text at all.
void SetConfidences(std::vector<Reading>& readings) {
  double total = 0;
  const double best = readings.front().weight;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    readings[i].candidate.sameReading = i > 0 && readings[i].identity == readings[i - 1].identity &&
                                        readings[i].weight == readings[i - 1].weight;
    if (!readings[i].candidate.sameReading) total += std::exp(readings[i].weight - best);
  }
  for (Reading& reading : readings) {
    const double plausible = 1 / (1 + std::exp(-kPlausibility * reading.candidate.score));
    reading.candidate.confidence = std::exp(reading.weight - best) / total * plausible;
  }
}

Detection Named(std::string_view name, DetectVerdict verdict, std::size_t examined) {
  Detection detection;
  detection.verdict = verdict;
  detection.name = name;
  detection.confidence = 1;
  detection.examined = examined;
  return detection;
}

}  // namespace

const DetectCandidate* Detection::close_second() const {
  if (verdict != DetectVerdict::named || candidates.size() < 2) return nullptr;
  const DetectCandidate& second = candidates[1];
  return second.sameReading || second.confidence >= kCloseSecond ? &second : nullptr;
}

Detection detect(std::span<const unsigned char> text, std::size_t prefix) {
  const bool cut = text.size() > prefix;
  text = text.first(std::min(text.size(), prefix));
  const Census census = TakeCensus(text);
  const std::string letters = Candidates(census);
  if (letters.empty()) return Named("ASCII", DetectVerdict::ascii, text.size());
  if (census.high > 0 && IsUtf8(text)) return Named("UTF-8", DetectVerdict::utf8, text.size());

  const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
  std::vector<Reading> readings = ReadAll(letters, chars, cut);
  std::stable_sort(readings.begin(), readings.end(), ComesFirst);
  // Seven-bit text whose shifts lead to no double-byte character is ASCII after all.
  if (census.high == 0 && readings.front().candidate.characters == 0) {
    return Named("ASCII", DetectVerdict::ascii, text.size());
  }
  SetConfidences(readings);

  Detection detection;
  detection.examined = text.size();
  for (const Reading& reading : readings) detection.candidates.push_back(reading.candidate);
  const DetectCandidate& best = detection.candidates.front();
  if (best.characters == 0 || best.score < kUnknownBelow) return detection;
  // A variant of Big5 is named here, in place of BIG5, once a code outside plain Big5 that only
  // the variant has appears in the text; Wenmap reads no variant yet.
  detection.verdict = DetectVerdict::named;
  detection.name = best.name;
  detection.confidence = best.confidence;
  return detection;
}

Detection detect(std::string_view text, std::size_t prefix) {
  return detect(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), prefix);
}

}  // namespace wenmap
