// Helpers for the tests of the public interfaces.
#include "tests/library/library_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is; a file that can't be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    // Where char is signed, 0xA4 would be negative and index in front of the table; as unsigned it
    // gives 10 and 4, "A4".
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string Hex(const wenmap::CodeBytes& code) {
  const auto bytes = code.bytes();
  return Hex(std::string(bytes.begin(), bytes.end()));
}

std::string RandomText(unsigned seed, std::size_t size) {
  static constexpr unsigned char kTelling[] = {0x00, 0x0E, 0x0F, 0x1B, 0x24, 0x28, 0x29, 0x2A, 0x2B, 0x30, 0x31,
                                               0x35, 0x3D, 0x4E, 0x4F, 0x6E, 0x6F, 0x0A, 0x21, 0x80, 0x81, 0x8E,
                                               0xA1, 0xA2, 0xA4, 0xC0, 0xE4, 0xEF, 0xF0, 0xFF};
  // The engine's raw numbers are used without a distribution, so a seed gives the same text with
  // every standard library.
  std::mt19937 random(seed);
  std::string text(size, ' ');
  for (char& byte : text) {
    // About one byte in three comes from the table; the rest are uniform over 0 to 255.
    byte = static_cast<char>(random() % 3 == 0 ? kTelling[random() % std::size(kTelling)] : random() % 256);
  }
  return text;
}

std::string Big5Paragraph() { return ReadFile(fs::path(WENMAP_SOURCE_DIR) / "examples" / "sample.big5"); }

std::string ExecutableConversion(char from, char to, const std::string& input) {
  // mkdtemp overwrites the six X in place, so this must be a writable string, and it then holds
  // the directory's name.
  std::string pattern = (fs::temp_directory_path() / "wenmap-library-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return {};
  }
  const fs::path dir = pattern;
  // The temporary stream closes at the end of the statement, so the input is on disk before the
  // command runs.
  std::ofstream(dir / "in", std::ios::binary) << input;
  const std::string command = std::string("cd '") + dir.string() + "' && '" + WENMAP_EXE + "' -q " + from +
                              " in " + to + " out </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // Not fatal: the directory is still removed after a failed run.
  EXPECT_EQ(status, 0) << command;
  std::string out = ReadFile(dir / "out");
  fs::remove_all(dir);
  return out;
}

}  // namespace test
