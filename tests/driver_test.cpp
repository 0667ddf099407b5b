// The command line and the driver through the real executable: code sets by letter and name,
// options anywhere, the usage, help and list texts, refusals with their reasons, and the failures
// of a run with their statuses.
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "cli/command_line.h"
#include "cli/console.h"
#include "tests/test_support.h"

namespace wenmap::cli {
namespace {

using test::Banner;
using test::ReadFile;
using test::RunWenmap;
using test::TempDir;
using test::WriteFile;

std::string Usage() { return UsageText(WENMAP_EXE); }

// The usage text is the fixed text of the first versions with the menu of code sets taken from
// the registry: every set has one entry with its letter in brackets, and the legacy spelling stays.
TEST(UsageText, TheLegacyTextWithAMenuEntryForEverySet) {
  const std::string usage = UsageText("prog");
  EXPECT_TRUE(usage.starts_with("\n Usage: prog <InOp> InFile <OouOp> OutFile <X>\n"
                                "\n        <InOp | OutOp> :  [B/I/N/E/T/L/H/P][E/A]"
                                "\n\t\tCurrent support -\n\t\t\t(B)IG5\n"))
      << usage;
  for (const CodeSetInfo& set : code_sets()) {
    const std::string entry = std::string{'(', set.letter, ')'};
    const std::size_t at = usage.find(entry);
    ASSERT_NE(at, std::string::npos) << set.letter;
    EXPECT_EQ(usage.find(entry, at + 1), std::string::npos) << set.letter << ": one entry";
  }
  EXPECT_NE(usage.find("\t\t\t(U)TF-8\n\t\t\tBIG5-H(K)SCS\n\t\t\tBIG5-UA(O)\n\n        <X> :   Reformat output file as specified"), std::string::npos);
  EXPECT_NE(usage.find("the number of colum\n"), std::string::npos);
  EXPECT_TRUE(usage.ends_with("\n\t\t                y is the column lenth of output format")) << "no newline at the end";
}

struct RefusalCase {
  std::vector<std::string> args;
  std::string reason;
};

// A malformed command line: the usage text (after the banner unless -q), the reason on standard
// error, status 10 and no file opened or created.
TEST(CommandLine, MalformedCommandLinesPrintTheUsageTextAndTheReason) {
  const std::string unknownSet = ": unknown code set (wenmap --list shows them)";
  const RefusalCase cases[] = {
      {{}, "InOp: missing operand"},
      {{"B", "in", "B"}, "OutFile: missing operand"},
      {{"-q", "--strict", "B", "in", "B"}, "OutFile: missing operand"},
      {{"B", "in", "-q", "B"}, "OutFile: missing operand"},
      {{"B", "in", "--", "-q"}, "OutFile: missing operand"},  // after -- an operand, not an option
      {{"", "in", "B", "out"}, "''" + unknownSet},
      {{"Q", "in", "B", "out"}, "Q" + unknownSet},
      {{"B", "in", "x", "out"}, "x" + unknownSet},
      {{"1", "in", "B", "out"}, "1" + unknownSet},
      {{"\x01", "in", "B", "out"}, "\\x01" + unknownSet},
      {{"-", "in", "B", "out"}, "-" + unknownSet},
      {{"Bxyz", "in", "B", "out"}, "Bxyz" + unknownSet},  // once read as B
      {{"big5", "in", "iso-2022-jp", "out"}, "iso-2022-jp" + unknownSet},  // once IBM 5550
      {{"latin1", "in", "U", "out"}, "latin1" + unknownSet},              // once the telegraph code
      {{"hz", "in", "U", "out"}, "hz" + unknownSet},                      // once IBM host
      {{"BIG5-HKSCS-2004", "in", "U", "out"}, "BIG5-HKSCS-2004" + unknownSet},
      {{"BX", "in", "U", "out"}, "BX" + unknownSet},
      // A name near one of a set's names gets that set's name as a hint; a code page number
      // near another, or a name near two sets, gets none.
      {{"big5x", "in", "U", "out"}, "big5x: unknown code set; did you mean BIG5? (wenmap --list)"},
      {{"B", "in", "euctw2", "out"}, "euctw2: unknown code set; did you mean EUC-TW? (wenmap --list)"},
      {{"B", "in", "Utf_8", "out"}, "Utf_8: unknown code set; did you mean UTF-8? (wenmap --list)"},
      {{"telegarph", "in", "U", "out"}, "telegarph: unknown code set; did you mean TELEGRAPH? (wenmap --list)"},
      {{"ibmho", "in", "U", "out"}, "ibmho: unknown code set; did you mean IBMHOST? (wenmap --list)"},
      {{"iso2022cn", "in", "U", "out"}, "iso2022cn: unknown code set; did you mean NSCP? (wenmap --list)"},
      {{"cp951", "in", "U", "out"}, "cp951" + unknownSet},
      {{"ibm5551", "in", "U", "out"}, "ibm5551" + unknownSet},
      {{"IBM", "in", "U", "out"}, "IBM" + unknownSet},
      {{"-x", "B", "in", "B", "out"}, "-x: unknown option"},
      {{"B", "in", "B", "out", "--frobnicate"}, "--frobnicate: unknown option"},
      {{"-qx", "B", "in", "B", "out"}, "-qx: unknown option"},
      {{"--quiet=yes", "B", "in", "B", "out"}, "--quiet=yes: unknown option"},
      {{"-c", "B", "in", "B", "out", "--stop"}, "--stop: cannot go with --skip"},
      // Operands beyond the four and the reformat option.
      {{"B", "a.big5", "U", "out.txt", "b.big5"}, "b.big5: extra operand, not a reformat option (NF, or N and the "
                                                  "column count)"},
      {{"B", "in", "B", "out", "notes"}, "notes: extra operand, not a reformat option (NF, or N and the column count)"},
      {{"B", "in", "B", "out", "abc"}, "abc: extra operand, not a reformat option (NF, or N and the column count)"},
      {{"B", "in", "B", "out", "N2", "1 1", "1 1", "more"}, "more: extra operand"},
      {{"B", "in", "B", "out", "NF", "fmt", "more"}, "more: extra operand"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 10) << c.reason;
    const auto end = std::find(c.args.begin(), c.args.end(), "--");
    const bool quiet = std::any_of(c.args.begin(), end, [](const std::string& arg) { return arg.starts_with("-q"); });
    EXPECT_EQ(run.out, (quiet ? "" : Banner()) + Usage()) << c.reason;
    // The usage text ends without a newline: the reason line starts after one.
    EXPECT_EQ(run.err, "\nwenmap: " + c.reason + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file is opened or created";
  }
}

// With the output on standard output the usage text goes to standard error, with the banner.
TEST(CommandLine, TheUsageTextKeepsOffStandardOutputWhenItIsTheOutput) {
  TempDir dir;
  const auto run = RunWenmap({"B", "in", "Q", "-"}, dir.path());
  EXPECT_EQ(run.status, 10);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, Banner() + Usage() + "\nwenmap: Q: unknown code set (wenmap --list shows them)\n");
}

// --help, --version and --list answer wherever they stand before --, whatever else is there;
// the first of them counts.
TEST(CommandLine, HelpVersionAndListAnywhere) {
  const std::string help = HelpText(WENMAP_EXE), list = CodeSetList();
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, help},
      {{"-h"}, help},
      {{"-q", "--help"}, help},
      {{"--help", "B", "in", "B", "out"}, help},
      {{"B", "in", "B", "out", "-h"}, help},
      {{"-x", "Q", "-h"}, help},
      {{"--version"}, Banner()},
      {{"-V"}, Banner()},
      {{"--strict", "--version", "B", "in", "B", "out"}, Banner()},
      {{"--version", "--help"}, Banner()},
      {{"-qV"}, Banner()},
      {{"--list"}, list},
      {{"-l"}, list},
      {{"B", "-l", "in"}, list},
      {{"-l", "-h"}, list},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "a\n");
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing is converted";
  }
  // After -- they are operands: here the output file.
  TempDir dir;
  WriteFile(dir / "in", "a\n");
  ASSERT_EQ(RunWenmap({"-q", "B", "in", "B", "--", "--help"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "--help"), "a\n");
}

