// What the extension's classes share: the bytes of a Python buffer, output room that is not
// cleared before use, the release of the GIL around long conversions, and the guard against two
// threads in one converter.
#pragma once

#include <pybind11/pybind11.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "wenmap/wenmap.hpp"

namespace wenmap_python {

namespace py = pybind11;

// Inputs from this size on are converted without the GIL, so that other threads run meanwhile.
inline constexpr std::size_t kReleaseGilFrom = 64 * 1024;

// Asks the kernel to back the large buffer [data, data + size) with huge pages: the first touch
// of fresh memory then costs a fault per 2 MB instead of one per 4 KB, which would take about as
// long as converting into it.
inline void PreferHugePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = 2 << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

// The bytes of any object with the buffer protocol (bytes, bytearray, memoryview, mmap), held
// for as long as this object lives.
class InputBytes {
 public:
  explicit InputBytes(const py::handle& data) {
    if (PyObject_GetBuffer(data.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  }
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;
  ~InputBytes() { PyBuffer_Release(&view_); }

  std::size_t size() const { return static_cast<std::size_t>(view_.len); }
  std::string_view chars() const { return {static_cast<const char*>(view_.buf), size()}; }

 private:
  Py_buffer view_{};
};

// Output bytes that grow as conversions append to them; the room is not cleared first.
class OutputBytes {
 public:
  // Converts `in` with `converter`, appending everything it gives.
  wenmap::Result Append(wenmap::Converter& converter, std::string_view in, bool last) {
    const std::size_t room = converter.max_output(in.size());
    Reserve(size_ + room);
    const wenmap::Result result =
        converter.convert(std::span(reinterpret_cast<const unsigned char*>(in.data()), in.size()),
                          std::span(data_.get() + size_, room), last);
    size_ += result.written;
    return result;
  }
  void Append(std::string_view bytes) {
    Reserve(size_ + bytes.size());
    std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  std::string_view chars() const { return {reinterpret_cast<const char*>(data_.get()), size_}; }
  // Empties it, keeping its room.
  void Clear() { size_ = 0; }

 private:
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    capacity = std::max(capacity, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    PreferHugePages(grown.get(), capacity);
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<unsigned char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A bytes object written in place by conversions: it grows (taking the GIL for that) when the
// next conversion may not fit, and is cut to its length at the end.
class BytesBuilder {
 public:
  explicit BytesBuilder(std::size_t capacity)
      : bytes_(py::reinterpret_steal<py::object>(PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(capacity)))),
        capacity_(capacity) {
    if (!bytes_) throw py::error_already_set();
    PreferHugePages(data(), capacity);
  }

  // Converts `in` with `converter`, appending everything it gives; the GIL may be released.
  wenmap::Result Append(wenmap::Converter& converter, std::string_view in, bool last) {
    const std::size_t room = converter.max_output(in.size());
    if (capacity_ - size_ < room) Grow(size_ + room);
    const wenmap::Result result =
        converter.convert(std::span(reinterpret_cast<const unsigned char*>(in.data()), in.size()),
                          std::span(data() + size_, room), last);
    size_ += result.written;
    return result;
  }
  void Append(std::string_view bytes) {
    if (capacity_ - size_ < bytes.size()) Grow(size_ + bytes.size());
    std::memcpy(data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  std::size_t size() const { return size_; }
  // Drops what was written from `size` on.
  void Truncate(std::size_t size) { size_ = std::min(size, size_); }

  // The bytes written, with the GIL held.
  py::bytes Finish() {
    Resize(size_);
    return py::reinterpret_steal<py::bytes>(bytes_.release());
  }

 private:
  unsigned char* data() { return reinterpret_cast<unsigned char*>(PyBytes_AS_STRING(bytes_.ptr())); }
  void Grow(std::size_t capacity) {
    const py::gil_scoped_acquire gil;
    Resize(std::max(capacity, 2 * capacity_));
  }
  void Resize(std::size_t capacity) {
    PyObject* bytes = bytes_.release().ptr();
    if (_PyBytes_Resize(&bytes, static_cast<Py_ssize_t>(capacity)) != 0) throw py::error_already_set();
    bytes_ = py::reinterpret_steal<py::object>(bytes);
    capacity_ = capacity;
  }

  py::object bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_;
};

// Runs `work` without the GIL when `size` bytes are worth it.
template <class Work>
auto Converting(std::size_t size, Work&& work) {
  if (size < kReleaseGilFrom) return work();
  py::gil_scoped_release release;
  return work();
}

// Marks an object busy while one thread converts in it without the GIL; a second thread that
// comes meanwhile gets a RuntimeError instead of sharing its state.
class BusyGuard {
 public:
  explicit BusyGuard(bool& busy) : busy_(busy) {
    if (busy_) throw std::runtime_error("the converter is in use by another thread");
    busy_ = true;
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  ~BusyGuard() { busy_ = false; }

 private:
  bool& busy_;
};

}  // namespace wenmap_python
