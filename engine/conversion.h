// A conversion run between two code sets: its state, its counters and the span conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/codeword.h"
#include "framings/plain.h"
#include "framings/shift_state.h"
#include "wenmap/policy.hpp"

namespace wenmap {

// Codes of one kind that the output got a substitute for: how many, and the first of them.
struct SubstitutionCount {
  std::uint64_t count = 0;
  std::uint64_t firstOffset = 0;  // byte offset of the first in the run's input
  CodeWord firstCode;             // its input bytes

  friend bool operator==(const SubstitutionCount&, const SubstitutionCount&) = default;
};

// One substituted code, as a run that records them keeps it.
struct SubstitutionRecord {
  std::uint64_t offset;  // of its first byte in the run's input
  CodeWord code;         // its input bytes
  bool unmapped;         // a character without a counterpart, else a code not valid in the input set

  friend bool operator==(const SubstitutionRecord&, const SubstitutionRecord&) = default;
};

// What one run carries from text to text: the shift state of both sides and the counters.
struct RunState {
  InputShift in;
  OutputShift out = OutputShift::SI;
  SubstitutionCount invalid;   // codes that are not valid in the input set
  SubstitutionCount unmapped;  // characters without a counterpart in the output set
  // User-defined characters read from or written to a user-defined code as private-use characters;
  // kept, not substituted.
  SubstitutionCount privateUse;
  // Where the span being converted starts, and its offset in the run's input.
  const std::uint8_t* spanBegin = nullptr;
  std::uint64_t spanOffset = 0;
  bool atStart = true;  // nothing of the run's input converted yet
  Policy policy = Policy::substitute;  // the code is counted whatever it says
  bool recording = false;
  std::vector<SubstitutionRecord> records;  // every substituted code, while recording
  std::vector<SubstitutionRecord> privateUseRecords;  // every user-defined character, while recording
  // Where the Stop policy ended the run, in the span converted then: the first byte the reader
  // took for the code. Null while the run goes on.
  const std::uint8_t* stop = nullptr;

  // Counts (and records) a substituted code whose bytes end at `next`.
  void Note(SubstitutionCount& kind, const std::uint8_t* next, CodeWord code);
};

struct PairTable;

// Frees a table made with calloc (see MakeZeroedTable).
struct FreeTable {
  void operator()(void* table) const;
};
template <typename T>
using TablePtr = std::unique_ptr<T, FreeTable>;

class Conversion {
 public:
  // The compiled path takes the output of one- and two-byte codes (or, after a reader with shift
  // state, of codes or orders) from the conversion's tables, each entry worked out the first time
  // it is needed; the general path maps and writes every character through the code sets'
  // routines. Both give the same bytes.
  enum class Path { Compiled, General };

  // A policy other than substitute takes the general path, which acts on each substituted code.
  Conversion(int in, int out, Path path = Path::Compiled, Policy policy = Policy::substitute,
             bool record = false);

  // Output room for `length` input bytes. A code of one byte gives at most two output bytes (a
  // shift and the byte), a code of k >= 2 bytes at most four, or eight with the designation in
  // front of a code of G3; a line end or a zero byte ends a text, and the text that ends adds at
  // most one SI (two when its writer shifts first). That is at most four bytes for each input
  // byte, and two for the text that the input ends in.
  static constexpr std::size_t Room(std::size_t length) { return 4 * length + 2; }

  struct Result {
    const std::uint8_t* read;  // first input byte not converted
    std::uint8_t* written;     // end of the output
  };

  // Converts the next input bytes of the run, [begin, end), into `out` (Room(end - begin) bytes).
  // Unless `last`, it stops before a code that the following bytes could change (a line that
  // input with shift state goes on with past `end` is converted up to a place where it can be cut);
  // the caller hands the rest in again in front of the next bytes. With `last` it converts all.
  Result Convert(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out, bool last);

  // Converts [begin, end) as a text of its own, as a line is converted: each run between zero
  // bytes is a text, closed with SI where the output needs it, and the zero bytes are copied.
  // After a stop, state().stop says where it ended.
  std::uint8_t* ConvertText(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out);

  int in() const { return in_; }
  int out() const { return out_; }
  const RunState& state() const { return state_; }
  const SubstitutionCount& invalid() const { return state_.invalid; }
  const SubstitutionCount& unmapped() const { return state_.unmapped; }
  const SubstitutionCount& privateUse() const { return state_.privateUse; }
  // Whether the conversion takes its outputs from tables.
  bool compiled() const { return table_ != nullptr; }
  // Whether the Stop policy ended the run; every later call converts nothing.
  bool stopped() const { return state_.stop != nullptr; }
  // The substitutions recorded since the last call.
  std::vector<SubstitutionRecord> TakeRecords() { return std::exchange(state_.records, {}); }
  // The user-defined characters recorded since the last call.
  std::vector<SubstitutionRecord> TakePrivateUseRecords() { return std::exchange(state_.privateUseRecords, {}); }
  // Starts a new run with the same policy: shift states, counters and records are dropped, the
  // tables worked out so far kept.
  void Reset();

 private:
  std::uint8_t* CloseStream(std::uint8_t* out);
  bool SkipByteOrderMark(const std::uint8_t*& begin, const std::uint8_t* end, bool last);
  Result ConvertLines(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out, bool last);
  Result ConvertWholeLines(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out, bool last);
  Result ConvertPieces(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out, bool open);

  int in_;
  int out_;
  RunState state_;
  TablePtr<PairTable> table_;  // null on the general path
  bool textOpen_ = false;  // the last text begun goes on after the span it was in
};

}  // namespace wenmap