// The help text names every option, every code set by letter and name, both forms, the reformat
// forms and where the manual is; the list has a line per set with its substitute, followed by
// indented lines with its further names and the notes on them.
TEST(CommandLine, HelpAndListNameEverything) {
  const std::string help = HelpText("wenmap");
  for (const char* word : {"--skip", "--stop", "--verbose", "--strict", "--quiet", "--list", "--help", "--version",
                           "-c,", "-v,", "-q,", "-l,", "-h,", "-V,", "-s, --silent", "-f, --from-code=IN-CODE",
                           "-t, --to-code=OUT-CODE", "-o, --output=OUT-FILE",
                           "-f IN-CODE -t OUT-CODE [-o OUT-FILE] [IN-FILE]...", "NF FILE", "Ncount", "man wenmap"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  std::vector<std::string> lines, indented;
  for (const std::string& line : test::SplitLines(CodeSetList())) (line.starts_with(" ") ? indented : lines).push_back(line);
  for (const CodeSetInfo& set : code_sets()) {
    for (const std::string_view name : set.more_names) {
      const auto names = [&](const std::string& line) { return line.find(name) != std::string::npos; };
      EXPECT_TRUE(std::any_of(indented.begin(), indented.end(), names)) << name;
    }
  }
  for (const char* noted : {"CP950: ", "IBM937: ", "CP937: ", "ISO-2022-CN: "}) {
    const auto noteOf = [&](const std::string& line) { return line.find(noted) != std::string::npos; };
    EXPECT_TRUE(std::any_of(indented.begin(), indented.end(), noteOf)) << noted;
  }
  ASSERT_EQ(lines.size(), code_sets().size());
  for (std::size_t n = 0; n < code_sets().size(); ++n) {
    const CodeSetInfo& set = code_sets()[n];
    const std::string name = std::string{set.letter} + "  " + std::string(set.name);
    EXPECT_NE(help.find("  " + name), std::string::npos) << name;
    EXPECT_TRUE(lines[n].starts_with(name)) << lines[n];
    EXPECT_NE(lines[n].find(set.about), std::string::npos) << lines[n];
    EXPECT_TRUE(lines[n].ends_with("; substitute " + Hex(Text(set.substitute)))) << lines[n];
  }
}

// Code sets by letter (with an optional E or A) or by name or alias, in any case. Each name is
// checked on both sides against its letter on a text that every set reads differently.
TEST(CommandLine, CodeSetsByLetterOrName) {
  const struct {
    char letter;
    std::vector<std::string> names;
  } cases[] = {
      {'B', {"b", "BE", "ba", "BIG5", "big5", "Big5", "BIG-5", "big-5", "CP950", "cp950"}},
      {'I', {"i", "IBM5550", "ibm-5550", "Ibm5550", "IBM948", "cp948"}},
      {'N', {"n", "NA", "NSC", "nsc"}},
      {'E', {"e", "EE", "EUC-TW", "euc-tw", "EUC", "euc", "EUCTW", "euctw"}},
      {'T', {"t", "TCA", "tca"}},
      {'L', {"l", "TELEGRAPH", "telegraph", "TEL", "tel"}},
      {'H', {"h", "IBMHOST", "ibmhost", "IBM-HOST", "ibm-host", "IBM937", "ibm937", "CP937"}},
      {'P', {"p", "NSCP", "nscp", "ISO-2022-CN", "iso-2022-cn"}},
      {'U', {"u", "UE", "UTF-8", "utf-8", "UTF8", "utf8"}},
      {'K', {"k", "KA", "BIG5-HKSCS", "big5-hkscs", "HKSCS", "hkscs", "BIG5HKSCS", "Big5HKSCS"}},
  };
  const std::string probe = "\xA1\x45\xA4\x40\xC9\x40\x8C\x61\x92\xA0\xA1\xA2\xD5\x21 a\x0E\x4C\x41\x44\x21\x0F\xE5\xA4\xA9\n";
  TempDir dir;
  WriteFile(dir / "in", probe);
  const auto convert = [&](const std::string& in, const std::string& out) {
    const auto run = RunWenmap({"-q", in, "in", out, "out"}, dir.path());
    EXPECT_EQ(run.status, 0) << in << " to " << out << ": " << run.err;
    return ReadFile(dir / "out");
  };
  std::set<std::string> fromEach, intoEach;  // the probe tells every set apart
  for (const auto& c : cases) {
    const std::string letter(1, c.letter);
    const std::string from = convert(letter, "U"), into = convert("B", letter);
    fromEach.insert(from);
    intoEach.insert(into);
    for (const std::string& name : c.names) {
      EXPECT_EQ(convert(name, "U"), from) << name << " as the input";
      EXPECT_EQ(convert("B", name), into) << name << " as the output";
    }
  }
  EXPECT_EQ(fromEach.size(), std::size(cases));
  EXPECT_EQ(intoEach.size(), std::size(cases));
}

// A name that another program gives to a code of its own gets a note on standard error, after
// the banner and before the run; -q leaves it out.
TEST(CommandLine, NamesOfOtherProgramsCodesGetANote) {
  const std::string nscp = "read as NSCP, which reads ISO-2022-CN and writes its own seven-bit form";
  const std::string host = "read as IBMHOST: its double-byte codes, with ASCII outside them, not EBCDIC";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"B", "in", "iso-2022-cn", "out"}, "wenmap: iso-2022-cn: " + nscp + "\n"},
      {{"ISO-2022-CN", "in", "IBM937", "out"}, "wenmap: ISO-2022-CN: " + nscp + "\nwenmap: IBM937: " + host + "\n"},
      {{"cp937", "in", "U", "out"}, "wenmap: cp937: " + host + "\n"},
      {{"-q", "B", "in", "iso-2022-cn", "out"}, ""},
      {{"cp950", "in", "U", "out"}, ""},  // the same set under the name of another's: in --list only
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "a\n");
    const auto run = RunWenmap(c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.args[0] == "-q" ? "" : Banner()) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
    EXPECT_EQ(ReadFile(dir / "out"), "a\n") << c.args[0];
  }
}

