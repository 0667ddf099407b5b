// Telegraph text through the whole program: numbers to BIG5 and back, and random bytes
// through every pair of code sets with the telegraph code on one side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codec/gp_esc.h"
#include "codec/tca_tel.h"
#include "codec/tel.h"
#include "driver/alter.h"

namespace wenmap {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "wenmap-tel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

void Convert(const char* in, const fs::path& inFile, const char* out, const fs::path& outFile) {
  const std::string command = std::string(WENMAP_EXE) + " " + in + " '" + inFile.string() + "' " + out + " '" +
                              outFile.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string Text(CodeWord code) {
  return {static_cast<char>(code.Byte[0]), static_cast<char>(code.Byte[1])};
}

// Numbers whose character does not lead back to them, and the number it gives instead: the
// second number of a character that has two; the Taiwan number of TCA order 5513, whose own entry
// is 0; and the second-region numbers, whose characters have no second-region entry of their own
// (12997 gives 7829, its main-region number).
const std::map<Order, Order> kOneWayNumbers = {
    {7775, 1057},  {1315, 0},     {20001, 1},    {20002, 1},    {20003, 1761},
    {20004, 1},    {20005, 1},    {20006, 1},    {20008, 1},    {20009, 1},    {28489, 7829},
};

TEST(TelConversion, EveryNumberWithACharacterComesBackThroughBig5) {
  std::vector<Order> numbers;
  OutNo = kBig5;
  for (int n = 0; n <= 28489; n = n == 7902 ? 20000 : n + 1) {
    if (TEL2TCA(static_cast<Order>(n)) != kFirstSymbol) numbers.push_back(static_cast<Order>(n));
  }
  TempDir dir;
  {
    std::ofstream text(dir / "tel.txt", std::ios::binary);
    for (Order n : numbers) text << Text(TELcode(n)) << '\n';
  }
  Convert("L", dir / "tel.txt", "B", dir / "big5.txt");
  Convert("B", dir / "big5.txt", "L", dir / "back.txt");
  const std::vector<std::string> back = Lines(dir / "back.txt");
  ASSERT_EQ(back.size(), numbers.size());

  std::map<Order, Order> oneWay;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Order n = numbers[i];
    if (back[i] == Text(TELcode(n))) continue;
    ASSERT_EQ(back[i].size(), 2u) << n;
    oneWay[n] = TELorder(Bytes(static_cast<std::uint8_t>(back[i][0]), static_cast<std::uint8_t>(back[i][1])));
  }
  EXPECT_EQ(oneWay, kOneWayNumbers);
}

// Random lines through Alter: no crash, no zero byte inside the output, nothing written past
// AlterRoom.
TEST(TelConversion, RandomBytesThroughEveryPairWithTelegraph) {
  constexpr std::uint8_t kUnwritten = 0xCC;
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(0, 200);
  std::vector<std::pair<std::int16_t, std::int16_t>> pairs;
  for (std::int16_t other = 0; other < kCodeSets; ++other) {
    pairs.emplace_back(kTelegraph, other);
    if (other != kTelegraph) pairs.emplace_back(other, kTelegraph);
  }
  for (const auto& [in, out] : pairs) {
    // A code set still to be built in this tree encodes nothing, not even a single byte.
    if (Code[out](SingleByteOrder('a')).zero()) {
      std::cout << "not built here, skipped: output set " << out << '\n';
      continue;
    }
    ResetShiftState();
    for (int line = 0; line < 300; ++line) {
      std::vector<std::uint8_t> input(length(random));
      for (auto& b : input) b = static_cast<std::uint8_t>(byte(random));
      input.push_back(0);
      std::vector<std::uint8_t> output(AlterRoom(input.size() - 1), kUnwritten);
      ASSERT_EQ(Alter(input.data(), output.data(), in, out), 0);
      const auto end = std::find(output.begin(), output.end(), 0);
      ASSERT_NE(end, output.end()) << in << "->" << out;
      ASSERT_TRUE(std::all_of(end + 1, output.end(), [](std::uint8_t b) { return b == kUnwritten; }))
          << in << "->" << out << ": a zero byte inside the output";
    }
  }
}

}  // namespace
}  // namespace wenmap
