// The known differences in doc/known-differences.md are what the program does: every disagreement with the peer
// converters over every code of a set, and every code that does not come back from a trip through
// another code set, computed here through the executable and compared row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codesets/utf8.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using Row = std::vector<std::string>;

// The file that lists the known differences, as the sources hold it.
constexpr const char* kKnownDifferences = "doc/known-differences.md";

std::string KnownDifferencesText() { return test::ReadFile(std::string(WENMAP_SOURCE_DIR) + "/" + kKnownDifferences); }

// The rows of the Markdown table between the file's comments `<!-- NAME -->` and
// `<!-- end of NAME -->`, each as its cells, the header and the rule under it left out.
std::vector<Row> KnownTable(const std::string& name) {
  const std::string text = KnownDifferencesText();
  const std::string open = "<!-- " + name + " -->", close = "<!-- end of " + name + " -->";
  const std::size_t start = text.find(open), end = text.find(close);
  EXPECT_NE(start, std::string::npos) << kKnownDifferences << " has no " << open;
  EXPECT_NE(end, std::string::npos) << kKnownDifferences << " has no " << close;
  if (start == std::string::npos || end == std::string::npos) return {};
  std::vector<Row> rows;
  for (const std::string& line : test::SplitLines(text.substr(start, end - start))) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') continue;
    Row cells;
    std::istringstream in(line.substr(1, line.size() - 2));
    for (std::string cell; std::getline(in, cell, '|');) {
      const std::size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    rows.push_back(cells);
  }
  if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

std::string Joined(const Row& cells) {
  std::string line = "|";
  for (const std::string& cell : cells) line += " " + cell + " |";
  return line;
}

// Compares the table's rows, in their first `computedCells` cells, with the computed rows; the
// cells after those explain the row and must not be empty.
void ExpectTable(const std::string& name, const std::vector<Row>& computed, std::size_t computedCells,
                 std::size_t cells) {
  std::set<Row> expected, found;
  for (const Row& row : computed) expected.insert(row);
  for (const Row& row : KnownTable(name)) {
    EXPECT_EQ(row.size(), cells) << kKnownDifferences << " table " << name << ": " << Joined(row);
    const std::size_t known = std::min(row.size(), computedCells);
    for (std::size_t k = known; k < row.size(); ++k) {
      EXPECT_FALSE(row[k].empty()) << kKnownDifferences << " table " << name << ": an empty explanation in " << Joined(row);
    }
    found.insert(Row(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(known)));
  }
  for (const Row& row : expected) {
    EXPECT_TRUE(found.count(row)) << kKnownDifferences << " table " << name << " lacks this row: " << Joined(row);
  }
  for (const Row& row : found) {
    EXPECT_TRUE(expected.count(row)) << kKnownDifferences << " table " << name << " has this row, which the program does not bear out: "
                                     << Joined(row);
  }
}

// A code in the tables: its bytes in hexadecimal without the SO and SI around it; "—" for none.
std::string Shown(const std::string& line) {
  std::string bytes;
  for (char byte : line) {
    if (byte != 0x0E && byte != 0x0F) bytes += byte;
  }
  return bytes.empty() ? "—" : test::Hex(bytes);
}

// UTF-8 text as its scalar values, "U+4E00 U+4E01"; "—" for none.
std::string Scalars(const std::string& utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) scalar = scalar << 6 | (utf8[i + k] & 0x3F);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", scalar);
    shown += (shown.empty() ? "" : " ") + std::string(text);
    i += static_cast<std::size_t>(length);
  }
  return shown.empty() ? "—" : shown;
}

// The last order that is a character or a telegraph number of the set.
Order LastOrder(const CodeSet& set) {
  switch (set.family) {
    case Family::Ibm:
      return kIbmLastLessFrequent;
    case Family::Nsc:
      return kNscLastLessFrequent;
    case Family::Telegraph:
      return kLastSecondNumber;
    case Family::Unicode:
      return kLastScalar;
  }
  return 0;
}

// The line the set's writer makes of one code, closed as a line of its output is.
std::string WrittenLine(const CodeSet& set, CodeWord code, OutputShift shift = OutputShift::SI) {
  std::string line = test::WriteAll(set.write, {code}, shift);
  if (set.closesWithSI && shift == OutputShift::SO) line += static_cast<char>(kSI);
  return line;
}