// Options stand anywhere before --, alone or with their letters joined.
TEST(CommandLine, OptionsAnywhereBeforeTheEndOfOptions) {
  const std::string report = "wenmap: 1 invalid code (first at line 1, byte 3: A3 E2)\n";
  const struct {
    std::vector<std::string> args;  // "in" holds an invalid code
    int status;
    bool banner;
    std::string err;
  } cases[] = {
      {{"B", "in", "P", "out"}, 0, true, report},
      {{"-q", "B", "in", "P", "out"}, 0, false, ""},
      {{"B", "in", "P", "out", "-q"}, 0, false, ""},
      {{"B", "in", "--quiet", "P", "out"}, 0, false, ""},
      {{"B", "-", "P", "out", "-q"}, 0, false, ""},  // "-" is an operand
      {{"B", "in", "P", "out", "--strict"}, 3, true, report},
      {{"B", "--strict", "in", "-q", "P", "out"}, 3, false, ""},
      {{"-q", "--strict", "-q", "B", "in", "P", "out"}, 3, false, ""},
      {{"B", "in", "P", "out", "N1", "5", "7", "-q"}, 0, false, ""},  // the whole line in one column
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "\xA4\x40\xA3\xE2\n");
    const auto run = RunWenmap(c.args, dir.path(), "<in");
    const std::string label = c.args[0] + " " + c.args[1] + " ... " + c.args.back();
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.banner ? Banner() : "") << label;
    EXPECT_EQ(run.err, c.err) << label;
    EXPECT_EQ(ReadFile(dir / "out"), "\x0E\x44\x21\x21\x21\x0F\n") << label;
  }
}

