// Detection through the shared library: the C call, safe on NULL, and the C++ one.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/library/library_support.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

// Gives the tests one fixed sentence in whichever set they ask for, so their results differ by
// encoding and not by text.
std::string In(const char* set) {
  return wenmap::convert("我們在台灣的大學裡保存了很多年前的文件，現在要把它們全部轉成新的格式。\n", "UTF-8", set);
}

// The standard fixes the output of mt19937 for a given seed, so the noise is the same on every run
// and platform.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(LibraryDetect, CInterfaceNamesTheSetAndRefusesNull) {
  wenmap_detection_t result;
  EXPECT_EQ(wenmap_detect(nullptr, 0, 0, nullptr), WENMAP_BAD_ARGUMENT);
  // A null pointer is refused only with a nonzero size; with size 0 it is empty input, named ASCII
  // below.
  EXPECT_EQ(wenmap_detect(nullptr, 5, 0, &result), WENMAP_BAD_ARGUMENT);
  ASSERT_EQ(wenmap_detect(nullptr, 0, 0, &result), WENMAP_DETECT_NAMED);
  EXPECT_STREQ(result.name, "ASCII");

  const std::string euc = In("EUC-TW");
  ASSERT_EQ(wenmap_detect(euc.data(), euc.size(), 0, &result), WENMAP_DETECT_NAMED);
  EXPECT_STREQ(result.name, "EUC-TW");
  EXPECT_STREQ(result.second, "NSC");
  EXPECT_EQ(result.examined, euc.size());

  // The limit of 64 ends exactly where the Big5 bytes begin, so only the x's count; a limit of 0,
  // as above, examines everything.
  const std::string big5 = std::string(64, 'x') + In("BIG5");
  ASSERT_EQ(wenmap_detect(big5.data(), big5.size(), 64, &result), WENMAP_DETECT_NAMED);
  EXPECT_STREQ(result.name, "ASCII");
  EXPECT_EQ(result.examined, 64U);

  const std::string noise = RandomBytes(1024, 7);
  EXPECT_EQ(wenmap_detect(noise.data(), noise.size(), 0, &result), WENMAP_DETECT_UNKNOWN);
  EXPECT_EQ(result.name, nullptr);
}

TEST(LibraryDetect, CppCallNamesTheSetAndItsCloseSecond) {
  // NSC input is still named EUC-TW, with NSC only as the close second.
  const wenmap::Detection detection = wenmap::detect(In("NSC"));
  EXPECT_EQ(detection.verdict, wenmap::DetectVerdict::named);
  EXPECT_EQ(detection.name, "EUC-TW");
  ASSERT_NE(detection.close_second(), nullptr);
  EXPECT_EQ(detection.close_second()->name, "NSC");
}

}  // namespace
