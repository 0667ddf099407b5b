// Helpers for tests: temporary directories, files, runs of the real executable and of iconv, and
// the framing routines and the conversion called as the engine calls them.
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>


// POSIX leaves the declaration of this variable to the program; SpawnWenmap passes it on so that
// the child runs in the test's own environment.
extern char** environ;

namespace wenmap::test {

namespace fs = std::filesystem;

// mkdtemp replaces the X's in place, so the pattern has to be a writable string, and path_ takes
// it only after the call, once it holds the real name.
TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "wenmap-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// A test may have taken permissions away from the directory, which would stop remove_all, so the
// owner's are added back first. Both calls take an error code because a destructor must not throw;
// a failed cleanup leaves the directory behind silently.
TempDir::~TempDir() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string, so a missing output shows up only in the
// caller's comparison.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each line gets its newline, the last one included, so SplitLines gives the same lines back as
// long as none of them contains a newline.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  WriteFile(file, text);
}

std::vector<std::string> ReadLines(const fs::path& file) { return SplitLines(ReadFile(file)); }

// A newline ends a line rather than separating two: "a\n\nb" gives "a", "" and "b", while "a\n"
// gives only "a".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text after the last newline still counts as a line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

namespace {

// Keeps just the double-byte codes between SO and SI, without the shifts and the single bytes.
// With '\n' as newline, 0E 42 40 0F 0A gives one line holding 42 40.
std::vector<std::string> DoubleBytesPerLine(const std::string& text, char newline) {
  constexpr char SO = 0x0E, SI = 0x0F;
  std::vector<std::string> lines(1);
  bool shiftOut = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == SO || text[i] == SI) {
      shiftOut = text[i] == SO;
    } else if (shiftOut) {
      // Takes both bytes of a code and, with the loop's own increment, steps over the second, so a
      // second byte equal to a shift or to the newline is not mistaken for one.
      lines.back() += text.substr(i++, 2);
    } else if (text[i] == newline) {
      lines.emplace_back();
    }
  }
  // Every newline opened a new entry, so the last entry is what follows the final newline. It is
  // dropped even if it holds codes: the text must end with a newline in the shifted-in state to
  // keep its last line.
  lines.pop_back();
  return lines;
}

}  // namespace

std::vector<std::string> DoubleBytesPerLine(const std::string& text) { return DoubleBytesPerLine(text, '\n'); }
std::vector<std::string> DoubleBytesPerEbcdicLine(const std::string& text) { return DoubleBytesPerLine(text, '\x25'); }