// The settings a command line gives, read without printing anything.
TEST(CommandLine, ReadIntoSettingsWithoutPrinting) {
  const struct {
    std::vector<std::string> args;
    char in, out;
    bool quiet, strict, verbose;
    Policy policy;
  } cases[] = {
      {{"B", "in", "P", "out"}, 'B', 'P', false, false, false, Policy::substitute},
      {{"-qv", "utf-8", "in", "tel", "out", "--strict"}, 'U', 'L', true, true, true, Policy::substitute},
      {{"E", "in", "-c", "H", "out"}, 'E', 'H', false, false, false, Policy::skip},
      {{"--skip", "E", "in", "H", "out"}, 'E', 'H', false, false, false, Policy::skip},
      {{"T", "in", "I", "out", "--stop", "--verbose"}, 'T', 'I', false, false, true, Policy::stop},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(line.refusal) << line.refusal->reason;
    const Settings& s = line.settings;
    EXPECT_EQ(line.request, Request::Convert);
    EXPECT_EQ(s.inputSet.letter, c.in) << c.args[0];
    EXPECT_EQ(s.outputSet.letter, c.out) << c.args[0];
    EXPECT_EQ(s.inputName, "in");
    EXPECT_EQ(s.outputName, "out");
    EXPECT_FALSE(s.toStandardOutput);
    EXPECT_EQ(s.quiet, c.quiet) << c.args[0];
    EXPECT_EQ(s.strict, c.strict) << c.args[0];
    EXPECT_EQ(s.verbose, c.verbose) << c.args[0];
    EXPECT_EQ(s.policy, c.policy) << c.args[0];
    EXPECT_FALSE(s.columns);
  }
}

