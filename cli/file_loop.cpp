// The file loop: the input converted a block at a time, or line by line through the reformatter.
#include "cli/file_loop.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "cli/columns.h"
#include "cli/console.h"
#include "cli/files.h"
#include "cli/progress.h"
#include "cli/report.h"

namespace wenmap::cli {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kBlock = 1 << 16;

struct FreeBytes {
  void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// A buffer that starts on a page boundary, which lets the kernel copy whole pages.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t size)
      : size_((size + kPage - 1) / kPage * kPage), bytes_(static_cast<unsigned char*>(std::aligned_alloc(kPage, size_))) {
    if (!bytes_) throw std::bad_alloc();
  }
  unsigned char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<unsigned char, FreeBytes> bytes_;
};

// What a run shows besides the converted text, and the reason it stopped early.
struct Watch {
  Progress progress;
  SubstitutionPlaces places;
  std::optional<FailureList> failures;  // -v
  int readError = 0;   // errno of a failed read
  int writeError = 0;  // errno of a failed write
};

// Reads up to `size` bytes; the count, 0 at the end of the input, -1 (the reason in `watch`) on an error.
ssize_t ReadSome(int fd, unsigned char* to, std::size_t size, Watch& watch) {
  for (;;) {
    const ssize_t n = read(fd, to, size);
    if (n >= 0 || errno != EINTR) {
      if (n < 0) watch.readError = errno;
      return n;
    }
  }
}

bool WriteAll(int fd, const unsigned char* from, std::size_t size, Watch& watch) {
  while (size > 0) {
    const ssize_t n = write(fd, from, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      watch.writeError = n < 0 ? errno : EIO;
      return false;
    }
    from += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Stopped(Status status) { return status == Status::stopped_invalid || status == Status::stopped_unmapped; }

// After a call of the converter: the places of the first substitutions, and a line of -v for
// each substitution and each user-defined character it recorded, in input order. `place` gives
// the place of an input offset of that call.
template <typename Place>
void NoteSubstitutions(Converter& converter, Watch& watch, Place place) {
  watch.places.Note(converter, place);
  if (!watch.failures) return;
  const auto listOr = [&](auto list) {
    if (watch.failures->Listing()) {
      list();
    } else {
      watch.failures->AddUnlisted();
    }
  };
  InInputOrder(
      converter.take_substitutions(), converter.take_private_use(),
      [&](const Substitution& s) { listOr([&] { watch.failures->Add(s.kind, place(s.offset), Text(s.code)); }); },
      [&](const KeptCode& k) { listOr([&] { watch.failures->AddPrivateUse(place(k.offset), Text(k.code)); }); });
}

// The input is read a block at a time onto a page boundary and converted into room for all of
// its output, which is written at once, so that input from a pipe is converted as it arrives.
// With `countLines` the lines are counted as the input passes, for the places of substitutions.
int ConvertBlocks(Converter& converter, std::FILE* inputFile, std::FILE* outputFile, Watch& watch,
                  bool countLines) {
  LineLocator locator;
  PageBuffer input(kBlock);
  PageBuffer output(converter.max_output(kBlock));
  std::uint64_t consumed = 0;
  for (;;) {
    const ssize_t read = ReadSome(fileno(inputFile), input.data(), kBlock, watch);
    if (read < 0) return kReadStatus;
    const bool last = read == 0;
    const auto size = static_cast<std::size_t>(read);
    // Input that the converter holds (a long line it needs whole) raises the room it may need; the
    // buffer at least doubles, so that such a line costs a few allocations, not one per block.
    const std::size_t room = converter.max_output(size);
    if (room > output.size()) output = PageBuffer(std::max(room, 2 * output.size()));
    const Result result = converter.convert({input.data(), size}, {output.data(), output.size()}, last);
    if (countLines) {
      const std::string_view text(reinterpret_cast<const char*>(input.data()), size);
      locator.Pass(text);
      NoteSubstitutions(converter, watch, [&](std::uint64_t offset) { return locator.Locate(offset); });
    }
    consumed += size;
    watch.progress.Update(consumed);
    if (!WriteAll(fileno(outputFile), output.data(), result.written, watch)) return kWriteStatus;
    if (Stopped(result.status)) return kSubstitutedStatus;
    if (last) return 0;
  }
}

// The input, read a block at a time: lines are cut out of the block instead of read one by one.
// A block holds what one read gives, so that input from a pipe is converted as it arrives.
struct InputBlocks {
  std::FILE* fp;
  std::string block = std::string(kBlock, '\0');
  std::size_t pos = 0;         // next unread byte of the block
  std::size_t end = 0;         // bytes in the block
  std::uint64_t consumed = 0;  // bytes read so far
};

// Converted lines wait here; they are written a block at a time, and before every read of the
// input, so that a pipe gets each line as soon as the program has it.
struct OutputBlocks {
  std::FILE* fp;
  std::string pending;
};

bool Flush(OutputBlocks& out, Watch& watch) {
  const bool written =
      WriteAll(fileno(out.fp), reinterpret_cast<const unsigned char*>(out.pending.data()), out.pending.size(), watch);
  out.pending.clear();
  return written;
}

// Reads one line, its newline included, of any length, keeping only its first `keep` bytes in
// `line`, so that a line costs no more memory than the columns need. False at the end of the
// input, on error or when the output written before the read fails.
bool ReadLine(InputBlocks& in, OutputBlocks& out, std::size_t keep, std::string& line, Watch& watch) {
  line.clear();
  bool any = false;  // a byte of the line was read
  for (;;) {
    if (in.pos == in.end) {
      if (!Flush(out, watch)) return false;
      const ssize_t read =
          ReadSome(fileno(in.fp), reinterpret_cast<unsigned char*>(in.block.data()), in.block.size(), watch);
      in.pos = 0;
      in.end = read > 0 ? static_cast<std::size_t>(read) : 0;
      in.consumed += in.end;
      if (in.end == 0) return any;
    }
    const char* start = in.block.data() + in.pos;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', in.end - in.pos));
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - start) + 1 : in.end - in.pos;
    line.append(start, std::min(length, keep - line.size()));
    any = true;
    in.pos += length;
    if (newline != nullptr) return true;
  }
}

// The place of `offset` in the regular file open as `fp`, found by reading it again from its start.
Position PlaceInFile(std::FILE* fp, std::uint64_t offset) {
  LineLocator locator;
  std::string chunk(kBlock, '\0');
  for (std::uint64_t start = 0;;) {
    const ssize_t got = pread(fileno(fp), chunk.data(), chunk.size(), static_cast<off_t>(start));
    const std::string_view text(chunk.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    locator.Pass(text);
    if (text.empty() || offset < start + text.size()) return locator.Locate(offset);
    start += text.size();
  }
}

// Every line through the reformatter; whatever ends the run, the lines converted before it are
// written, and a line the conversion stopped in is not. The reformatter converts a prefix of
// each line, column after column, so the offsets the converter counts in a line are bytes of
// that line.
int ReformatEachLine(Converter& converter, ColumnReformatter& reformatter, InputBlocks& input, OutputBlocks& output,
                     Watch& watch) {
  std::string line, converted;
  std::uint64_t lines = 0;
  std::uint64_t lineOffset = 0;  // of the line's first byte among the bytes converted
  while (ReadLine(input, output, reformatter.Reach(), line, watch)) {
    ++lines;
    const ColumnReformatter::Done done = reformatter.Reformat(converter, line, lines, converted);
    NoteSubstitutions(converter, watch, [&](std::uint64_t offset) { return Position{lines, offset - lineOffset + 1}; });
    lineOffset += done.converted;
    if (done.stopped) return Flush(output, watch) ? kSubstitutedStatus : kWriteStatus;
    output.pending += converted;
    if (output.pending.size() >= kBlock && !Flush(output, watch)) return kWriteStatus;
    watch.progress.Update(input.consumed);
  }
  if (!Flush(output, watch)) return kWriteStatus;
  return watch.readError != 0 ? kReadStatus : 0;
}

int ReformatLines(Converter& converter, ColumnReformatter& reformatter, std::FILE* inputFile,
                  std::FILE* outputFile, Watch& watch) {
  InputBlocks input{inputFile};
  OutputBlocks output{outputFile, {}};
  try {
    return ReformatEachLine(converter, reformatter, input, output, watch);
  } catch (const std::bad_alloc&) {
    Flush(output, watch);  // out of memory, the lines converted before are written all the same
    throw;
  }
}

// ConvertFile, but running out of memory throws std::bad_alloc.
int ConvertOrThrow(const Settings& settings, std::FILE* input, std::FILE* output) {
  Converter converter(settings.inputSet.name, settings.outputSet.name,
                      {.policy = settings.policy, .record = settings.verbose});
  // -v writes its lines as the run goes: no progress line between them.
  const bool progress = !settings.quiet && !settings.verbose;
  Watch watch{Progress(progress ? RegularFileSize(input) : 0, stderr), {}, std::nullopt};
  if (settings.verbose) watch.failures.emplace(settings.inputName, std::string(settings.outputSet.title), stderr);
  // In a regular file the place of a substitution is found afterwards by reading it again, unless
  // every place is wanted.
  const bool countLines = !IsRegularFile(input) || settings.verbose;
  int status = 0;
  if (settings.columns) {
    ColumnReformatter reformatter(*settings.columns, settings.outputSet.unicode,
                                  settings.quiet ? nullptr : ConsoleOf(settings));
    status = ReformatLines(converter, reformatter, input, output, watch);
  } else {
    status = ConvertBlocks(converter, input, output, watch, countLines);
    if (!countLines) watch.places.Note(converter, [&](std::uint64_t offset) { return PlaceInFile(input, offset); });
  }
  watch.progress.Finish();  // before any message
  if (watch.failures) watch.failures->Finish();
  if (status == kWriteStatus) WriteError(settings.outputName, watch.writeError);
  if (status == kReadStatus) ReadError(settings.inputName, watch.readError);
  const std::string report = watch.places.Text(converter);
  // The iconv form converts several files into one output: its report names the file.
  const std::string file = settings.form == Form::Iconv ? settings.inputName + ": " : "";
  if (!report.empty() && !settings.quiet) std::fprintf(stderr, "wenmap: %s%s\n", file.c_str(), report.c_str());
  const std::string privateUse = PrivateUseText(converter.private_use().count);
  if (!privateUse.empty() && !settings.quiet) std::fprintf(stderr, "wenmap: %s%s\n", file.c_str(), privateUse.c_str());
  if (!report.empty() && settings.strict && status == 0) status = kSubstitutedStatus;
  return status;
}

}  // namespace

int ConvertFile(const Settings& settings, std::FILE* input, std::FILE* output) {
  try {
    return ConvertOrThrow(settings, input, output);
  } catch (const std::bad_alloc&) {
    // What was converted before is written; the progress line went with the stack.
    Reason(settings.inputName, "out of memory");
    return kMemoryStatus;
  }
}

}  // namespace wenmap::cli
