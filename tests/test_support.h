// Helpers for tests: temporary directories, files of bytes and of lines, runs of the real executable
// and of glibc iconv, and the framing routines and the conversion called as the engine calls them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/conversion.h"
#include "engine/registry.h"

namespace wenmap::test {

// The command-line letter of each code set, indexed by its number.
inline constexpr const char* kLetters = kCodeLetters.data();

// A table with one entry per code set, in registry order, indexed by the set's number: a table
// that misses a set (a set added to the registry) does not compile.
template <typename T, typename... V>
constexpr std::array<T, kCodeSetCount> PerSet(V&&... values) {
  static_assert(sizeof...(V) == kCodeSetCount, "one entry per code set, in registry order");
  return {{T(std::forward<V>(values))...}};
}

// A code set's order of `code` and code of `order`, from the state a run starts in.
inline Order OrderOf(const CodeSet& set, CodeWord code) {
  InputShift shift;
  return set.toOrder(code, shift);
}
inline CodeWord CodeOf(const CodeSet& set, Order order) {
  OutputShift shift = OutputShift::SI;
  return set.fromOrder(order, shift);
}

// The order in set `out` that the symbol mapping gives the symbol `order` of set `in`, by code-set
// numbers.
inline Order CarrySymbol(int in, int out, Order order) {
  return MapSymbol(kCodeSets[in].mapping(), kCodeSets[out].mapping(), order).order;
}

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// Each line followed by a newline.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The lines of a text or a file without their newlines; a last line without one counts too.
std::vector<std::string> SplitLines(const std::string& text);
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// The bytes between SO and SI of each line of an SO/SI text, wenmap's (lines end in 0x0A) and
// glibc's IBM937 (EBCDIC, lines end in 0x25).
std::vector<std::string> DoubleBytesPerLine(const std::string& text);
std::vector<std::string> DoubleBytesPerEbcdicLine(const std::string& text);

struct RunResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the wenmap executable with these arguments (the program name is added) in `dir`, with
// these shell redirections; standard output and error are captured unless they redirect them.
RunResult RunWenmap(const std::vector<std::string>& args, const std::filesystem::path& dir,
                    const std::string& redirections = "</dev/null");

// Starts the wenmap executable with these arguments and these descriptors as its standard
// input, output and error; the process id, or -1.
int SpawnWenmap(const std::vector<std::string>& args, int in, int out, int err);

// The exit status of a process started by SpawnWenmap, or 128 + the signal that ended it.
int WaitStatus(int pid);

// `word` quoted for the shell.
std::string Quote(const std::string& word);

// Runs a shell command; returns its exit status, standard output and standard error.
RunResult RunShell(const std::string& command);

// Converts `in` to `out` with glibc iconv, dropping what it cannot convert.
RunResult RunIconv(const std::string& from, const std::string& to, const std::filesystem::path& in,
                   const std::filesystem::path& out);
bool HaveIconvCharset(const std::string& charset);
// The same for an EBCDIC charset, the input's newlines turned into EBCDIC's (0x25) first.
RunResult RunIconvOnEbcdicLines(const std::string& from, const std::string& to, const std::filesystem::path& in,
                                const std::filesystem::path& out);

// glibc's iconv(3) on one text at a time, so that a code it cannot convert costs no neighbour.
class IconvOneByOne {
 public:
  IconvOneByOne(const char* from, const char* to);
  ~IconvOneByOne();
  IconvOneByOne(const IconvOneByOne&) = delete;
  IconvOneByOne& operator=(const IconvOneByOne&) = delete;
  bool opened() const;
  // What iconv makes of the text; nothing where it finds an invalid or unconvertible sequence.
  std::optional<std::string> operator()(const std::string& text) const;

 private:
  void* cd_;
};

// Converts `in` to `out` with the JDK's charsets (tests/JdkConvert.java), dropping what it cannot
// convert.
RunResult RunJdk(const std::string& from, const std::string& to, const std::filesystem::path& in,
                 const std::filesystem::path& out);
bool HaveJava();

// Converts `lines` with `wenmap InLetter in.txt OutLetter out.txt` in `dir`; the output lines.
std::vector<std::string> WenmapLines(const TempDir& dir, char in, char out, const std::vector<std::string>& lines);

// One line of input on which wenmap and a peer converter disagree, in hexadecimal bytes.
struct PeerDifference {
  std::string input, ours, peer;
  friend bool operator==(const PeerDifference&, const PeerDifference&) = default;
};
void PrintTo(const PeerDifference& difference, std::ostream* os);

// Converts the file `in` into `out` with a peer converter.
using PeerRun = std::function<RunResult(const std::filesystem::path& in, const std::filesystem::path& out)>;

// Converts `input`, one line each, with wenmap (`in` to `out`) and with a peer; the lines (by
// number) on which the two disagree, each output cut into lines by its splitter.
using LineSplitter = std::vector<std::string> (*)(const std::string& text);
std::map<int, PeerDifference> PeerDifferences(char in, char out, const PeerRun& peer,
                                              const std::vector<std::string>& input,
                                              LineSplitter oursLines = SplitLines,
                                              LineSplitter peerLines = SplitLines);
// The same with glibc iconv from charset `from` to `to`.
std::map<int, PeerDifference> IconvDifferences(char in, char out, const std::string& from, const std::string& to,
                                               const std::vector<std::string>& input,
                                               LineSplitter oursLines = SplitLines,
                                               LineSplitter peerLines = SplitLines);

// The banner every run prints first.
std::string Banner();
// Standard output of a run without the banner before it.
std::string AfterBanner(const std::string& out);

// Bytes in hexadecimal, two upper-case digits each: "A440".
std::string Hex(const std::string& bytes);
// All four bytes of a code in hexadecimal: "A4400000".
inline std::string Hex(CodeWord code) { return Hex(std::string(code.Byte.begin(), code.Byte.end())); }

// The bytes of a code up to its first zero byte.
std::string Text(CodeWord code);

// Every two-byte EUC code and every four-byte one of planes 1 to 16, rows and cells 0xA1 ... 0xFE.
std::vector<std::string> EveryEucCode();
// Every scalar value from U+0080 up, surrogates aside, as UTF-8.
std::vector<std::string> EveryScalarBeyondAscii();

// The code of each order from `firstOrder` to `lastOrder`, one to a line.
template <typename Encode>
std::vector<std::string> CharacterLines(int firstOrder, int lastOrder, Encode encode) {
  std::vector<std::string> lines;
  for (int order = firstOrder; order <= lastOrder; ++order) lines.push_back(Text(encode(static_cast<Order>(order))));
  return lines;
}

inline const std::uint8_t* Data(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.c_str()); }

// Every code a reader gives for `text`, as the engine calls it, up to the end-of-text answer; the
// reader must end at the end of the text.
std::vector<CodeWord> ReadAll(Reader reader, const std::string& text, InputShift& shift);
std::vector<CodeWord> ReadAll(CodeWord (*reader)(InputCursor&), const std::string& text);

// The bytes a writer stores for `codes`, in order.
std::string WriteAll(Writer writer, const std::vector<CodeWord>& codes, OutputShift& shift);
std::string WriteAll(void (*writer)(CodeWord, std::uint8_t*&), const std::vector<CodeWord>& codes);

// One text through the conversion (see Conversion::ConvertText), into a buffer of exactly the room
// it promises.
std::string ConvertText(Conversion& conversion, const std::string& text);
// The same through a new conversion of the pair.
std::string ConvertText(const std::string& text, int in, int out);

}  // namespace wenmap::test
