/*
 * Maps lineweights to places 0 to 23 in an ascending table of widths, and to 29 to 31 for the
 * three special values. Both directions use the same table, so a standard width survives the round
 * trip and other widths move to their nearest neighbour.
 */
#include "database/lineweight_index.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::int16_t, 24> kStandardWidths = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
constexpr int kByLayerIndex = 29;
constexpr int kByBlockIndex = 30;
constexpr int kDefaultIndex = 31;

}  // namespace

bool IsLineweight(int value) { return value >= kLineweightDefault && value <= kStandardWidths.back(); }

std::int16_t LineweightFromDwgIndex(int index) {
  if (index >= 0 && index < static_cast<int>(kStandardWidths.size())) return kStandardWidths[index];
  if (index == kByLayerIndex) return kLineweightByLayer;
  if (index == kByBlockIndex) return kLineweightByBlock;
  // Takes in 24 to 28 and whatever lies outside 0 to 31, besides 31 itself.
  return kLineweightDefault;
}

int DwgIndexOfLineweight(std::int16_t lineweight) {
  if (lineweight == kLineweightByLayer) return kByLayerIndex;
  if (lineweight == kLineweightByBlock) return kByBlockIndex;
  if (lineweight < 0) return kDefaultIndex;
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(kStandardWidths.size()); ++i) {
    // On a tie the thinner width stays: 7 is 2 away from both 5 and 9 and gives index 1.
    if (std::abs(kStandardWidths[i] - lineweight) < std::abs(kStandardWidths[nearest] - lineweight)) nearest = i;
  }
  return nearest;
}
