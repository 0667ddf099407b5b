// The C interface to detection: wenmap_detect over wenmap::detect.
#include <cstring>
#include <new>

#include "wenmap/detect.hpp"
#include "wenmap/wenmap.h"

extern "C" {

int wenmap_detect(const void* data, size_t size, size_t prefix, wenmap_detection_t* result) {
  if (result == nullptr || (data == nullptr && size > 0)) return WENMAP_BAD_ARGUMENT;
  *result = {};
  try {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const wenmap::Detection detection =
        wenmap::detect(std::span(bytes, bytes == nullptr ? 0 : size), prefix == 0 ? wenmap::kDetectPrefix : prefix);
    result->examined = detection.examined;
    if (detection.verdict == wenmap::DetectVerdict::unknown) return WENMAP_DETECT_UNKNOWN;
    // The names are views of string literals, which end in a zero byte.
    result->name = detection.name.data();
    result->confidence = detection.confidence;
    if (const wenmap::DetectCandidate* second = detection.close_second()) {
      result->second = second->name.data();
      result->second_confidence = second->confidence;
    }
    return WENMAP_DETECT_NAMED;
  } catch (const std::bad_alloc&) {
    return WENMAP_NO_MEMORY;
  }
}

}  // extern "C"
