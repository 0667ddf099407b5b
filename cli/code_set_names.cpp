// The nearest name of a code set, and the notes on names that other programs use.
#include "cli/code_set_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/console.h"

namespace wenmap::cli {

namespace {

// What wenmap's set holds against the code that others name so: Python's cp950 for CP950 (the
// comparison is a test), glibc's IBM937 and ISO-2022-CN for the others.
constexpr NameNote kNotes[] = {
    {"CP950",
     "read as BIG5; some CP950 tables read C6A1-C7FC as kana and Cyrillic (here private use, as "
     "Microsoft's), lack A3C0-A3E0 (control pictures here) and read C94A DDFC as U+FA0C U+FA0D (here "
     "U+5140 U+55C0)",
     false},
    {"IBM937", "read as IBMHOST: its double-byte codes, with ASCII outside them, not EBCDIC", true},
    {"CP937", "read as IBMHOST: its double-byte codes, with ASCII outside them, not EBCDIC", true},
    {"ISO-2022-CN", "read as NSCP, which reads ISO-2022-CN and writes its own seven-bit form", true},
};

// Upper case, without the separators that people add or leave out: "euc_tw" and "EUC-TW" are "EUCTW".
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c != '-' && c != '_' && c != '.' && c != ' ') folded.push_back(upper_ascii(c));
  }
  return folded;
}

// A code page number such as CP950 or IBM937: another number is another code, never a slip.
bool IsCodePage(std::string_view folded) {
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const auto digit = std::find_if(folded.begin(), folded.end(), isDigit);
  return digit != folded.begin() && std::distance(digit, folded.end()) >= 3 && std::all_of(digit, folded.end(), isDigit);
}

// Letters added, dropped, changed or two neighbours swapped to make `a` into `b`.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

constexpr std::size_t kFar = 99;
constexpr std::size_t kShortest = 3;  // shorter names get no hint: too many names are near them
constexpr std::size_t kShortestStart = 4;

// How far `typed` is from `name` (both folded): 0 the same, 1 one slip or the start of the name,
// kFar when not near.
std::size_t Nearness(const std::string& typed, const std::string& name) {
  if (typed == name) return 0;
  if (IsCodePage(name)) return kFar;
  if (typed.size() >= kShortestStart && name.starts_with(typed)) return 1;
  return Distance(typed, name) <= 1 ? 1 : kFar;
}

// The set's names: its name, its alias and its further names.
std::vector<std::string_view> NamesOf(const CodeSetInfo& set) {
  std::vector<std::string_view> names{set.name};
  if (!set.alias.empty()) names.push_back(set.alias);
  names.insert(names.end(), set.more_names.begin(), set.more_names.end());
  return names;
}

}  // namespace

std::string_view NearestCodeSetName(std::string_view typed) {
  const std::string folded = Folded(typed);
  if (folded.size() < kShortest) return {};
  std::size_t best = kFar;
  const CodeSetInfo* nearest = nullptr;
  bool tied = false;
  for (const CodeSetInfo& set : code_sets()) {
    std::size_t nearness = kFar;
    for (const std::string_view name : NamesOf(set)) nearness = std::min(nearness, Nearness(folded, Folded(name)));
    if (nearness < best) {
      best = nearness;
      nearest = &set;
      tied = false;
    } else if (nearness == best && nearness < kFar) {
      tied = true;
    }
  }
  return nearest != nullptr && !tied ? nearest->name : std::string_view();
}

std::vector<NameNote> NotesOf(const CodeSetInfo& set) {
  std::vector<NameNote> notes;
  for (const std::string_view name : NamesOf(set)) {
    for (const NameNote& note : kNotes) {
      if (note.name == name) notes.push_back(note);
    }
  }
  return notes;
}

const NameNote* NoteOnUse(std::string_view typed) {
  const std::string folded = Folded(typed);
  for (const NameNote& note : kNotes) {
    if (note.onUse && Folded(note.name) == folded) return &note;
  }
  return nullptr;
}

}  // namespace wenmap::cli