TEST(Driver, ConvertsEveryLineAndKeepsLineEndsAsTheyAre) {
  const std::pair<std::string, std::string> files[] = {
      {"", ""},
      {"\n\n\n", "\n\n\n"},
      {"one\r\ntwo\x1A three", "one\r\ntwo\x1A three"},  // no CR or held-Z handling
      {"\xA4\x40\xA3\xE2\n\xC9\x40", "\xA4\x40\xA1\x40\n\xC9\x40"},  // last line without newline
  };
  for (const auto& [input, output] : files) {
    TempDir dir;
    WriteFile(dir / "in", input);
    const auto run = RunWenmap({"-q", "B", "in", "B", "out"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(dir / "out"), output);
  }
}

// Lines of any length are whole: no character is split at a fixed buffer size.
TEST(Driver, LongLinesAreConvertedWhole) {
  std::string line = "x";
  for (int i = 0; i < 3000; ++i) line += "\xA4\x40";
  line += "\n";
  TempDir dir;
  WriteFile(dir / "in", line + line);
  ASSERT_EQ(RunWenmap({"B", "in", "P", "out"}, dir.path()).status, 0);
  std::string expected = "x\x0E";
  for (int i = 0; i < 3000; ++i) expected += "\x44\x21";
  expected += "\x0F\n";
  EXPECT_EQ(ReadFile(dir / "out"), expected + expected);
}

TEST(Driver, ZeroBytesAndTheRestOfTheLineAreKept) {
  TempDir dir;
  WriteFile(dir / "in", std::string("a\0\xA4\x40\0\n\0", 7));
  ASSERT_EQ(RunWenmap({"B", "in", "B", "out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "out"), std::string("a\0\xA4\x40\0\n\0", 7));
}

TEST(Driver, LongFileNamesAreAccepted) {
  TempDir dir;
  const std::string name(200, 'n');
  WriteFile(dir / name, "\xA4\x40\n");
  ASSERT_EQ(RunWenmap({"B", name, "B", name + ".out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / (name + ".out")), "\xA4\x40\n");
}

// Every two-byte code through the program, one per line: a code of the BIG5 areas (trail byte
// 40-7E or A1-FE; symbols A140-A3E1, frequently used A440-C67E, less frequently used C940-F9D5,
// the extension F9D6-F9FE) comes back unchanged but the extension's copies of A27E-A2A7, which
// are written as those, any other becomes A140; a lead byte before a byte below 0x80 with which it
// makes no such code is cut short, A140, and that byte stays.
TEST(Driver, Big5ToBig5KeepsValidCodesAndReplacesTheRest) {
  std::string input, expected;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x20; trail <= 0xFF; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const int value = lead << 8 | trail;
      const bool validTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
      // Only A3E2-A3FE hold nothing: the rest not in an area is user-defined.
      const bool inArea = value < 0xA3E2 || value > 0xA3FE;
      const bool cut = trail < 0x80 && !(validTrail && inArea);
      const std::map<int, std::string> copies = {{0xF9E9, "\xA2\xA5"}, {0xF9EA, "\xA2\xA6"}, {0xF9EB, "\xA2\xA7"},
                                                 {0xF9F9, "\xA2\xA4"}, {0xF9FA, "\xA2\x7E"}, {0xF9FB, "\xA2\xA1"},
                                                 {0xF9FC, "\xA2\xA2"}, {0xF9FD, "\xA2\xA3"}};
      input += code + "\n";
      if (copies.count(value)) {
        expected += copies.at(value) + "\n";
      } else {
        expected += (cut ? "\xA1\x40" + code.substr(1) : validTrail && inArea ? code : std::string("\xA1\x40")) + "\n";
      }
    }
  }
  TempDir dir;
  WriteFile(dir / "in", input);
  ASSERT_EQ(RunWenmap({"B", "in", "B", "out"}, dir.path()).status, 0);
  EXPECT_EQ(ReadFile(dir / "out"), expected);
}

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
  std::string redirections;
  int status;
  std::string message, reason;
  bool outputCreated;
};

// Each failure: its status, the program's message and the reason line after it.
TEST(Driver, FailuresHaveTheirStatusMessageAndReason) {
  const std::string openInput = "\n\nOpen input file %s error !\n", openOutput = "\n\nOpen output file %s error !\n";
  const std::string write = "\n\nWrite %s error !\n";
  const FailureCase cases[] = {
      {"missing input", {"B", "missing", "B", "out"}, "", 1, openInput, "No such file or directory", false},
      {"input is a directory", {"B", "dir", "B", "out"}, "", 1, openInput, "is a directory", false},
      {"standard input is a directory", {"B", "-", "B", "out"}, "<dir", 1, openInput, "is a directory", false},
      {"output in a missing directory", {"B", "in", "B", "nodir/out"}, "", 2, openOutput, "No such file or directory",
       false},
      {"output is a directory", {"B", "in", "B", "dir"}, "", 2, openOutput, "Is a directory", false},
      {"output is the input", {"B", "in", "B", "in"}, "", 2, openOutput, "is the input file", false},
      {"standard output is the input", {"B", "in", "B", "-"}, ">>in", 2, openOutput, "is the input file", false},
      {"standard input is the output", {"B", "-", "B", "in"}, "<in", 2, openOutput, "is the input file", false},
      {"output on a full device", {"B", "in", "B", "/dev/full"}, "", 5, write, "No space left on device", false},
      {"standard output closed", {"B", "in", "B", "-"}, ">&-", 5, write, "Bad file descriptor", false},
      {"standard output closed, empty input", {"B", "/dev/null", "B", "-"}, ">&-", 5, write, "Bad file descriptor",
       false},
      {"standard output closed, reformatted", {"B", "in", "B", "-", "N1", "1", "1"}, ">&-", 5, write,
       "Bad file descriptor", false},
      {"standard input not open for reading", {"B", "-", "B", "out"}, "0>>in", 6, "\n\nRead %s error !\n",
       "Bad file descriptor", true},
      {"standard input closed", {"B", "-", "B", "out"}, "<&-", 6, "\n\nRead %s error !\n", "Bad file descriptor",
       false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "\xA4\x40 line\n");
    std::filesystem::create_directory(dir / "dir");
    const auto run = RunWenmap(c.args, dir.path(), c.redirections.empty() ? "</dev/null" : c.redirections);
    const std::string name = c.status == 1 || c.status == 6 ? c.args[1] : c.args[3];
    std::string message(c.message);
    message.replace(message.find("%s"), 2, name);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, (c.args[3] == "-" ? Banner() : "") + message + "wenmap: " + name + ": " + c.reason + "\n")
        << c.what;
    EXPECT_EQ(run.out, c.args[3] == "-" ? "" : Banner()) << c.what;
    EXPECT_EQ(std::filesystem::exists(dir / "out"), c.outputCreated) << c.what;
    EXPECT_EQ(ReadFile(dir / "in"), "\xA4\x40 line\n") << c.what << ": the input is untouched";
  }
}

TEST(Driver, AMissingInputLeavesTheOutputUntouched) {
  TempDir dir;
  WriteFile(dir / "out", "precious");
  EXPECT_EQ(RunWenmap({"B", "missing", "B", "out"}, dir.path()).status, 1);
  EXPECT_EQ(ReadFile(dir / "out"), "precious");
}

TEST(Driver, InputAndOutputTheSameFileIsRefused) {
  TempDir dir;
  WriteFile(dir / "in", "\xA4\x40\n");
  std::filesystem::create_hard_link(dir / "in", dir / "link");
  for (const std::string output : {"./in", "link"}) {
    const auto run = RunWenmap({"B", "in", "B", output}, dir.path());
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_EQ(run.err, "\n\nOpen output file " + output + " error !\nwenmap: " + output + ": is the input file\n");
    EXPECT_EQ(ReadFile(dir / "in"), "\xA4\x40\n") << "the file is untouched";
  }
}

}  // namespace
}  // namespace wenmap::cli