std::string WrittenLine(const CodeSet& set, Order order) {
  OutputShift shift = OutputShift::SI;
  const CodeWord code = set.fromOrder(order, shift);
  return code.zero() ? "" : WrittenLine(set, code, shift);
}

// The order of the first code of a line, read as the set reads it.
Order OrderOfLine(const CodeSet& set, const std::string& line) {
  const std::vector<std::uint8_t> bytes(line.begin(), line.end());
  InputCursor cursor{bytes.data(), bytes.data() + bytes.size()};
  InputShift shift;
  const CodeWord code = set.read(cursor, shift);
  return code.zero() ? kInvalid : set.toOrder(code, shift);
}

// The codes of a set in its family's numbering, and those of the characters it holds beyond its
// family (scalar orders: EUC's CNS 11643 planes 3 and above, user-defined characters as private
// use), which get rows of their own.
enum class Part { kFamily, kBeyond };

// A line for every symbol and character of the part that the set can write and reads back as the
// same order.
std::vector<std::string> CodesOf(int set, Part part) {
  const CodeSet& s = kCodeSets[set];
  std::vector<std::string> codes;
  const auto add = [&](Order order) {
    const std::string line = WrittenLine(s, order);
    if (!line.empty() && OrderOfLine(s, line) == order) codes.push_back(line);
  };
  if (part == Part::kFamily) {
    for (Order order = kFirstSymbol; order <= LastOrder(s); ++order) {
      if (order == kFirstSymbol + kCommonSymbols) order = 0;
      add(order);
    }
  }
  // NSC with protocol writes the designation of planes 3 to 7 only where it changes, so that its
  // lines of them do not stand alone; nscp_test sends them through its stream and back.
  const bool beyond = part == Part::kBeyond && !s.statefulOrder;
  for (std::uint32_t scalar = 0; beyond && scalar <= static_cast<std::uint32_t>(kLastScalar); ++scalar) {
    add(ScalarOrder(scalar));
  }
  return codes;
}

// Converts each line with the executable; the output lines.
std::vector<std::string> Converted(const test::TempDir& dir, int in, int out, const std::vector<std::string>& lines) {
  return test::WenmapLines(dir, test::kLetters[in], test::kLetters[out], lines);
}

// The set's codes that its conversion to itself keeps, and those it changes.
struct OwnCodes {
  std::vector<std::string> kept, changed;
};

OwnCodes OwnCodesOf(const test::TempDir& dir, int set, Part part) {
  const std::vector<std::string> all = CodesOf(set, part);
  if (all.empty()) return {};
  const std::vector<std::string> self = Converted(dir, set, set, all);
  EXPECT_EQ(self.size(), all.size());
  OwnCodes own;
  for (std::size_t i = 0; i < all.size() && i < self.size(); ++i) (self[i] == all[i] ? own.kept : own.changed).push_back(all[i]);
  return own;
}

// What the set writes for a code that has no counterpart: the output of an invalid BIG5 code.
std::string SubstituteLine(const test::TempDir& dir, int set) { return Converted(dir, kBig5, set, {"\xA3\xE2"}).at(0); }

// How a code fails to come back from a trip through another set (or from the set to itself).
enum class Loss {
  kNotKept,        // the set's own conversion to itself gives another code
  kNoCounterpart,  // the other set gives its substitute
  kNoWayBack,      // the other set's code comes back as the substitute
  kAnotherCode,    // another code comes back (counted, for trips with many of them)
};

const char* Described(Loss loss) {
  switch (loss) {
    case Loss::kNotKept:
      return "changed by the set itself";
    case Loss::kNoCounterpart:
      return "without a counterpart";
    case Loss::kNoWayBack:
      return "without a way back";
    case Loss::kAnotherCode:
      return "codes that come back as another";
  }
  return "";
}

// Beyond this many codes that come back as another, a trip's are counted, not listed.
constexpr std::size_t kListedAtMost = 40;

// The letters of the sets a code or a class goes through, by the number of the set it starts
// from; "=" for the set itself.
using Trips = std::map<int, std::string>;

struct OneWay {
  std::map<std::pair<std::string, std::string>, Trips> listed;         // (code, comes back as)
  std::map<std::pair<Loss, std::vector<std::string>>, Trips> counted;  // (loss, the codes)
};

