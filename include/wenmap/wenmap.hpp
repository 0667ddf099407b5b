// Wenmap's C++ interface: conversion of text between the double-byte codes of Traditional Chinese
// and UTF-8, a stream at a time, in buffers the caller owns. Nothing here prints or keeps global
// state; two converters never share anything but constant tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wenmap/detect.hpp"
#include "wenmap/framing.hpp"
#include "wenmap/policy.hpp"
#include "wenmap/version.h"

namespace wenmap {

// The bytes of one code: up to four, in stream order.
struct CodeBytes {
  std::array<unsigned char, 4> data{};
  std::size_t size = 0;

  std::span<const unsigned char> bytes() const { return {data.data(), size}; }
  friend bool operator==(const CodeBytes&, const CodeBytes&) = default;
};

// One code set: how it is named, and what the output gets for a code without a counterpart.
struct CodeSetInfo {
  char letter;                // 'B', 'I', 'N', 'E', 'T', 'L', 'H', 'P', 'U'
  std::string_view name;      // "BIG5"
  std::string_view alias;     // another accepted name ("TEL" for "TELEGRAPH"), empty if none
  std::string_view title;     // the set in messages: "characters without a counterpart in TITLE"
  std::string_view about;     // what its files hold, one line
  CodeBytes substitute;       // the substitute this set writes as output
  std::string_view codec;     // its Python codec's name after "wenmap-" ("big5"), empty if none
  Framing framing;            // how its codes are framed into bytes
  bool unicode;               // UTF-8, where the other sets' characters are scalar values
  std::span<const std::string_view> more_names;  // further accepted names, shown in no menu
};

// Every code set, in a fixed order (the order of the command line's list).
std::span<const CodeSetInfo> code_sets();

// The code set `name` names (its letter, optionally followed by E or A, or its name or alias, in
// any case), or nullptr.
const CodeSetInfo* find_code_set(std::string_view name);

// The case folding by which names are matched: a-z as A-Z, every other byte unchanged.
char upper_ascii(char c);

// Bytes as two upper-case hexadecimal digits each, separated by blanks: "A1 40".
std::string hex(std::span<const unsigned char> bytes);

// Thrown for a name that is no code set. A set is named by its letter (optionally followed by E
// or A, as on the command line) or by its name or alias, in any case.
class UnknownCodeSet : public std::invalid_argument {
 public:
  explicit UnknownCodeSet(std::string_view name);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// A policy other than substitute converts every character one by one through the code sets'
// routines, slower than the tables that substitute takes; recording costs only per code recorded.
struct Options {
  Policy policy = Policy::substitute;
  // Keep a Substitution for every such code, to be taken by take_substitutions().
  bool record = false;
};

// The two kinds of substituted code.
enum class Kind {
  invalid,   // not a valid code of the input set
  unmapped,  // a character without a counterpart in the output set
};

// One substituted (skipped, or stopped at) code.
struct Substitution {
  std::uint64_t offset;  // of its first byte in the stream's input
  CodeBytes code;        // its input bytes
  Kind kind;
  friend bool operator==(const Substitution&, const Substitution&) = default;
};

// A code that was converted and is told of all the same: a user-defined character.
struct KeptCode {
  std::uint64_t offset;  // of its first byte in the stream's input
  CodeBytes code;        // its input bytes
  friend bool operator==(const KeptCode&, const KeptCode&) = default;
};

// Codes of one kind since the stream began: how many, and the first of them.
struct Tally {
  std::uint64_t count = 0;
  std::uint64_t first_offset = 0;  // offset of the first in the stream's input
  CodeBytes first;                 // its input bytes
  friend bool operator==(const Tally&, const Tally&) = default;
};

enum class Status {
  input_empty,       // every input byte was taken and all output given
  output_full,       // output is waiting: call again, with the rest of the input
  stopped_invalid,   // (Policy::stop) in front of a code not valid in the input set
  stopped_unmapped,  // (Policy::stop) in front of a character without a counterpart
};

// What one call did, and the counts of the stream so far.
struct Result {
  Status status;
  std::size_t read;     // input bytes taken from this call's input
  std::size_t written;  // output bytes written into this call's output
  Tally invalid;        // codes not valid in the input set
  Tally unmapped;       // characters without a counterpart in the output set
};

// Converts one stream of text from one code set into another. The stream may be cut anywhere:
// the shift state, the bytes of a code cut at the end of an input, and input the conversion must
// see more of (for some pairs up to the end of a line) are kept in the object until more input
// comes or `last` is given. Output that does not fit into the given room is kept and given first
// by the next call. Not to be used from two threads at once; two converters are independent.
class Converter {
 public:
  // Throws UnknownCodeSet for a name that is no code set.
  Converter(std::string_view from, std::string_view to, Options options = {});
  Converter(Converter&&) noexcept;
  Converter& operator=(Converter&&) noexcept;
  ~Converter();

  // Converts `in`, the next bytes of the stream, into `out`. With `last` the stream ends here:
  // everything held is converted, as the executable converts a file that ends, and output that
  // stands out of SI (IBM host, NSC with protocol) gets the SI that returns it to its initial shift
  // state, so that text written after it is read as written. read is in.size()
  // unless the status is output_full (the rest must be given again) or a stop.
  Result convert(std::span<const unsigned char> in, std::span<unsigned char> out, bool last = false);
  // The same over chars, with every output byte appended to `out` (so never output_full).
  Result convert(std::string_view in, std::string& out, bool last = false);

  // Converts `in` as a text of its own, such as a line or a column of one cut out by the caller:
  // every byte is converted, each run between zero bytes is a text, closed with SI where the
  // output needs it, and the shift state goes on from text to text. Output that does not fit is
  // kept as with convert.
  // Input held by convert() stays held and is not part of the text.
  Result convert_text(std::span<const unsigned char> in, std::span<unsigned char> out);
  Result convert_text(std::string_view in, std::string& out);

  // Room in which the next call with `n` input bytes (and `last`) gives all its output, so that
  // it never returns output_full.
  std::size_t max_output(std::size_t n) const;

  // Starts a new stream: shift states, held input and output, counts and records are dropped.
  void reset();

  // The counts of the stream so far (also in every Result).
  Tally invalid() const;
  Tally unmapped() const;
  // User-defined characters read from or written to a user-defined code as private-use
  // characters: converted, not substituted, and counted so that they are not taken for ordinary
  // text. Not in Result, whose layout stays as it was.
  Tally private_use() const;

  // With Options::record: every substitution since the last call, in input order, handed over.
  std::vector<Substitution> take_substitutions();
  // With Options::record: every user-defined character counted by private_use() since the last
  // call, in input order, handed over (kept until taken, as the substitutions are).
  std::vector<KeptCode> take_private_use();

  const CodeSetInfo& from() const;
  const CodeSetInfo& to() const;
  const Options& options() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Converts a whole text. Throws UnknownCodeSet for a name that is no code set.
std::string convert(std::string_view text, std::string_view from, std::string_view to);

}  // namespace wenmap
