// Helpers for the tests of the public interfaces: bytes as spans and in hexadecimal, random
// text, the sample paragraph, and runs of the executable. Only the public headers are seen here.
#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <string>

#include "wenmap/wenmap.hpp"

namespace test {

inline std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Bytes in hexadecimal, two upper-case digits each: "A440".
std::string Hex(const std::string& bytes);
std::string Hex(const wenmap::CodeBytes& code);

// `size` random bytes in lines, where the bytes that open shifts, escape sequences and
// double-byte codes, and zero bytes, come often.
std::string RandomText(unsigned seed, std::size_t size);

// The Big5 paragraph of examples/sample.big5.
std::string Big5Paragraph();

// The executable's conversion of `input` from set `from` to `to` (letters), through files.
std::string ExecutableConversion(char from, char to, const std::string& input);

}  // namespace test
