// Converts standard input from the code set argv[1] to argv[2] onto standard output, a block at a
// time through a Converter; the counts go to standard error.
#include <wenmap/wenmap.hpp>

#include <cstdio>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: convert FROM TO <in >out\n";
    return 2;
  }
  try {
    wenmap::Converter converter(argv[1], argv[2]);
    std::vector<unsigned char> in(1000), out(100);
    wenmap::Result result{};
    for (bool last = false; !last;) {
      const std::size_t n = std::fread(in.data(), 1, in.size(), stdin);
      last = n == 0;
      std::span<const unsigned char> rest(in.data(), n);
      do {
        result = converter.convert(rest, out, last);
        std::fwrite(out.data(), 1, result.written, stdout);
        rest = rest.subspan(result.read);
      } while (result.status == wenmap::Status::output_full);
    }
    std::cerr << "invalid " << result.invalid.count << " unmapped " << result.unmapped.count << "\n";
  } catch (const wenmap::UnknownCodeSet& error) {
    std::cerr << "convert: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
