// Lookups in the generated table of CNS 11643 planes 3 to 7 and 15.
#include "codesets/cns_planes.h"

#include <algorithm>

namespace wenmap::cns {

namespace {

// The part of the table that holds the plane; -1 for a plane it does not hold.
int PlanePart(int plane) {
  const auto found = std::find(kPlanes.begin(), kPlanes.end(), plane);
  return found == kPlanes.end() ? -1 : static_cast<int>(found - kPlanes.begin());
}

bool IsRowCell(int value) { return value >= kFirstRowCell && value <= kLastRowCell; }

}  // namespace

bool HoldsPlane(int plane) { return PlanePart(plane) >= 0; }

std::uint32_t ScalarOfPlace(int plane, int row, int cell) {
  const int part = PlanePart(plane);
  if (part < 0 || !IsRowCell(row) || !IsRowCell(cell)) return 0;
  return kScalarOfPlace[part * kPlacesPerPlane + (row - kFirstRowCell) * kRowCells + (cell - kFirstRowCell)];
}

Place PlaceOfScalar(std::uint32_t scalar) {
  const auto found = std::lower_bound(kPlacesByScalar.begin(), kPlacesByScalar.end(), scalar,
                                      [](std::uint16_t index, std::uint32_t s) { return kScalarOfPlace[index] < s; });
  if (scalar == 0 || found == kPlacesByScalar.end() || kScalarOfPlace[*found] != scalar) return {};
  const int part = *found / kPlacesPerPlane;
  const int place = *found % kPlacesPerPlane;
  return {kPlanes[part], kFirstRowCell + place / kRowCells, kFirstRowCell + place % kRowCells};
}

}  // namespace wenmap::cns