// Inside single quotes the shell treats every character literally except the quote itself, which
// has to close the string, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The parentheses make the capture cover a whole pipeline or list, while a redirection inside the
// command still takes precedence over it. The scratch directory goes away on return, so both files
// are read into the result first.
RunResult RunShell(const std::string& command) {
  TempDir scratch;
  const fs::path out = scratch / "stdout";
  const fs::path err = scratch / "stderr";
  const std::string full = "(" + command + ") >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int raw = std::system(full.c_str());
  RunResult result;
  // A command that std::system could not start, or a shell ended by a signal, gives -1, which no
  // exit status can equal.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// The redirections go to the shell unquoted, after the cd, so relative names in them and in the
// arguments are resolved in dir.
RunResult RunWenmap(const std::vector<std::string>& args, const fs::path& dir, const std::string& redirections) {
  std::string command = "cd " + Quote(dir.string()) + " && exec " + Quote(WENMAP_EXE);
  for (const std::string& arg : args) command += " " + Quote(arg);
  return RunShell(command + " " + redirections);
}

// Starts the program without a shell and without waiting, on descriptors the caller has open. The
// caller must pass the returned id to WaitStatus to reap the child; -1 means that nothing was
// started.
int SpawnWenmap(const std::vector<std::string>& args, int in, int out, int err) {
  std::vector<std::string> words = {WENMAP_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change or go out of scope before the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies are made in this order in the child, so a descriptor that an earlier step has
  // replaced no longer names the caller's file.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int WaitStatus(int pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal is reported as a shell would do it: signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// With -c iconv leaves out characters it cannot convert. The converted text goes to the out file,
// so the result's own out stays empty.
RunResult RunIconv(const std::string& from, const std::string& to, const fs::path& in, const fs::path& out) {
  return RunShell("iconv -c -f " + Quote(from) + " -t " + Quote(to) + " " + Quote(in.string()) + " >" +
                  Quote(out.string()));
}

RunResult RunIconvOnEbcdicLines(const std::string& from, const std::string& to, const fs::path& in,
                                const fs::path& out) {
  // tr turns each newline into octal 45, which is 0x25, the byte at which DoubleBytesPerEbcdicLine
  // splits. It works on bytes, so no code in the input may contain 0x0A. The status is that of
  // iconv, the last command of the pipeline.
  return RunShell("tr '\\n' '\\045' <" + Quote(in.string()) + " | iconv -c -f " + Quote(from) + " -t " + Quote(to) +
                  " >" + Quote(out.string()));
}

bool HaveIconvCharset(const std::string& charset) {
  // grep looks for the name anywhere in a line, so a longer name that contains it counts too; "--"
  // keeps a name with a leading dash from being read as an option.
  return RunShell("iconv -l | grep -q -- " + Quote(charset)).status == 0;
}

RunResult RunJdk(const std::string& from, const std::string& to, const fs::path& in, const fs::path& out) {
  const std::string converter = std::string(WENMAP_SOURCE_DIR) + "/tests/JdkConvert.java";
  // Given a source file, java compiles it in memory and runs it, so the converter needs no build
  // step.
  return RunShell("java " + Quote(converter) + " " + Quote(from) + " " + Quote(to) + " " + Quote(in.string()) + " " +
                  Quote(out.string()));
}

// iconv_open takes the target charset first, the reverse of this constructor's order.
IconvOneByOne::IconvOneByOne(const char* from, const char* to) : cd_(iconv_open(to, from)) {}

IconvOneByOne::~IconvOneByOne() {
  if (opened()) iconv_close(static_cast<iconv_t>(cd_));
}

// iconv_open reports failure with the value -1 and not with null; the destructor relies on this
// test to close only a real descriptor.
bool IconvOneByOne::opened() const { return cd_ != reinterpret_cast<void*>(-1); }

// Meant for short texts: a result of more than 64 bytes makes iconv fail and gives nullopt, just
// as an invalid or unconvertible code does.
std::optional<std::string> IconvOneByOne::operator()(const std::string& text) const {
  std::string in = text;
  char out[64];
  char* inNext = in.data();
  char* outNext = out;
  std::size_t inLeft = in.size(), outLeft = sizeof out;
  const auto cd = static_cast<iconv_t>(cd_);
  // Puts the descriptor back into its initial shift state, so that a failed or shifted earlier
  // call does not affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inNext, &inLeft, &outNext, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, outNext);
}

bool HaveJava() { return RunShell("command -v java").status == 0; }

// The result is in memory before the call returns, so calls on the same directory can be nested
// for a round trip, although they share in.txt and out.txt. A failed run is recorded but does not
// stop the test.
std::vector<std::string> WenmapLines(const TempDir& dir, char in, char out, const std::vector<std::string>& lines) {
  WriteLines(dir / "in.txt", lines);
  const RunResult run = RunWenmap({std::string(1, in), "in.txt", std::string(1, out), "out.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << in << " to " << out << ": " << run.err;
  return ReadLines(dir / "out.txt");
}

void PrintTo(const PeerDifference& difference, std::ostream* os) {
  *os << difference.input << " -> " << difference.ours << " | " << difference.peer;
}

std::map<int, PeerDifference> IconvDifferences(char in, char out, const std::string& from, const std::string& to,
                                               const std::vector<std::string>& input, LineSplitter oursLines,
                                               LineSplitter peerLines) {
  // Binds the two charset names, leaving a callable that takes just the files; the captured
  // references are used only during the call below.
  const auto iconv = [&](const fs::path& inFile, const fs::path& outFile) { return RunIconv(from, to, inFile, outFile); };
  return PeerDifferences(in, out, iconv, input, oursLines, peerLines);
}

std::map<int, PeerDifference> PeerDifferences(char in, char out, const PeerRun& peer,
                                              const std::vector<std::string>& input, LineSplitter oursLines,
                                              LineSplitter peerLines) {
  const TempDir dir;
  WriteLines(dir / "in.txt", input);
  const RunResult wenmap = RunWenmap({std::string(1, in), "in.txt", std::string(1, out), "out.txt"}, dir.path());
  EXPECT_EQ(wenmap.status, 0) << in << " to " << out << ": " << wenmap.err;
  const RunResult peerRun = peer(dir / "in.txt", dir / "peer-out.txt");
  EXPECT_EQ(peerRun.status, 0) << peerRun.err;
  const std::vector<std::string> ours = oursLines(ReadFile(dir / "out.txt"));
  const std::vector<std::string> peer = peerLines(ReadFile(dir / "peer-out.txt"));
  EXPECT_EQ(ours.size(), input.size());
  EXPECT_EQ(peer.size(), input.size());
  std::map<int, PeerDifference> differences;
  for (std::size_t i = 0; i < input.size() && i < ours.size() && i < peer.size(); ++i) {
    if (ours[i] != peer[i]) differences[static_cast<int>(i)] = {Hex(input[i]), Hex(ours[i]), Hex(peer[i])};
  }
  return differences;
}

std::string Banner() {
  return "\n\tWenmap  Version 1.02  Chinese code converter of the Wenmap developers"
         "\n\tCopyright (c) 2026 the Wenmap developers\n";
}

std::string AfterBanner(const std::string& out) {
  EXPECT_EQ(out.substr(0, Banner().size()), Banner());
  // The expectation above does not end the function, so the length is clamped: substr throws when
  // the start lies past the end of a shorter output.
  return out.substr(std::min(out.size(), Banner().size()));
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // The byte has to be unsigned: with a signed char, F5 would be negative and the shift would give
  // a negative index.
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// A zero byte marks the end of a shorter code, so F5 D1 gives two characters and an all-zero word
// an empty string.
std::string Text(CodeWord code) {
  std::string text;
  for (std::uint8_t byte : code.Byte) {
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}

// The text in a buffer of its exact size, so that a read past its end shows under the sanitizer.
std::vector<CodeWord> ReadAll(Reader reader, const std::string& text, InputShift& shift) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  InputCursor cursor{bytes.data(), bytes.data() + bytes.size()};
  std::vector<CodeWord> codes;
  // A reader may still hold codes in the shift state after taking the last byte, so the end of the
  // text alone does not end the loop.
  while (!cursor.AtEnd() || shift.heldCount != 0) {
    const CodeWord code = reader(cursor, shift);
    if (code.zero()) break;
    codes.push_back(code);
  }
  EXPECT_EQ(cursor.next, cursor.end) << "the cursor must end at the end of the text: " << Hex(text);
  return codes;
}

// For readers without shift state. Each call must advance the cursor, or the loop does not end; a
// zero code is kept here and does not stop the reading.
std::vector<CodeWord> ReadAll(CodeWord (*reader)(InputCursor&), const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  InputCursor cursor{bytes.data(), bytes.data() + bytes.size()};
  std::vector<CodeWord> codes;
  while (!cursor.AtEnd()) codes.push_back(reader(cursor));
  EXPECT_EQ(cursor.next, cursor.end) << "the cursor must end at the end of the text: " << Hex(text);
  return codes;
}

// The writer moves end forward without knowing the buffer's size, so the room reserved here is the
// only bound. The shift state is the caller's and carries over to its next call.
std::string WriteAll(Writer writer, const std::vector<CodeWord>& codes, OutputShift& shift) {
  std::string out(8 * codes.size(), '\0');  // a designation and a code of four bytes at most
  auto* begin = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint8_t* end = begin;
  for (const CodeWord& code : codes) writer(code, end, shift);
  // Cuts off the reserved bytes that no writer filled.
  out.resize(static_cast<std::size_t>(end - begin));
  return out;
}

std::string WriteAll(void (*writer)(CodeWord, std::uint8_t*&), const std::vector<CodeWord>& codes) {
  std::string out(4 * codes.size(), '\0');
  auto* begin = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint8_t* end = begin;
  for (const CodeWord& code : codes) writer(code, end);
  out.resize(static_cast<std::size_t>(end - begin));
  return out;
}

std::string ConvertText(Conversion& conversion, const std::string& text) {
  std::vector<std::uint8_t> buffer(Conversion::Room(text.size()));
  const std::uint8_t* end = conversion.ConvertText(Data(text), Data(text) + text.size(), buffer.data());
  return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(end - buffer.data()));
}

// Uses a new Conversion each time, so nothing carries over between calls; the overload above keeps
// the caller's.
std::string ConvertText(const std::string& text, int in, int out) {
  Conversion conversion(in, out);
  return ConvertText(conversion, text);
}

// The 94 x 94 = 8836 two-byte codes come first, then 16 planes of as many four-byte codes, 150212
// in all. The position follows from the code: A1A2 is at 1 and 8EA1A1A1 at 8836.
std::vector<std::string> EveryEucCode() {
  std::vector<std::string> codes;
  for (int row = 0xA1; row <= 0xFE; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) codes.push_back({static_cast<char>(row), static_cast<char>(cell)});
  }
  for (int plane = 0xA1; plane <= 0xB0; ++plane) {
    for (int row = 0xA1; row <= 0xFE; ++row) {
      for (int cell = 0xA1; cell <= 0xFE; ++cell) {
        codes.push_back({'\x8E', static_cast<char>(plane), static_cast<char>(row), static_cast<char>(cell)});
      }
    }
  }
  return codes;
}

std::vector<std::string> EveryScalarBeyondAscii() {
  std::vector<std::string> lines;
  for (Order scalar = 0x80; scalar <= kLastScalar; ++scalar) {
    // Surrogates are not scalar values and have no UTF-8 form. Past this gap the index is no
    // longer the scalar less 0x80: U+E000 follows U+D7FF directly, at index 55168.
    if (scalar >= 0xD800 && scalar <= 0xDFFF) continue;
    lines.push_back(Text(utf8::FromOrder(scalar)));
  }
  return lines;
}

}  // namespace wenmap::test
