// How common Han characters are: Unihan's kFrequency classes, generated into frequency_tab.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace wenmap {

struct HanFrequency {
  std::uint32_t codePoint;
  std::uint8_t frequencyClass;  // 1, the most common, to 5
};

// Every Han character that has a class, sorted by code point.
extern const std::array<HanFrequency, 5089> HanFrequencyTable;

}  // namespace wenmap
