// The file loop: the input converted a block at a time, or line by line through a line routine.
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
  explicit PageBuffer(std::size_t size) { Resize(size); }
  std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  // Grows to at least `size` bytes, keeping the first `keep`.
  void Grow(std::size_t size, std::size_t keep) {
    PageBuffer bigger(size);
    std::memcpy(bigger.data(), data(), keep);
    *this = std::move(bigger);
  }

 private:
  void Resize(std::size_t size) {
    size_ = (size + kPage - 1) / kPage * kPage;
    bytes_.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kPage, size_)));
    if (!bytes_) throw std::bad_alloc();
  }

  std::unique_ptr<std::uint8_t, FreeBytes> bytes_;
  std::size_t size_ = 0;
};

bool Write(const std::uint8_t* begin, const std::uint8_t* end, std::FILE* fp) {
  const auto size = static_cast<std::size_t>(end - begin);
  if (std::fwrite(begin, 1, size, fp) == size) return true;
  WriteError();
  return false;
}

// Reads the input a block at a time behind the bytes the conversion left, and converts it. A
// line that a conversion needs whole and that does not fit grows the block.
int ConvertBlocks(Conversion& conversion, std::FILE* fp_I, std::FILE* fp_O) {
  PageBuffer input(kBlock);
  PageBuffer output(Conversion::Room(kBlock));
  std::size_t held = 0;  // bytes at the front of the input that the last call left
  for (;;) {
    if (held == input.size()) input.Grow(2 * input.size(), held);
    const std::size_t read = std::fread(input.data() + held, 1, input.size() - held, fp_I);
    const bool last = read == 0;
    const std::size_t length = held + read;
    if (output.size() < Conversion::Room(length)) output = PageBuffer(Conversion::Room(length));
    const Conversion::Result result = conversion.Convert(input.data(), input.data() + length, output.data(), last);
    if (!Write(output.data(), result.written, fp_O)) return kWriteStatus;
    held = length - static_cast<std::size_t>(result.read - input.data());
    std::memmove(input.data(), result.read, held);
    if (last) return 0;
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
      if (!Write(ByteData(pending), ByteData(pending) + pending.size(), fp_O)) return kWriteStatus;
      return kLineRoutineStatus;
    }
    pending += converted;
    if (pending.size() >= kBlock) {
      if (!Write(ByteData(pending), ByteData(pending) + pending.size(), fp_O)) return kWriteStatus;
      pending.clear();
    }
  }
  return Write(ByteData(pending), ByteData(pending) + pending.size(), fp_O) ? 0 : kWriteStatus;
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
  if (status == 0 && std::ferror(fp_I)) {
    std::fprintf(stderr, "\n\nRead %s error !\n", Fname_I.c_str());
    return kReadStatus;
  }
  return status;
}

}  // namespace wenmap
