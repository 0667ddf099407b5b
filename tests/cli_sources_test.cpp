// The command line is built on the public interface alone: its sources include their own
// headers, the public header and system headers, nothing of the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace wenmap {
namespace {

TEST(CliSources, IncludeNothingOfTheEngineButThePublicHeader) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(WENMAP_SOURCE_DIR) + "/cli")) {
    ++files;
    for (const std::string& line : test::ReadLines(entry.path())) {
      if (!line.starts_with("#include \"")) continue;
      const bool allowed = line.starts_with("#include \"cli/") || line == "#include \"wenmap/wenmap.hpp\"";
      EXPECT_TRUE(allowed) << entry.path().filename().string() << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace wenmap
