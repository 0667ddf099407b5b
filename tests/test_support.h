// Helpers for tests: temporary directories, files, and runs of the real executable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wenmap::test {

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

struct RunResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the wenmap executable with these arguments (the program name is added) in `dir`.
RunResult RunWenmap(const std::vector<std::string>& args, const std::filesystem::path& dir);

// Runs a shell command; returns its exit status and standard output.
RunResult RunShell(const std::string& command);

// The banner every run prints first.
std::string Banner();

}  // namespace wenmap::test
