#include "database/lineweight_index.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::int16_t, 24> kStandardWidths = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
constexpr int kByLayerIndex = 29;
constexpr int kByBlockIndex = 30;
constexpr int kDefaultIndex = 31;
constexpr std::int16_t kByLayer = -1;
constexpr std::int16_t kByBlock = -2;
constexpr std::int16_t kDefault = -3;

}  // namespace

std::int16_t LineweightFromDwgIndex(int index) {
  if (index >= 0 && index < static_cast<int>(kStandardWidths.size())) return kStandardWidths[index];
  if (index == kByLayerIndex) return kByLayer;
  if (index == kByBlockIndex) return kByBlock;
  return kDefault;
}

int DwgIndexOfLineweight(std::int16_t lineweight) {
  if (lineweight == kByLayer) return kByLayerIndex;
  if (lineweight == kByBlock) return kByBlockIndex;
  if (lineweight < 0) return kDefaultIndex;
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(kStandardWidths.size()); ++i) {
    if (std::abs(kStandardWidths[i] - lineweight) < std::abs(kStandardWidths[nearest] - lineweight)) nearest = i;
  }
  return nearest;
}
