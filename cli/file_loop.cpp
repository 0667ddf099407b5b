// The file loop: the input converted a block at a time, or line by line through a line routine.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/console.h"
#include "cli/files.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/wenmap.h"
#include "engine/registry.h"

namespace wenmap {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kBlock = 1 << 16;

struct FreeBytes {
  void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};

// A buffer that starts on a page boundary, which lets the kernel copy whole pages.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t size)
      : size_((size + kPage - 1) / kPage * kPage), bytes_(static_cast<std::uint8_t*>(std::aligned_alloc(kPage, size_))) {
    if (!bytes_) throw std::bad_alloc();
  }
  std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t, FreeBytes> bytes_;
};

// What a run shows besides the converted text, and the reason it stopped early.
struct Watch {
  Progress progress;
  SubstitutionPlaces places;
  int readError = 0;   // errno of a failed read
  int writeError = 0;  // errno of a failed write
};

// Reads up to `size` bytes; the count, 0 at the end of the input, -1 (the reason in `watch`) on an error.
ssize_t ReadSome(int fd, std::uint8_t* to, std::size_t size, Watch& watch) {
  for (;;) {
    const ssize_t n = read(fd, to, size);
    if (n >= 0 || errno != EINTR) {
      if (n < 0) watch.readError = errno;
      return n;
    }
  }
}

bool WriteAll(int fd, const std::uint8_t* from, std::size_t size, Watch& watch) {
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

// The input is read a block at a time onto a page boundary, behind the bytes the conversion left,
// which stand in the room before it. A line that a conversion needs whole and that does not fit
// gets more room, and the blocks grow with it, so that a long line is read in a few calls and
// copied a few times. The output is written in whole pages, the rest kept for the next block; from
// an input that is not a regular file, where the next read may wait, all of it is written at once.
int ConvertBlocks(Conversion& conversion, std::FILE* fp_I, std::FILE* fp_O, Watch& watch) {
  const bool mayWait = !IsRegularFile(fp_I);
  LineLocator locator;
  std::size_t headroom = kPage, block = kBlock;
  PageBuffer input(headroom + block);
  PageBuffer output(Conversion::Room(headroom + block) + kPage);
  std::size_t held = 0;     // bytes the last call left, just before input.data() + headroom
  std::size_t pending = 0;  // output bytes not yet written, at the start of the output
  for (;;) {
    const ssize_t read = ReadSome(fileno(fp_I), input.data() + headroom, block, watch);
    if (read < 0) return WriteAll(fileno(fp_O), output.data(), pending, watch) ? kReadStatus : kWriteStatus;
    const bool last = read == 0;
    const std::uint8_t* begin = input.data() + headroom - held;
    const std::uint8_t* end = input.data() + headroom + read;
    const Conversion::Result result = conversion.Convert(begin, end, output.data() + pending, last);
    if (mayWait) {  // lines are counted as the input passes, for it cannot be read again
      const std::string_view span(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(result.read - begin));
      watch.places.Note(conversion, [&](std::uint64_t offset) { return locator.Locate(offset, span); });
      locator.Pass(span);
    }
    watch.progress.Update(conversion.state().spanOffset);
    const auto converted = static_cast<std::size_t>(result.written - output.data());
    const std::size_t whole = last || mayWait ? converted : converted / kPage * kPage;
    if (!WriteAll(fileno(fp_O), output.data(), whole, watch)) return kWriteStatus;
    pending = converted - whole;
    std::memmove(output.data(), output.data() + whole, pending);
    if (last) return 0;

    held = static_cast<std::size_t>(end - result.read);
    if (held > headroom) {
      headroom = (held + kPage - 1) / kPage * kPage;
      block = std::max(block, headroom);
      PageBuffer bigger(headroom + block);
      std::memcpy(bigger.data() + headroom - held, result.read, held);
      input = std::move(bigger);
      PageBuffer biggerOutput(Conversion::Room(headroom + block) + kPage);
      std::memcpy(biggerOutput.data(), output.data(), pending);
      output = std::move(biggerOutput);
    } else {
      std::memmove(input.data() + headroom - held, result.read, held);
    }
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
  const bool written = WriteAll(fileno(out.fp), ByteData(out.pending), out.pending.size(), watch);
  out.pending.clear();
  return written;
}

// Reads one line, its newline included, of any length; false at the end of the input, on error
// or when the output written before the read fails.
bool ReadLine(InputBlocks& in, OutputBlocks& out, std::string& line, Watch& watch) {
  line.clear();
  for (;;) {
    if (in.pos == in.end) {
      if (!Flush(out, watch)) return false;
      const ssize_t read =
          ReadSome(fileno(in.fp), reinterpret_cast<std::uint8_t*>(in.block.data()), in.block.size(), watch);
      in.pos = 0;
      in.end = read > 0 ? static_cast<std::size_t>(read) : 0;
      in.consumed += in.end;
      if (in.end == 0) return !line.empty();
    }
    const char* start = in.block.data() + in.pos;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', in.end - in.pos));
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - start) + 1 : in.end - in.pos;
    line.append(start, length);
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
    if (text.empty() || offset < start + text.size()) return locator.Locate(offset, text);
    locator.Pass(text);
    start += text.size();
  }
}

// Every line through Funcp; whatever ends the run, the lines converted before it are written.
// The reformatter converts a prefix of each line, column after column, so the offsets the
// conversion counts in a line are bytes of that line.
int ConvertLines(Conversion& conversion, std::FILE* fp_I, std::FILE* fp_O, Watch& watch) {
  InputBlocks input{fp_I};
  OutputBlocks output{fp_O, {}};
  std::string line, converted;
  std::uint64_t lines = 0;
  while (ReadLine(input, output, line, watch)) {
    const std::uint64_t lineOffset = conversion.state().spanOffset;
    ++lines;
    const std::int16_t failed = Funcp(conversion, line, converted);
    watch.places.Note(conversion, [&](std::uint64_t offset) { return Position{lines, offset - lineOffset + 1}; });
    if (failed != 0) return Flush(output, watch) ? kLineRoutineStatus : kWriteStatus;
    output.pending += converted;
    if (output.pending.size() >= kBlock && !Flush(output, watch)) return kWriteStatus;
    watch.progress.Update(input.consumed);
  }
  if (!Flush(output, watch)) return kWriteStatus;
  return watch.readError != 0 ? kReadStatus : 0;
}

}  // namespace

