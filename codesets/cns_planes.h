// The characters of CNS 11643 planes 3 to 7 and 15, beyond the NSC family's planes 1 and 2, and
// their Unicode scalar values, as glibc's EUC-TW charmap gives them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace wenmap::cns {

// A place in CNS 11643: plane, row and cell, the rows and cells 0x21 ... 0x7E as the standard
// writes them (3-2121 is plane 3, row 0x21, cell 0x21).
struct Place {
  int plane = 0;  // 0: no place
  int row = 0;
  int cell = 0;

  friend constexpr bool operator==(const Place&, const Place&) = default;
};

// The planes that the table holds, in the order of its parts.
inline constexpr std::array<int, 6> kPlanes = {3, 4, 5, 6, 7, 15};
inline constexpr int kFirstRowCell = 0x21;
inline constexpr int kLastRowCell = 0x7E;

// True for planes 3 to 7 and 15.
bool HoldsPlane(int plane);

// The scalar value of the character at a place of planes 3 to 7 or 15; 0 where there is none
// (an empty place, a row or cell out of range, or another plane).
std::uint32_t ScalarOfPlace(int plane, int row, int cell);

// The place of the character with the scalar value in planes 3 to 7 or 15; plane 0 where these
// planes do not hold it.
Place PlaceOfScalar(std::uint32_t scalar);

// Generated tables (codesets/cns_planes_tab.cpp).
inline constexpr int kRowCells = kLastRowCell - kFirstRowCell + 1;
inline constexpr int kPlacesPerPlane = kRowCells * kRowCells;
// Every place, plane by plane in the order of kPlanes, row by row: its scalar value, 0 for none.
extern const std::array<std::uint32_t, kPlanes.size() * kPlacesPerPlane> kScalarOfPlace;
// The indices into kScalarOfPlace of the places that hold a character, sorted by scalar value.
extern const std::span<const std::uint16_t> kPlacesByScalar;

}  // namespace wenmap::cns
