// The table of CNS 11643 planes 3 to 7 and 15: single places both ways, and every place of the table.
#include <gtest/gtest.h>

#include <set>

#include "codesets/cns_planes.h"

namespace wenmap::cns {
namespace {

struct PlaceCase {
  Place place;
  std::uint32_t scalar;
};

// The first and last characters of each plane as glibc's EUC-TW charmap has them; 3-2138 is U+5344,
// which plane 1 also holds (1-243F): here it is plane 3's.
constexpr PlaceCase kKnownPlaces[] = {
    {{3, 0x21, 0x21}, 0x4E28},   {{3, 0x21, 0x38}, 0x5344},   {{3, 0x67, 0x2A}, 0x92B0},
    {{4, 0x21, 0x21}, 0x20086},  {{4, 0x6E, 0x5C}, 0x291D4},  {{5, 0x21, 0x21}, 0x200D1},
    {{5, 0x7C, 0x51}, 0x2A6A5},  {{6, 0x21, 0x21}, 0x2F802},  {{6, 0x64, 0x7A}, 0x21537},
    {{7, 0x21, 0x21}, 0x20055},  {{7, 0x66, 0x55}, 0x29664},  {{15, 0x21, 0x21}, 0x20002},
    {{15, 0x6D, 0x39}, 0x28C3D},
};

TEST(CnsPlanes, KnownPlacesBothWays) {
  for (const auto& [place, scalar] : kKnownPlaces) {
    EXPECT_EQ(ScalarOfPlace(place.plane, place.row, place.cell), scalar)
        << place.plane << "-" << std::hex << place.row << place.cell;
    EXPECT_EQ(PlaceOfScalar(scalar), place) << std::hex << scalar;
  }
}

TEST(CnsPlanes, NoCharacterOutsideThePlanesItHolds) {
  const Place none{};
  const Place outside[] = {{1, 0x21, 0x21}, {2, 0x21, 0x21}, {8, 0x21, 0x21}, {16, 0x21, 0x21}, {0, 0x21, 0x21},
                           {3, 0x20, 0x21}, {3, 0x21, 0x7F}, {3, 0x7F, 0x21}, {3, 0x21, 0x20}, {-1, -1, -1}};
  for (const Place& place : outside) {
    EXPECT_EQ(ScalarOfPlace(place.plane, place.row, place.cell), 0U)
        << place.plane << "-" << std::hex << place.row << place.cell;
  }
  // Plane 1 and 2 characters, the ASCII letters and no character at all have no place here.
  for (const std::uint32_t scalar : {0x0U, 0x41U, 0x4E00U, 0x4E42U, 0x10FFFFU, 0xFFFFFFFFU}) {
    EXPECT_EQ(PlaceOfScalar(scalar), none) << std::hex << scalar;
  }
  EXPECT_FALSE(HoldsPlane(1));
  EXPECT_FALSE(HoldsPlane(8));
  EXPECT_TRUE(HoldsPlane(15));
}

// Every place that holds a character leads back to itself through its scalar, and no two share one.
TEST(CnsPlanes, EveryPlaceBothWays) {
  std::set<std::uint32_t> seen;
  for (const int plane : kPlanes) {
    for (int row = kFirstRowCell; row <= kLastRowCell; ++row) {
      for (int cell = kFirstRowCell; cell <= kLastRowCell; ++cell) {
        const std::uint32_t scalar = ScalarOfPlace(plane, row, cell);
        if (scalar == 0) continue;
        EXPECT_TRUE(seen.insert(scalar).second) << std::hex << scalar;
        EXPECT_EQ(PlaceOfScalar(scalar), (Place{plane, row, cell})) << std::hex << scalar;
      }
    }
  }
  EXPECT_EQ(seen.size(), kPlacesByScalar.size());
}

}  // namespace
}  // namespace wenmap::cns
