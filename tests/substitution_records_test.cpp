// The record of substitutions in the engine: the compiled path records what the general path
// records, code for code, and a policy other than writing the substitute takes the general path.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

using test::kLetters;

// Random bytes in pieces of up to 40 bytes, each behind what the last call left, as the file loop
// hands them over; the records of the whole run.
std::vector<SubstitutionRecord> Records(Conversion& conversion, const std::string& input, unsigned seed) {
  std::mt19937 random(seed);
  std::string held;
  std::vector<SubstitutionRecord> records;
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t n = std::min<std::size_t>(random() % 41, input.size() - at);
    held += input.substr(at, n);
    at += n;
    const bool last = at == input.size();
    std::vector<std::uint8_t> out(Conversion::Room(held.size()));
    const auto* begin = test::Data(held);
    const auto result = conversion.Convert(begin, begin + held.size(), out.data(), last);
    held.erase(0, static_cast<std::size_t>(result.read - begin));
    for (const SubstitutionRecord& record : conversion.TakeRecords()) records.push_back(record);
    if (last) break;
  }
  return records;
}

TEST(SubstitutionRecords, BothPathsRecordTheSameCodes) {
  for (int in = 0; in < kCodeSetCount; ++in) {
    for (int out = 0; out < kCodeSetCount; ++out) {
      SCOPED_TRACE(testing::Message() << kLetters[in] << " to " << kLetters[out]);
      std::mt19937 random(static_cast<unsigned>(in * 16 + out));
      std::string input(4000, '\0');
      for (char& byte : input) byte = static_cast<char>(random() % 5 == 0 ? '\n' : random() % 256);
      Conversion compiled(in, out, Conversion::Path::Compiled, Policy::substitute, true);
      Conversion general(in, out, Conversion::Path::General, Policy::substitute, true);
      const auto records = Records(compiled, input, 1);
      ASSERT_EQ(records, Records(general, input, 2));
      ASSERT_EQ(records.size(), compiled.invalid().count + compiled.unmapped().count);
      for (const Policy policy : {Policy::skip, Policy::stop}) {
        EXPECT_FALSE(Conversion(in, out, Conversion::Path::Compiled, policy).compiled());
      }
    }
  }
}

}  // namespace
}  // namespace wenmap