// The NSC family's sets hold the same characters: their codes are shown as the NSC internal
// code of the same order, so that their rows can be compared, and those of the characters that
// the NSC internal code lacks (CNS 11643 planes 3 and above) as the EUC code; UTF-8 by scalar value.
std::string ShownAsFamily(int set, const std::string& line) {
  if (set == kUtf8) return Scalars(line);
  if (kCodeSets[set].family != Family::Nsc || set == kNscInternal) return Shown(line);
  const Order order = OrderOfLine(kCodeSets[set], line);
  const std::string nsc = WrittenLine(kCodeSets[kNscInternal], order);
  return Shown(nsc.empty() ? WrittenLine(kCodeSets[kEuc], order) : nsc);
}

// Every code of the part of the set through every other set and back, and through the set itself.
void AddOneWayMappings(int start, Part part, OneWay& found) {
  const test::TempDir dir;
  const auto shown = [start](const std::string& line) { return ShownAsFamily(start, line); };
  const OwnCodes own = OwnCodesOf(dir, start, part);
  if (own.kept.empty() && own.changed.empty()) return;
  const std::vector<std::string>& kept = own.kept;
  std::vector<std::string> changed;
  for (const std::string& line : own.changed) changed.push_back(shown(line));
  if (!changed.empty()) found.counted[{Loss::kNotKept, changed}][start] = "=";
  const std::string substitute = SubstituteLine(dir, start);
  for (int via = 0; via < kCodeSetCount; ++via) {
    if (via == start) continue;
    const std::string viaSubstitute = SubstituteLine(dir, via);
    const std::vector<std::string> there = Converted(dir, start, via, kept);
    const std::vector<std::string> back = Converted(dir, via, start, there);
    EXPECT_EQ(back.size(), kept.size());
    std::map<Loss, std::vector<std::string>> lost;
    std::vector<std::pair<std::string, std::string>> others;
    for (std::size_t i = 0; i < kept.size() && i < back.size(); ++i) {
      if (back[i] == kept[i]) continue;
      if (there[i] == viaSubstitute) {
        lost[Loss::kNoCounterpart].push_back(shown(kept[i]));
      } else if (back[i] == substitute) {
        lost[Loss::kNoWayBack].push_back(shown(kept[i]));
      } else {
        others.emplace_back(shown(kept[i]), shown(back[i]));
      }
    }
    for (const auto& [code, as] : others) {
      if (others.size() > kListedAtMost) {
        lost[Loss::kAnotherCode].push_back(code);
      } else {
        found.listed[{code, as}][start] += test::kLetters[via];
      }
    }
    for (const auto& [loss, codes] : lost) found.counted[{loss, codes}][start] += test::kLetters[via];
  }
}

std::string Spaced(const std::string& letters) {
  if (letters == "=") return "itself";
  std::string spaced;
  for (char letter : letters) spaced += (spaced.empty() ? "" : " ") + std::string(1, letter);
  return spaced;
}

// Starting sets that go through the same sets share a row.
std::vector<std::pair<std::string, std::string>> Grouped(const Trips& trips) {
  std::map<std::string, std::string> startsByVia;
  for (const auto& [start, via] : trips) startsByVia[via] += test::kLetters[start];
  std::vector<std::pair<std::string, std::string>> groups;
  for (const auto& [via, starts] : startsByVia) groups.emplace_back(Spaced(starts), Spaced(via));
  return groups;
}

// A peer converter between two charsets: glibc iconv (given EBCDIC newlines for an EBCDIC input
// charset), or the JDK.
struct Peer {
  enum Kind { kIconv, kIconvFromEbcdic, kJdk } kind;
  const char* from;
  const char* to;

  std::string Name() const { return std::string(kind == kJdk ? "JDK " : "iconv ") + from + " → " + to; }
  test::RunResult operator()(const std::filesystem::path& in, const std::filesystem::path& out) const {
    switch (kind) {
      case kIconv:
        return test::RunIconv(from, to, in, out);
      case kIconvFromEbcdic:
        return test::RunIconvOnEbcdicLines(from, to, in, out);
      case kJdk:
        return test::RunJdk(from, to, in, out);
    }
    return {};
  }
};

// The bytes that a hexadecimal string stands for.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

