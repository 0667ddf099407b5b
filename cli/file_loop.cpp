// The file loop: the input converted a block at a time, or line by line through a line routine.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/wenmap.h"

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

// Reads up to `size` bytes; the count, 0 at the end of the input, -1 on an error.
ssize_t ReadSome(int fd, std::uint8_t* to, std::size_t size) {
  for (;;) {
    const ssize_t n = read(fd, to, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool WriteAll(int fd, const std::uint8_t* from, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, from, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      WriteError();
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
// copied a few times. The output is written in whole pages, the rest kept for the next block.
int ConvertBlocks(Conversion& conversion, std::FILE* fp_I, std::FILE* fp_O) {
  std::size_t headroom = kPage, block = kBlock;
  PageBuffer input(headroom + block);
  PageBuffer output(Conversion::Room(headroom + block) + kPage);
  std::size_t held = 0;     // bytes the last call left, just before input.data() + headroom
  std::size_t pending = 0;  // output bytes not yet written, at the start of the output
  for (;;) {
    const ssize_t read = ReadSome(fileno(fp_I), input.data() + headroom, block);
    if (read < 0) return kReadStatus;
    const bool last = read == 0;
    const std::uint8_t* begin = input.data() + headroom - held;
    const std::uint8_t* end = input.data() + headroom + read;
    const Conversion::Result result = conversion.Convert(begin, end, output.data() + pending, last);
    const auto converted = static_cast<std::size_t>(result.written - output.data());
    const std::size_t whole = last ? converted : converted / kPage * kPage;
    if (!WriteAll(fileno(fp_O), output.data(), whole)) return kWriteStatus;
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
struct InputBlocks {
  std::FILE* fp;
  std::string block = std::string(kBlock, '\0');
  std::size_t pos = 0;  // next unread byte of the block
  std::size_t end = 0;  // bytes in the block
};

// Reads one line, its newline included, of any length; false at the end of the input or on error.
bool ReadLine(InputBlocks& in, std::string& line) {
  line.clear();
  for (;;) {
    if (in.pos == in.end) {
      in.pos = 0;
      in.end = std::fread(in.block.data(), 1, in.block.size(), in.fp);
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

// Every line through Funcp; converted lines go to the stream a block at a time, and whatever
// ends the run, the lines converted before it are written.
int ConvertLines(Conversion& conversion, std::FILE* fp_I, std::FILE* fp_O) {
  InputBlocks input{fp_I};
  std::string line, converted, pending;
  while (ReadLine(input, line)) {
    if (Funcp(conversion, line, converted) != 0) {
      if (!WriteAll(fileno(fp_O), ByteData(pending), pending.size())) return kWriteStatus;
      return kLineRoutineStatus;
    }
    pending += converted;
    if (pending.size() >= kBlock) {
      if (!WriteAll(fileno(fp_O), ByteData(pending), pending.size())) return kWriteStatus;
      pending.clear();
    }
  }
  return WriteAll(fileno(fp_O), ByteData(pending), pending.size()) ? 0 : kWriteStatus;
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
  const int status = Funcp == nullptr ? ConvertBlocks(conversion, fp_I, fp_O) : ConvertLines(conversion, fp_I, fp_O);
  if (status == kReadStatus || (status == 0 && std::ferror(fp_I))) {
    std::fprintf(stderr, "\n\nRead %s error !\n", Fname_I.c_str());
    return kReadStatus;
  }
  return status;
}

}  // namespace wenmap
