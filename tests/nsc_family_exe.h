// Runs the wenmap executable and glibc iconv on files in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/codeword.h"

namespace wenmap::exe {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wenmap-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Runs a shell command in this directory; its exit status.
  int Run(const std::string& command) const {
    const int status = std::system(("cd '" + path_.string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path path_;
};

inline std::string Text(CodeWord code) {
  std::string text;
  for (std::uint8_t byte : code.Byte) {
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}

// One character per line.
template <typename Encode>
std::vector<std::string> CharacterLines(int firstOrder, int lastOrder, Encode encode) {
  std::vector<std::string> lines;
  for (int order = firstOrder; order <= lastOrder; ++order) lines.push_back(Text(encode(static_cast<Order>(order))));
  return lines;
}

inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << '\n';
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Converts `lines` with `wenmap InLetter in OutLetter out`; the output lines.
inline std::vector<std::string> Wenmap(const TempDir& dir, char in, char out, const std::vector<std::string>& lines) {
  WriteLines(dir.File("in.txt"), lines);
  EXPECT_EQ(dir.Run(std::string("'") + WENMAP_EXE + "' " + in + " in.txt " + out + " out.txt >/dev/null"), 0);
  return ReadLines(dir.File("out.txt"));
}

}  // namespace wenmap::exe
