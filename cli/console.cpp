// The console stream and the reason lines.
#include "cli/console.h"

#include <sys/stat.h>
#include <unistd.h>

namespace wenmap {

std::FILE* Console = stdout;

bool IsStandardOutput(const std::string& name) {
  if (name == "-") return true;
  struct stat named {}, standard {};
  return stat(name.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

std::string Shown(std::string_view word) {
  std::string shown;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      shown.push_back(c);
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
  }
  return shown;
}

void Reason(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "wenmap: %s: %s\n", name.c_str(), reason.c_str());
}

void Complain(const char* message, const std::string& name, const std::string& reason) {
  std::fprintf(stderr, message, name.c_str());
  Reason(name, reason);
}

}  // namespace wenmap