struct PeerComparison {
  int in, out;
  Peer peer;
  test::LineSplitter oursLines = test::SplitLines, peerLines = test::SplitLines;
};

TEST(KnownDifferences, PeerConverters) {
  ASSERT_TRUE(test::HaveIconvCharset("EUC-TW")) << "glibc iconv with EUC-TW and IBM937 is needed (libc-bin)";
  ASSERT_TRUE(test::HaveJava()) << "a JDK is needed (openjdk-17-jdk-headless)";
  const PeerComparison comparisons[] = {
      {kBig5, kEuc, {Peer::kIconv, "BIG5", "EUC-TW"}},
      {kEuc, kBig5, {Peer::kIconv, "EUC-TW", "BIG5"}},
      {kBig5, kIbmHost, {Peer::kIconv, "BIG5", "IBM937"}, test::DoubleBytesPerLine, test::DoubleBytesPerEbcdicLine},
      {kBig5, kIbm5550, {Peer::kJdk, "Big5", "x-IBM948"}},
      {kBig5, kUtf8, {Peer::kIconv, "BIG5", "UTF-8"}},
      {kEuc, kUtf8, {Peer::kIconv, "EUC-TW", "UTF-8"}},
      {kIbmHost, kUtf8, {Peer::kIconvFromEbcdic, "IBM937", "UTF-8"}},
      {kIbm5550, kUtf8, {Peer::kJdk, "x-IBM948", "UTF-8"}},
      {kBig5Hkscs, kUtf8, {Peer::kIconv, "BIG5-HKSCS", "UTF-8"}},
      // What BIG5-UAO shares with Big5, against the plain Big5 peers.
      {kBig5Uao, kUtf8, {Peer::kIconv, "BIG5", "UTF-8"}},
      {kBig5Uao, kUtf8, {Peer::kJdk, "Big5", "UTF-8"}},
  };
  const test::TempDir dir;
  std::vector<Row> rows;
  for (const PeerComparison& c : comparisons) {
    const char in = test::kLetters[c.in], out = test::kLetters[c.out];
    const std::string pair = std::string(1, in) + "→" + out;
    const std::string substitute = Shown(SubstituteLine(dir, c.out));
    std::vector<std::string> codes = OwnCodesOf(dir, c.in, Part::kFamily).kept;
    // Beyond the family only EUC's planes, which its peer reads: the user-defined codes have other
    // peers (tests/private_use_peer_test.cpp), and BIG5-UAO's extension is Ruby's (big5uao_ruby_test).
    if (kCodeSets[c.in].holdsScalar != nullptr) {
      const std::vector<std::string> beyond = OwnCodesOf(dir, c.in, Part::kBeyond).kept;
      codes.insert(codes.end(), beyond.begin(), beyond.end());
    }
    const auto differences = test::PeerDifferences(in, out, c.peer, codes, c.oursLines, c.peerLines);
    for (const auto& [line, d] : differences) {
      // Neither has a counterpart: wenmap writes its substitute where the peer writes nothing.
      if (d.ours == substitute && d.peer.empty()) continue;
      const auto shown = [&c](const std::string& hex) {
        return hex.empty() ? "—" : c.out == kUtf8 ? Scalars(FromHex(hex)) : hex;
      };
      rows.push_back({pair, c.peer.Name(), Shown(FromHex(d.input)), shown(d.ours), shown(d.peer)});
    }
  }
  ExpectTable("peer differences", rows, 5, 7);
}

TEST(KnownDifferences, OneWayMappings) {
  OneWay found;
  for (int start = 0; start < kCodeSetCount; ++start) {
    for (const Part part : {Part::kFamily, Part::kBeyond}) AddOneWayMappings(start, part, found);
  }
  std::vector<Row> listed, counted;
  for (const auto& [key, trips] : found.listed) {
    for (const auto& [starts, via] : Grouped(trips)) listed.push_back({starts, key.first, via, key.second});
  }
  for (const auto& [key, trips] : found.counted) {
    const auto& [loss, codes] = key;
    for (const auto& [starts, via] : Grouped(trips)) {
      counted.push_back({starts, Described(loss), via, std::to_string(codes.size()), codes.front() + " … " + codes.back()});
    }
  }
  ExpectTable("one-way codes", listed, 4, 5);
  ExpectTable("one-way classes", counted, 5, 6);
}