void AlterText(Conversion& conversion, const std::string& text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + Conversion::Room(text.size()));
  std::uint8_t* const begin = reinterpret_cast<std::uint8_t*>(out.data()) + start;
  const std::uint8_t* end = conversion.ConvertText(ByteData(text), ByteData(text) + text.size(), begin);
  out.resize(start + static_cast<std::size_t>(end - begin));
}

int ConvertFile(std::FILE* fp_I, std::FILE* fp_O) {
  Conversion conversion(Cnt_I, Cnt_O);
  Watch watch{Progress(Quiet ? 0 : RegularFileSize(fp_I), stderr), {}};
  int status = Funcp == nullptr ? ConvertBlocks(conversion, fp_I, fp_O, watch)
                                : ConvertLines(conversion, fp_I, fp_O, watch);
  if (Funcp == nullptr && IsRegularFile(fp_I)) {
    // Lines are counted only when there is something to report.
    watch.places.Note(conversion, [&](std::uint64_t offset) { return PlaceInFile(fp_I, offset); });
  }
  watch.progress.Finish();  // before any message
  if (status == kWriteStatus) WriteError(Fname_O, watch.writeError);
  if (status == kReadStatus) Complain("\n\nRead %s error !\n", Fname_I, std::strerror(watch.readError));
  const std::string report = watch.places.Text(conversion, kCodeSets[Cnt_O].title);
  if (!report.empty() && !Quiet) std::fprintf(stderr, "wenmap: %s\n", report.c_str());
  if (!report.empty() && Strict && status == 0) status = kSubstitutedStatus;
  return status;
}

}  // namespace wenmap
