// Helpers for tests: temporary directories, files, and runs of the real executable.
#include "tests/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wenmap::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "wenmap-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

RunResult RunShell(const std::string& command) {
  TempDir scratch;
  const fs::path out = scratch / "stdout";
  const fs::path err = scratch / "stderr";
  const std::string full = "(" + command + ") >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int raw = std::system(full.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

RunResult RunWenmap(const std::vector<std::string>& args, const fs::path& dir) {
  std::string command = "cd " + Quote(dir.string()) + " && exec " + Quote(WENMAP_EXE);
  for (const std::string& arg : args) command += " " + Quote(arg);
  return RunShell(command + " </dev/null");
}

std::string Banner() {
  return "\n\tWenmap  Version 1.02  Chinese code converter of the Wenmap developers"
         "\n\tCopyright (c) 2026 the Wenmap developers\n";
}

}  // namespace wenmap::test
