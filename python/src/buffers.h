// What the extension's classes share: the bytes of a Python buffer, output room that is not
// cleared before use, the release of the GIL around long conversions, and the guard against two
// threads in one converter.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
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

 private:
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    capacity = std::max(capacity, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<unsigned char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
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
