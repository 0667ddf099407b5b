// The program's own words and where they go.
#include "cli/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "cli/code_set_names.h"

namespace wenmap::cli {

// The choice rests on toStandardOutput alone, which is also set when the output was given as a
// path to the file already open as standard output, not just as "-".
std::FILE* ConsoleOf(const Settings& settings) { return settings.toStandardOutput ? stderr : stdout; }

// Device and inode are compared, not spellings, so a link or another path to the same file counts
// too. A name that stat cannot find gives false.
bool IsStandardOutput(const std::string& name) {
  if (name == "-") return true;
  struct stat named {}, standard {};
  // Both calls must succeed before the fields are compared: the structures start zeroed, so two
  // failed calls would otherwise look like the same file.
  return stat(name.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

// Bytes from 0x80 up pass unchanged, so names in UTF-8 stay legible; a newline becomes \x0A. A
// backslash is not escaped, so the result is for reading and cannot be turned back with certainty.
std::string Shown(std::string_view word) {
  std::string shown;
  for (const char c : word) {
    // Where char is signed, a byte such as 0xE4 would be negative, fall below 0x20 and be escaped;
    // the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte != 0x7F ? std::string(1, c) : "\\x" + Hex(std::string_view(&c, 1));
  }
  return shown;
}

// Prints `name` as it comes: a caller whose name may hold control bytes passes it through Shown
// first. Both strings are arguments, not the format, so a percent sign in a file name is harmless.
void Reason(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "wenmap: %s: %s\n", name.c_str(), reason.c_str());
}

// `message` is itself the format, so it must be a text of the program and never typed input.
// `name` appears twice, in the message and in the reason line.
void Complain(const char* message, const std::string& name, const std::string& reason) {
  std::fprintf(stderr, message, name.c_str());
  Reason(name, reason);
}

std::string BannerText() {
  return "\n\tWenmap  Version 1.02  Chinese code converter of the Wenmap developers"
         "\n\tCopyright (c) 2026 the Wenmap developers\n";
}

namespace {

// The usage text of the first versions, kept byte for byte with its spelling (<OouOp>, colum,
// lenth) on purpose: scripts may compare it. Only the menu of code sets is built, from the list
// of code sets: the sets of the first versions with their entries below, then each later set.
constexpr const char* kUsageHead = "\n Usage: %s <InOp> InFile <OouOp> OutFile <X>\n";
// The entries are written out because their brackets follow no single rule: "TE(L)egraph" has its
// letter inside a word, "(I)BM 5550" at the start.
struct MenuEntry {
  char letter;
  const char* entry;
};
// Membership here makes a set one of the first; the order does not matter, since Menu follows
// code_sets(). An entry whose letter no set has is not printed.
constexpr MenuEntry kFirstMenu[] = {
    {'B', "(B)IG5"}, {'I', "(I)BM 5550"}, {'N', "(N)SC Internal code"}, {'E', "(E)UC"},
    {'T', "(T)CA"},  {'L', "TE(L)egraph"}, {'H', "IBM (H)OST"},         {'P', "NSC with (P)rotocol"},
};
// Starts with a newline although Menu already ends with one, which leaves an empty line between
// the menu and this part.
constexpr const char* kUsageTail =
    "\n        <X> :   Reformat output file as specified"
    "\n\t\tNF FormatFile - column number in the 1st line"
    "\n\t\t                 input format in the 2nd line"
    "\n\t\t                output format in the 3rd line"
    "\n\t\tNn \"x1 x2 x3\" \"y1 y2 y3\" - n is the number of colum"
    "\n\t\t                x is the column lenth of  input format"
    "\n\t\t                y is the column lenth of output format";

// Null is the answer for a later set, and Menu uses it to choose between the two lists.
const char* FirstMenuEntry(char letter) {
  for (const MenuEntry& entry : kFirstMenu) {
    if (entry.letter == letter) return entry.entry;
  }
  return nullptr;
}

// A later set's entry: its name with its letter in brackets, "(U)TF-8".
std::string LaterMenuEntry(const CodeSetInfo& set) {
  const std::string name(set.name);
  // The search is case-sensitive and takes the first occurrence.
  const std::size_t at = name.find(set.letter);
  // A letter missing from the name goes in front: Z with BIG5 would give "(Z) BIG5". When the
  // letter is the name's last character, substr(at + 1) is simply empty.
  return at == std::string::npos ? std::string{'(', set.letter, ')', ' '} + name
                                 : name.substr(0, at) + '(' + set.letter + ')' + name.substr(at + 1);
}

// One pass fills three strings. Only the first sets put their letters in the bracketed list, so a
// later set shows up solely as an entry below.
std::string Menu() {
  std::string letters, first, later;
  for (const CodeSetInfo& set : code_sets()) {
    if (const char* entry = FirstMenuEntry(set.letter)) {
      // Looks at `letters` before the letter is added, so the slash comes between letters only: B,
      // I, N give "B/I/N".
      letters += letters.empty() ? "" : "/";
      letters += set.letter;
      first += std::string("\n\t\t\t") + entry;
    } else {
      later += "\t\t\t" + LaterMenuEntry(set) + "\n";
    }
  }
  // Entries in `first` begin with a newline and those in `later` end with one, so the newline
  // between them closes the last first entry, and the menu ends in a newline even without later
  // sets.
  return "\n        <InOp | OutOp> :  [" + letters + "][E/A]" + "\n\t\tCurrent support -" + first + "\n" + later;
}

// "B  BIG5", "E  EUC-TW, EUC".
std::string LetterAndNames(const CodeSetInfo& set) {
  // The letter is made a string first: a char plus a literal would be pointer arithmetic, not
  // joined text.
  std::string text = std::string{set.letter} + "  " + std::string(set.name);
  if (!set.alias.empty()) text += ", " + std::string(set.alias);
  return text;
}

}  // namespace

std::string UsageText(std::string_view program) {
  std::string head = kUsageHead;
  // Replaced rather than printed through a format, so a percent sign in `program` stays as it is.
  // The head must keep its %s: without it find gives npos and replace throws.
  head.replace(head.find("%s"), 2, program);
  return head + Menu() + kUsageTail;
}

// The code sets come from code_sets(), so a new one appears by itself; the options are fixed text
// and must be edited along with the code that reads them. `program` fills the two usage lines,
// while the examples always say wenmap.
std::string HelpText(std::string_view program) {
  std::string sets;
  for (const CodeSetInfo& set : code_sets()) sets += "  " + LetterAndNames(set) + "\n";
  const std::string name(program);
  return "Usage: " + name +
         " [OPTION]... IN-CODE IN-FILE OUT-CODE OUT-FILE [REFORMAT]\n"
         "  or:  " + name + " [OPTION]... -f IN-CODE -t OUT-CODE [-o OUT-FILE] [IN-FILE]...\n"
         "Converts a text file between the double-byte codes of Traditional Chinese text\n"
         "(Taiwan, Hong Kong) and UTF-8, character by character. An IN-FILE or OUT-FILE\n"
         "of - is standard input or standard output. In the second form, as with iconv,\n"
         "the IN-FILEs (standard input when none is named) are converted one after\n"
         "another, each from the initial shift state, into OUT-FILE or standard output.\n"
         "\n"
         "IN-CODE and OUT-CODE, a letter or a name in any case (wenmap --list says more):\n" +
         sets +
         "  AUTO as IN-CODE: the code set that detection names for IN-FILE (see --detect)\n"
         "\n"
         "Options, anywhere before --:\n"
         "  -f, --from-code=IN-CODE  the input code set (the second form)\n"
         "  -t, --to-code=OUT-CODE   the output code set (the second form)\n"
         "  -o, --output=OUT-FILE    the output file (the second form)\n"
         "  -c, --skip     leave out codes that cannot be converted instead of writing\n"
         "                 the output's substitute; they are still counted in the report\n"
         "      --stop     stop at the first code that cannot be converted, with all\n"
         "                 before it written; exit status 3\n"
         "  -v, --verbose  one line on standard error for each such code, with its line,\n"
         "                 byte and bytes (the first 1000)\n"
         "      --strict   exit status 3 when any code was substituted or left out\n"
         "  -q, --quiet    no banner, no report, no progress line, no column notices\n"
         "  -s, --silent   the same as --quiet\n"
         "      --detect   name the code set of each operand, a file, instead of converting\n"
         "      --force    with AUTO as IN-CODE (the code set detected), convert also a\n"
         "                 file whose code set is unknown\n"
         "  -l, --list     list the code sets with what they are and their substitutes\n"
         "  -h, --help     show this text\n"
         "  -V, --version  show the version\n"
         "  --             every argument after it is an operand\n"
         "\n"
         "REFORMAT (the first form) lays every line out in columns of fixed widths in bytes:\n"
         "  NF FILE                 the column count, the input widths and the output\n"
         "                          widths, read from FILE\n"
         "  Ncount \"x1 x2 ...\" \"y1 y2 ...\"\n"
         "                          count columns of input widths x and output widths y\n"
         "\n"
         "Examples:\n"
         "  wenmap B letter.big5 UTF-8 letter.txt\n"
         "  wenmap -c IBMHOST report.host U - | less\n"
         "  wenmap -f BIG5 -t UTF-8 -o all.txt part1.big5 part2.big5\n"
         "\n"
         "The manual: man wenmap\n";
}

std::string CodeSetList() {
  constexpr std::size_t kNamesWidth = 20;
  // Two more than the names' width, for the two blanks after the padded names, so that the further
  // lines of a set start under its description.
  const std::string indent(kNamesWidth + 2, ' ');
  std::string list;
  for (const CodeSetInfo& set : code_sets()) {
    std::string names = LetterAndNames(set);
    // Pads but never cuts: "E  EUC-TW, EUC" has 14 characters and gets 6 blanks, while names
    // longer than 20 keep their length and push the description to the right.
    names.resize(std::max(names.size(), kNamesWidth), ' ');
    // The substitute is shown as hexadecimal because its bytes belong to that code set and need
    // not be readable on the terminal.
    list += names + "  " + std::string(set.about) + "; substitute " + Hex(Text(set.substitute)) + "\n";
    std::string more;
    for (const std::string_view name : set.more_names) {
      if (!more.empty()) more += ", ";
      more += name;
    }
    if (!more.empty()) list += indent + "also " + more + "\n";
    for (const NameNote& note : NotesOf(set)) {
      list += indent + std::string(note.name) + ": " + std::string(note.note) + "\n";
    }
  }
  return list;
}

// Only prints; refusal.status is left for the caller to use. The reason line is written for every
// refusal, even when the message is empty.
void PrintRefusal(const Refusal& refusal, std::string_view program, std::FILE* console) {
  if (refusal.usage) {
    std::fputs(UsageText(program).c_str(), console);
    // `console` may be standard output, which is buffered, while standard error is not; without
    // the flush the reason could appear ahead of the usage text.
    std::fflush(console);
    std::fputc('\n', stderr);  // the usage text ends without one: the reason starts a line of its own
  }
  // Written with fputs because the message is already complete, so a percent sign in it is not
  // taken as a format.
  std::fputs(refusal.message.c_str(), stderr);
  Reason(refusal.name, refusal.reason);
  if (refusal.tryHelp) std::fputs("Try 'wenmap --help' for more information.\n", stderr);
}

}  // namespace wenmap::cli