// What each of glibc's EUC-TW, ICU's euc-tw-2014, the JDK's x-EUC-TW and wenmap makes of one EUC
// code or one character, "" where it gives nothing.
struct EucReadings {
  std::vector<std::string> items;  // the codes or characters, in hexadecimal
  std::vector<std::string> glibc, icu, jdk, wenmap;
};

// The lines of a file that a shell command wrote from the input lines in `in`.
std::vector<std::string> ShellLines(const test::TempDir& dir, const std::string& command,
                                    const std::vector<std::string>& lines) {
  test::WriteLines(dir / "in.txt", lines);
  const test::RunResult run = test::RunShell("cd " + test::Quote(dir.path().string()) + " && " + command + " <in.txt >out.txt");
  EXPECT_EQ(run.status, 0) << command << ": " << run.err;
  return test::ReadLines(dir / "out.txt");
}

// wenmap with -c, which leaves out what it cannot convert, as the peers do.
std::vector<std::string> WenmapLeavingOut(const test::TempDir& dir, char in, char out, const std::vector<std::string>& lines) {
  test::WriteLines(dir / "in.txt", lines);
  const test::RunResult run = test::RunWenmap({"-q", "-c", std::string(1, in), "in.txt", std::string(1, out), "out.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  return test::ReadLines(dir / "out.txt");
}

// Every EUC code to UTF-8, shown as scalar values.
EucReadings EucCodesRead(const test::TempDir& dir) {
  EucReadings r;
  const std::vector<std::string> codes = test::EveryEucCode();
  const test::IconvOneByOne glibc("EUC-TW", "UTF-8");
  for (const std::string& code : codes) {
    r.items.push_back(test::Hex(code));
    const std::optional<std::string> text = glibc(code);
    r.glibc.push_back(text ? Scalars(*text) : "");
  }
  // uconv escapes the bytes it cannot read (\xNN), which no code here reads as.
  for (const std::string& line : ShellLines(dir, "uconv -f euc-tw-2014 -t UTF-8 --from-callback escape-c", codes)) {
    r.icu.push_back(line.find("\\x") != std::string::npos ? "" : Scalars(line));
  }
  const std::string decoder = std::string(WENMAP_SOURCE_DIR) + "/tools/JdkDecode.java";
  const std::vector<std::string> decoded = ShellLines(dir, "java " + test::Quote(decoder) + " x-EUC-TW", r.items);
  for (std::size_t i = 1; i < decoded.size(); ++i) {
    const std::string points = decoded[i].substr(decoded[i].find(' ') + 1);
    r.jdk.push_back(points == "-" ? "" : points);
  }
  for (const std::string& line : WenmapLeavingOut(dir, 'E', 'U', codes)) r.wenmap.push_back(line.empty() ? "" : Scalars(line));
  return r;
}

// Every scalar value from U+0080 to EUC, shown as the hexadecimal bytes.
EucReadings EucCharactersWritten(const test::TempDir& dir) {
  EucReadings r;
  const std::vector<std::string> scalars = test::EveryScalarBeyondAscii();
  const test::IconvOneByOne glibc("UTF-8", "EUC-TW");
  for (const std::string& scalar : scalars) {
    r.items.push_back(Scalars(scalar));
    const std::optional<std::string> code = glibc(scalar);
    r.glibc.push_back(code ? test::Hex(*code) : "");
  }
  for (const std::string& line : ShellLines(dir, "uconv -f UTF-8 -t euc-tw-2014 --to-callback skip", scalars)) r.icu.push_back(test::Hex(line));
  test::WriteLines(dir / "scalars.txt", scalars);
  const test::RunResult jdk = test::RunJdk("UTF-8", "x-EUC-TW", dir / "scalars.txt", dir / "jdk.txt");
  EXPECT_EQ(jdk.status, 0) << jdk.err;
  for (const std::string& line : test::ReadLines(dir / "jdk.txt")) r.jdk.push_back(test::Hex(line));
  for (const std::string& line : WenmapLeavingOut(dir, 'U', 'E', scalars)) r.wenmap.push_back(test::Hex(line));
  return r;
}

// The area of an EUC code in hexadecimal: its plane byte's pair, "two bytes" or "one byte".
std::string EucArea(const std::string& hex) {
  return hex.size() == 8 ? hex.substr(0, 4) : hex.size() == 4 ? "two bytes" : "one byte";
}

// How one converter's answer stands to glibc's and ICU's.
std::string Relation(const std::string& answer, const std::string& glibc, const std::string& icu) {
  if (answer.empty()) return "—";
  if (answer == glibc) return "as glibc";
  if (answer == icu) return "as ICU";
  return "another";
}

// The codes or characters on which the three peers disagree, grouped by direction, area and how
// each answer stands to glibc's: a group of at most kListedAtMost one row each, else a row of its
// count and its first and last.
void AddEucPeerRows(const std::string& direction, const EucReadings& r, std::vector<Row>& listed,
                    std::vector<Row>& counted) {
  std::map<Row, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    if (r.glibc[i] == r.icu[i] && r.icu[i] == r.jdk[i]) continue;
    const bool reading = direction == "E→U";
    const std::string& written = !r.glibc[i].empty() ? r.glibc[i] : !r.icu[i].empty() ? r.icu[i] : r.jdk[i];
    const std::string area = EucArea(reading ? r.items[i] : written);
    groups[{direction, area, r.glibc[i].empty() ? "—" : reading ? "reads" : "writes", Relation(r.icu[i], r.glibc[i], ""),
            Relation(r.jdk[i], r.glibc[i], r.icu[i]), Relation(r.wenmap[i], r.glibc[i], r.icu[i])}]
        .push_back(i);
  }
  const auto shown = [](const std::string& answer) { return answer.empty() ? "—" : answer; };
  for (const auto& [key, members] : groups) {
    if (members.size() > kListedAtMost) {
      Row row = key;
      row.push_back(std::to_string(members.size()));
      row.push_back(r.items[members.front()] + " … " + r.items[members.back()]);
      counted.push_back(row);
      continue;
    }
    for (const std::size_t i : members) {
      listed.push_back({direction, r.items[i], shown(r.glibc[i]), shown(r.icu[i]), shown(r.jdk[i]), shown(r.wenmap[i])});
    }
  }
}

// glibc's EUC-TW, which wenmap follows, against ICU's euc-tw-2014 and the JDK's x-EUC-TW over every
// EUC code and every character.
TEST(KnownDifferences, EucPeersAmongThemselves) {
  ASSERT_TRUE(test::RunShell("command -v uconv").status == 0) << "ICU's uconv is needed (icu-devtools)";
  ASSERT_TRUE(test::HaveJava()) << "a JDK is needed (openjdk-17-jdk-headless)";
  const test::TempDir dir;
  std::vector<Row> listed, counted;
  AddEucPeerRows("E→U", EucCodesRead(dir), listed, counted);
  AddEucPeerRows("U→E", EucCharactersWritten(dir), listed, counted);
  ExpectTable("euc peers", listed, 6, 8);
  ExpectTable("euc peer classes", counted, 8, 10);
}

// A note "- (x) Name, N: ..." explains N rows, those whose last cell ends in "(x)".
TEST(KnownDifferences, NotesCountTheirRows) {
  const std::string text = KnownDifferencesText();
  std::map<std::string, int> rows;
  for (const char* table : {"peer differences", "one-way codes", "one-way classes", "euc peers", "euc peer classes"}) {
    for (const Row& row : KnownTable(table)) {
      const std::size_t open = row.empty() ? std::string::npos : row.back().rfind('(');
      if (open != std::string::npos) ++rows[row.back().substr(open)];
    }
  }
  int notes = 0;
  for (const std::string& line : test::SplitLines(text)) {
    if (line.rfind("- (", 0) != 0 || line.size() < 6 || line[4] != ')') continue;
    const std::size_t colon = line.find(':'), comma = line.rfind(", ", colon);
    if (colon == std::string::npos || comma == std::string::npos || comma < 5) continue;
    const std::string count = line.substr(comma + 2, colon - comma - 2);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) continue;
    ++notes;
    EXPECT_EQ(rows[line.substr(2, 3)], std::stoi(count)) << kKnownDifferences << " note " << line.substr(2, 3);
  }
  EXPECT_GT(notes, 0) << "no counted note in " << kKnownDifferences;
}

}  // namespace
}  // namespace wenmap
