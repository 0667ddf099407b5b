// Deterministic Big5 text for the benchmarks: a seeded generator, the same bytes on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace wenmap::bench {

// SplitMix64: small, fast and fully specified, unlike the standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number in [0, n).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) * n >> 32); }
  // A number in [low, high].
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) { return low + Below(high - low + 1); }

 private:
  std::uint64_t state_;
};

// Lines of Big5 text: about 85 % of the characters double-byte, 15 % ASCII in short runs.
// Of the double-byte characters 80 % come from the frequently used area A440-C67E, 17 % from the
// less frequently used area C940-F9D5 and 3 % are punctuation symbols A140-A17E. Every code is valid.
// Left out, so that iconv, the comparison, never stops at an error: the codes glibc cannot convert
// to EUC-TW (the duplicates C94A and DDFC and five symbols), and the two whose EUC form from wenmap
// glibc cannot convert back to Big5 (A157 and C255).
class Big5Text {
 public:
  explicit Big5Text(std::uint64_t seed) : random_(seed) {}

  // One line of `minLength` ... `maxLength` bytes (about), its newline included.
  std::string Line(std::uint32_t minLength, std::uint32_t maxLength) {
    const std::uint32_t length = random_.Between(minLength, maxLength);
    std::string line;
    line.reserve(length + 8);
    while (line.size() + 1 < length) {
      // An ASCII run has 5 characters on average: 1 run in 30 tokens makes 15 % of the characters.
      if (random_.Below(30) == 0) {
        AppendAscii(line);
      } else {
        AppendDoubleByte(line);
      }
    }
    line.push_back('\n');
    return line;
  }

 private:
  static constexpr int kCells = 157;  // trail bytes 40-7E and A1-FE

  // The bytes of character `index` of the area that starts at lead byte `firstLead`, trail 0x40.
  static void Cell(std::uint32_t firstLead, std::uint32_t index, std::uint8_t& lead, std::uint8_t& trail) {
    const std::uint32_t cell = index % kCells;
    lead = static_cast<std::uint8_t>(firstLead + index / kCells);
    trail = static_cast<std::uint8_t>(cell < 63 ? 0x40 + cell : 0xA1 + (cell - 63));
  }

  static bool StopsIconv(std::uint8_t lead, std::uint8_t trail) {
    const unsigned code = lead << 8 | trail;
    return code == 0xA145 || (code >= 0xA159 && code <= 0xA15C) || code == 0xC94A || code == 0xDDFC ||
           code == 0xA157 || code == 0xC255;
  }

  void AppendDoubleByte(std::string& line) {
    std::uint8_t lead = 0, trail = 0;
    do {
      const std::uint32_t area = random_.Below(100);
      if (area < 80) {
        Cell(0xA4, random_.Below(5401), lead, trail);  // A440-C67E
      } else if (area < 97) {
        Cell(0xC9, random_.Below(7652), lead, trail);  // C940-F9D5
      } else {
        Cell(0xA1, random_.Below(63), lead, trail);  // A140-A17E
      }
    } while (StopsIconv(lead, trail));
    line.push_back(static_cast<char>(lead));
    line.push_back(static_cast<char>(trail));
  }

  void AppendAscii(std::string& line) {
    static constexpr char kAscii[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  .,;:()-";
    const std::uint32_t count = random_.Between(1, 9);
    for (std::uint32_t i = 0; i < count; ++i) line.push_back(kAscii[random_.Below(sizeof kAscii - 1)]);
  }

  Random random_;
};

}  // namespace wenmap::bench
